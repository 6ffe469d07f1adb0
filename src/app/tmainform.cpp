/*
 * Implements the main frame: an MDI area for model windows, the menus, speed buttons and status
 * line, and two floating tool windows that take turns on screen. Menu items are found again by
 * object name, and the check marks of the View menu are themselves the stored state that the
 * ...Shown() functions read. Activating a child window runs through subWindowActivated, which
 * swaps in that model's menus and hides the result windows of the others. File commands are passed
 * on to TDocuments, which calls back into addModelWindow, modelWindows and subWindowOf. Model
 * windows are destroyed before the rest of the frame.
 */
#include "app/tmainform.h"

#include "app/kelvraicons.h"
#include "app/taboutbox.h"
#include "app/tdocuments.h"
#include "app/thelpform.h"
#include "app/twindowprint.h"
#include "editor/tmodeltoolbar.h"
#include "editor/tnet.h"
#include "elicitation/tconstraintform.h"
#include "elicitation/tweighttoolbar.h"
#include "model/ahphierarchy.h"
#include "results/tdominanceform.h"
#include "results/tweightform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

// Set by the constructor and cleared by the destructor, so instance() gives null before the frame
// exists and after it is gone.
TMainForm* TMainForm::s_instance = nullptr;

TMainForm* TMainForm::instance() {
    return s_instance;
}

// The order of construction matters. The speed panel must exist before the layout takes it in, the
// menus before TDocuments looks up their items, and both tool windows before placeToolWindows
// moves them. UpdateMenuItems comes last and greys out the commands that need a model window.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    s_instance = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kelvra"));
    setWindowIcon(TKelvraIcons::Program());

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("ClientArea"));
    m_mdiArea->setBackground(Qt::white);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without mouse tracking, moves arrive only while a button is held down, and eventFilter would
    // not see the plain moves on which it processes the removal queue.
    m_mdiArea->viewport()->setMouseTracking(true);
    m_mdiArea->viewport()->installEventFilter(this);
    buildSpeedPanel();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_speedPanel);
    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    column->addWidget(m_mdiArea, 1);
    setCentralWidget(central);

    buildStatusBar();
    buildMenus();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::subWindowActivated);

    // The document commands; the project-host link (which would hand its requests to them
    // and a file name at the first repaint) joins here when the exchange layer offers it.
    m_documents = new TDocuments(this);

    // The windows created with the frame, in this order.
    m_modelToolBar = new TModelToolBar(this);
    // Matches the Tool menu, where Model1 starts out checked. The View menu's ToolBar item shows
    // and hides whichever window this points to.
    m_currentToolWindow = m_modelToolBar;
    m_aboutBox = new TAboutBox(this);
    m_weightToolBar = new TWeightToolBar(this);
    m_helpForm = new THelpForm(this);
    placeToolWindows();
    UpdateMenuItems();
}

TMainForm::~TMainForm() {
    // Model windows (and with them statement and result windows) go before the tool windows,
    // without telling this half-destroyed frame about each of them.
    m_destroying = true;
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // Every child frame, also one already taken out of the area's list while it closes.
    const QList<QMdiSubWindow*> subs = findChildren<QMdiSubWindow*>();
    // Cuts the destroyed handler set up in addModelWindow, which would otherwise call back into
    // this frame for each deleted child.
    for (QMdiSubWindow* sub : subs)
        disconnect(sub, nullptr, this, nullptr);
    for (QMdiSubWindow* sub : subs)
        delete sub;
    // As a child of this frame the object is deleted by Qt; only one that has been given another
    // parent has to be deleted here.
    if (m_documents && m_documents->parent() != this)
        delete m_documents;
    // A frame created later may have taken over s_instance, and its entry must not be wiped.
    if (s_instance == this)
        s_instance = nullptr;
}

void TMainForm::Startup() {
    // Without a window manager "maximised" means nothing: take the available area anyway.
    setGeometry(availableScreenGeometry());
    // The geometry set before this remains the fallback where maximising has no effect.
    showMaximized();
    m_modelToolBar->show();
    m_modelToolBar->raise();
    CreateInitialModelWindow();
    // The copy/link window is created here once the exchange layer provides it.
}

TNet* TMainForm::CreateInitialModelWindow() {
    auto* net = new TNet();
    addModelWindow(net);
    ArrangeStartupWindows(net);
    return net;
}

// Moves the dominance window next to the model window if there is room for it. A null net, a model
// without a dominance window or a window outside the MDI area leaves things as they are.
void TMainForm::ArrangeStartupWindows(TNet* net) {
    TDominanceForm* dominance = net ? net->dominanceForm() : nullptr;
    QMdiSubWindow* sub = subWindowOf(net);
    if (!dominance || !sub)
        return;
    // Lets pending show and resize events run first, so that the positions and sizes read below
    // are the final ones.
    QApplication::processEvents();
    // The dominance window goes beside the model window rather than over its corner, where
    // it fits between the model window and the tool window.
    const QRect area = availableScreenGeometry();
    const QPoint right = sub->mapToGlobal(QPoint(sub->width() + 8, 0));
    const int top = net->mapToGlobal(QPoint(0, 0)).y();
    const int end = right.x() + dominance->frameGeometry().width();
    // The window must end before the screen does and at least 8 pixels short of the tool window.
    // With the frame's right edge at 400 and a dominance window 300 wide, it would span 408 to
    // 708, which fits in front of a tool window at 771 (limit 763). If it does not fit, it is not
    // moved.
    if (end < area.right() && end < m_modelToolBar->x() - 8) {
        dominance->move(right.x(), top);
        net->SaveResultWindows();
    }
}

void TMainForm::placeToolWindows() {
    // Both tool windows share one place at the right of the model window's default area.
    const QRect area = availableScreenGeometry();
    for (QWidget* w :
         {static_cast<QWidget*>(m_modelToolBar), static_cast<QWidget*>(m_weightToolBar)}) {
        // The preferred offset is 771 pixels, pulled left where the screen is too narrow: on an
        // area 800 wide a window of 200 goes to min(771, 799 - 200 - 10) = 589. The outer max
        // keeps the left edge on screen even if the window is wider than the area.
        const int x =
            std::max(area.left(), std::min(area.left() + 771, area.right() - w->width() - 10));
        const int y =
            std::max(area.top(), std::min(area.top() + 208, area.bottom() - w->height() - 10));
        w->move(x, y);
    }
}

// ---- menus, speed buttons, status line ----

QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& caption,
                            const QString& hint) {
    // The object name is the key by which checked(), setChecked(), UpdateMenuItems() and
    // TDocuments find the item later, so renaming one means changing those places too.
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setStatusTip(hint);
    return a;
}

static QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption,
                      const QString& hint) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    // Menu and action share the name. The hint goes on the action, because that is what the menu
    // bar reports when the mouse is over the title.
    m->menuAction()->setObjectName(QLatin1String(name));
    m->menuAction()->setStatusTip(hint);
    m->setToolTipsVisible(false);
    return m;
}

// Creates the fixed menus and connects their items. It also sets m_windowMenu and
// m_helpMenuAction, which fillWindowMenu and mergeChildMenus need later.
void TMainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file =
        addMenu(bar, "File1", QStringLiteral("&File"), QStringLiteral("File related commands"));
    QAction* newItem =
        addItem(file, "FileNewItem", QStringLiteral("&New"), QStringLiteral("Create a new file"));
    QAction* openItem = addItem(file, "FileOpenItem", QStringLiteral("&Open"),
                                QStringLiteral("Open an existing file"));
    QAction* closeItem = addItem(file, "FileCloseItem", QStringLiteral("&Close"),
                                 QStringLiteral("Close current file"));
    QAction* saveItem =
        addItem(file, "FileSaveItem", QStringLiteral("&Save"), QStringLiteral("Save current file"));
    QAction* saveAsItem = addItem(file, "FileSaveAsItem", QStringLiteral("Save &As..."),
                                  QStringLiteral("Save current file as..."));
    newItem->setShortcut(QKeySequence::New);
    openItem->setShortcut(QKeySequence::Open);
    saveItem->setShortcut(QKeySequence::Save);
    file->addSeparator();
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("Print2"));
    print->menuAction()->setObjectName(QStringLiteral("Print2"));
    print->menuAction()->setStatusTip(
        QStringLiteral("Print valuetree, dominance or global weights"));
    QAction* hierarchy = addItem(print, "Hierarchy1", QStringLiteral("&Hierarchy"), QString());
    QAction* dominance2 = addItem(print, "Dominance2", QStringLiteral("&Dominance"), QString());
    QAction* global2 =
        addItem(print, "GlobalWeights2", QStringLiteral("&Global Weights"), QString());
    file->addSeparator();
    QAction* hierClip = addItem(file, "Hierarchytoclipboard1",
                                QStringLiteral("H&ierarchy to clipboard"), QString());
    QAction* domClip = addItem(file, "Dominancetoclipboard1",
                               QStringLiteral("D&ominance to clipboard"), QString());
    QAction* globClip = addItem(file, "Globalweightstoclipboard1",
                                QStringLiteral("G&lobal weights to clipboard"), QString());
    file->addSeparator();
    QAction* exitItem = addItem(file, "FileExitItem", QStringLiteral("E&xit"),
                                QStringLiteral("Exit the application"));

    // These five go through lambdas because m_documents does not exist yet when the menus are
    // built; the pointer is read when the item is clicked.
    connect(newItem, &QAction::triggered, this, [this] { m_documents->FileNewItemClick(); });
    connect(openItem, &QAction::triggered, this, [this] { m_documents->FileOpenItemClick(); });
    connect(closeItem, &QAction::triggered, this, [this] { m_documents->FileCloseItemClick(); });
    connect(saveItem, &QAction::triggered, this, [this] { m_documents->FileSaveItemClick(); });
    connect(saveAsItem, &QAction::triggered, this, [this] { m_documents->FileSaveAsItemClick(); });
    connect(hierarchy, &QAction::triggered, this, &TMainForm::Hierarchy1Click);
    connect(dominance2, &QAction::triggered, this, &TMainForm::Dominance2Click);
    connect(global2, &QAction::triggered, this, &TMainForm::GlobalWeights2Click);
    connect(hierClip, &QAction::triggered, this, &TMainForm::Hierarchytoclipboard1Click);
    connect(domClip, &QAction::triggered, this, &TMainForm::Dominancetoclipboard1Click);
    connect(globClip, &QAction::triggered, this, &TMainForm::Globalweightstoclipboard1Click);
    connect(exitItem, &QAction::triggered, this, &QWidget::close);

    QMenu* tool =
        addMenu(bar, "Tool1", QStringLiteral("&Tool"), QStringLiteral("Toolbar selection"));
    QAction* model1 = addItem(tool, "Model1", QStringLiteral("&Model Building"),
                              QStringLiteral("Toolbar for valuetree construction"));
    QAction* weighting1 = addItem(tool, "Weighting1", QStringLiteral("&Weighting"),
                                  QStringLiteral("Toolbar for weighting "));
    model1->setCheckable(true);
    // Mirrors the starting value of m_currentToolWindow.
    model1->setChecked(true);
    weighting1->setCheckable(true);
    connect(model1, &QAction::triggered, this, &TMainForm::Model1Click);
    connect(weighting1, &QAction::triggered, this, &TMainForm::Weighting1Click);

    m_windowMenu = addMenu(bar, "Window1", QStringLiteral("&Window"),
                           QStringLiteral("Window related commands such as Tile and Cascade"));
    QAction* cascade = addItem(m_windowMenu, "WindowCascadeItem", QStringLiteral("&Cascade"),
                               QStringLiteral("Arrange windows to overlap"));
    QAction* tile = addItem(m_windowMenu, "WindowTileItem", QStringLiteral("&Tile"),
                            QStringLiteral("Arrange windows without overlap"));
    QAction* arrange = addItem(m_windowMenu, "WindowArrangeItem", QStringLiteral("&Arrange Icons"),
                               QStringLiteral("Arrange window icons at bottom of main window"));
    QAction* minimize = addItem(m_windowMenu, "WindowMinimizeItem", QStringLiteral("&Minimize All"),
                                QStringLiteral("Minimize all windows"));
    connect(cascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    connect(tile, &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
    connect(arrange, &QAction::triggered, this, &TMainForm::WindowArrangeItemClick);
    connect(minimize, &QAction::triggered, this, &TMainForm::WindowMinimizeItemClick);
    // The list of open windows is rebuilt each time the menu opens, so nothing has to keep it up
    // to date in between.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TMainForm::fillWindowMenu);

    QMenu* view =
        addMenu(bar, "View1", QStringLiteral("&View"), QStringLiteral("View related commands"));
    // One row per View item, with the handler as a member function pointer, so the loop below can
    // treat the items alike.
    struct ViewItem {
        const char* name;
        QString caption;
        QString hint;
        void (TMainForm::*handler)();
    };
    const ViewItem viewItems[] = {
        {"ToolBar1", QStringLiteral("&ToolBar"), QStringLiteral("Show or hide Toolbar"),
         &TMainForm::ToolBar1Click},
        {"Dominance1", QStringLiteral("&Dominance"),
         QStringLiteral("Show or hide Dominance window"), &TMainForm::Dominance1Click},
        {"GlobalWeights1", QStringLiteral("&Global Weights"),
         QStringLiteral("Show or hide Global weights -window"), &TMainForm::GlobalWeights1Click},
        {"NameLabel1", QStringLiteral("&Name Label"), QStringLiteral("Show or hide Name label"),
         &TMainForm::NameLabel1Click},
        {"AmbiguityIndex1", QStringLiteral("&Ambiguity Index"),
         QStringLiteral("Show or hide Ambiguity indexes"), &TMainForm::AmbiguityIndex1Click},
        {"NumericalValues1", QStringLiteral("&Numerical values"), QString(),
         &TMainForm::NumericalValues1Click},
        {"Weightbars1", QStringLiteral("Weight bars"), QString(), &TMainForm::Weightbars1Click},
    };
    for (const ViewItem& v : viewItems) {
        QAction* a = addItem(view, v.name, v.caption, v.hint);
        a->setCheckable(true);
        // Everything counts as shown at the start. setChecked() does not emit triggered, so code
        // can change a mark without running the item's handler.
        a->setChecked(true);
        connect(a, &QAction::triggered, this, v.handler);
    }

    QMenu* help = addMenu(bar, "Help1", QStringLiteral("&Help"), QStringLiteral("Help topics"));
    // Kept because the menus of the active model window are inserted in front of Help.
    m_helpMenuAction = help->menuAction();
    QAction* contents = addItem(help, "Context1", QStringLiteral("&Contents"), QString());
    contents->setShortcut(QKeySequence::HelpContents);
    QAction* about = addItem(help, "HelpAboutItem", QStringLiteral("&About"),
                             QStringLiteral("Opens About window"));
    connect(contents, &QAction::triggered, this, &TMainForm::Context1Click);
    connect(about, &QAction::triggered, this, &TMainForm::HelpAboutItemClick);
}

// Builds the row of picture buttons above the MDI area from a table. SaveBtn is looked up by name
// in UpdateMenuItems.
void TMainForm::buildSpeedPanel() {
    m_speedPanel = new QWidget(this);
    m_speedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    auto* layout = new QHBoxLayout(m_speedPanel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    struct Button {
        const char* name;
        QString tip;
        QIcon icon;
        void (TMainForm::*handler)();
    };
    const Button buttons[] = {
        {"OpenBtn", QStringLiteral("Open"), TKelvraIcons::Open(), &TMainForm::OpenBtnClick},
        {"SaveBtn", QStringLiteral("Save"), TKelvraIcons::Save(), &TMainForm::SaveBtnClick},
        {"ModellingBtn", QStringLiteral("Model toolbar"), TKelvraIcons::ModelToolbar(),
         &TMainForm::ModellingBtnClick},
        {"WeightingBtn", QStringLiteral("Weighting toolbar"), TKelvraIcons::WeightingToolbar(),
         &TMainForm::WeightingBtnClick},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(m_speedPanel);
        button->setObjectName(QLatin1String(b.name));
        button->setIcon(b.icon);
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(25, 25);
        button->setAutoRaise(true);
        // The hint "Open|": the tool tip is the part before the bar, the status text the
        // (empty) part after it.
        button->setToolTip(b.tip);
        // Lets eventFilter see the mouse enter a button, which clears the status line.
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, b.handler);
        layout->addWidget(button);
        // string_view makes this a comparison of text; two plain char pointers would be compared
        // by address. The extra gap separates the file buttons from the toolbar buttons.
        if (b.name == std::string_view("SaveBtn"))
            layout->addSpacing(8);
    }
    layout->addStretch();
    m_speedPanel->setFixedHeight(29);
}

void TMainForm::buildStatusBar() {
    QStatusBar* status = statusBar();
    status->setSizeGripEnabled(false);
    // A permanent label takes the hints, written by event(), instead of the status bar's own
    // temporary messages. Stretch 1 lets it fill the space left by the small panel of fixed width
    // on the right.
    m_statusLine = new QLabel(status);
    m_statusLine->setObjectName(QStringLiteral("StatusLine"));
    m_statusLine->setFrameShape(QFrame::Panel);
    m_statusLine->setFrameShadow(QFrame::Sunken);
    auto* right = new QLabel(status);
    right->setObjectName(QStringLiteral("StatusRight"));
    right->setFrameShape(QFrame::Panel);
    right->setFrameShadow(QFrame::Sunken);
    right->setFixedWidth(60);
    status->addWidget(m_statusLine, 1);
    status->addPermanentWidget(right);
}

// ---- state ----

TConstraintForm* TMainForm::CurrentStatementWindow() const {
    return m_statementWindow.data();
}

void TMainForm::setCurrentStatementWindow(TConstraintForm* w) {
    m_statementWindow = w;
}

// Lists the model windows in the order they were created. The result is a separate list, so
// callers can close windows while they loop over it.
QList<TNet*> TMainForm::modelWindows() const {
    QList<TNet*> nets;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        // Must be tested before widget() is called: a child in the middle of its destruction may
        // still be listed, but can no longer be asked for anything.
        if (sub == m_dyingSubWindow)
            continue;
        if (auto* net = qobject_cast<TNet*>(sub->widget()))
            nets.append(net);
    }
    return nets;
}

TNet* TMainForm::activeModelWindow() const {
    // currentSubWindow() stays set while a floating tool window has the focus.
    if (QMdiSubWindow* sub = m_mdiArea->currentSubWindow(); sub && sub != m_dyingSubWindow) {
        if (auto* net = qobject_cast<TNet*>(sub->widget()))
            return net;
    }
    return nullptr;
}

// Null when the window is not inside the MDI area, or no longer; callers have to check.
QMdiSubWindow* TMainForm::subWindowOf(const TNet* net) const {
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (sub->widget() == net)
            return sub;
    }
    return nullptr;
}

QMdiSubWindow* TMainForm::addModelWindow(TNet* net) {
    // Read before addSubWindow, since the child frame takes over the size of its widget from then
    // on.
    const QSize client = net->size();
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(net);
    // Closing the child frame deletes it together with the model window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(net->caption());
    sub->setWindowIcon(TKelvraIcons::Program());
    // destroyed is emitted from the QObject destructor, when the QMdiSubWindow part of the object
    // no longer exists. For the length of the call m_dyingSubWindow lets modelWindows() and
    // activeModelWindow() skip it by address alone, so the menu items are set as if it were gone
    // already.
    connect(sub, &QObject::destroyed, this, [this](QObject* dying) {
        m_dyingSubWindow = dying;
        UpdateMenuItems();
        m_dyingSubWindow = nullptr;
    });
    // The child frame is sized around the model window's own client size before it is shown:
    // showing activates it, and the model window then places its result windows below it.
    const QMargins frame = sub->contentsMargins();
    // With frame margins of 4 on each side, a model window 600 wide gets a child frame of 608.
    sub->resize(client.width() + frame.left() + frame.right(),
                client.height() + frame.top() + frame.bottom());
    sub->show();
    // Callers count on the new window being the active one when this returns.
    m_mdiArea->setActiveSubWindow(sub);
    UpdateMenuItems();
    return sub;
}

// Uses the screen the frame is on, then the primary screen, and a fixed 1280 x 900 if there is
// none, so the callers' arithmetic has a real rectangle to work with.
QRect TMainForm::availableScreenGeometry() const {
    QScreen* s = screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1280, 900);
}

// An item that does not exist counts as unchecked.
static bool checked(const QMainWindow* w, const char* name) {
    const QAction* a = w->findChild<QAction*>(QLatin1String(name));
    return a && a->isChecked();
}

static void setChecked(QMainWindow* w, const char* name, bool on) {
    if (QAction* a = w->findChild<QAction*>(QLatin1String(name)))
        a->setChecked(on);
}

// These functions read the menu marks directly. There is no second copy of the state that could
// differ from what the user sees.
bool TMainForm::toolBarShown() const {
    return checked(this, "ToolBar1");
}
bool TMainForm::dominanceShown() const {
    return checked(this, "Dominance1");
}
bool TMainForm::globalWeightsShown() const {
    return checked(this, "GlobalWeights1");
}
bool TMainForm::nameLabelShown() const {
    return checked(this, "NameLabel1");
}
bool TMainForm::ambiguityShown() const {
    return checked(this, "AmbiguityIndex1");
}
bool TMainForm::numbersShown() const {
    return checked(this, "NumericalValues1");
}
bool TMainForm::weightBarsShown() const {
    return checked(this, "Weightbars1");
}
void TMainForm::setToolBarChecked(bool on) {
    setChecked(this, "ToolBar1", on);
}
void TMainForm::setDominanceChecked(bool on) {
    setChecked(this, "Dominance1", on);
}
void TMainForm::setGlobalWeightsChecked(bool on) {
    setChecked(this, "GlobalWeights1", on);
}

// ---- active window ----

void TMainForm::subWindowActivated(QMdiSubWindow* sub) {
    // A null activation only means the frame lost the focus (e.g. to a tool window): the
    // current model window stays the one the commands act on.
    TNet* net = sub ? qobject_cast<TNet*>(sub->widget()) : nullptr;
    // Coming back to the same model window, for example from a tool window, must not merge the
    // menus again or send it another activated().
    if (net && net != m_lastActive) {
        // The old window is told first, while its menus are still in the bar.
        if (m_lastActive)
            m_lastActive->deactivated();
        m_lastActive = net;
        mergeChildMenus(net);
        net->activated();
        // Only the active model's result windows are on screen.
        for (TNet* other : modelWindows()) {
            if (other == net)
                continue;
            // A model need not have its result windows, so both pointers are checked.
            if (TWeightForm* w = other->weightForm())
                w->hide();
            if (TDominanceForm* d = other->dominanceForm())
                d->hide();
        }
    }
    UpdateMenuItems();
}

// Replaces the menus the previous model window had put into the bar. With a null net it only
// removes them.
void TMainForm::mergeChildMenus(TNet* net) {
    for (const QPointer<QAction>& a : m_mergedMenus) {
        // The entry is null when the menu has already been destroyed along with its model window.
        // removeAction takes a menu out of the bar without deleting it.
        if (a)
            menuBar()->removeAction(a);
    }
    m_mergedMenus.clear();
    if (!net)
        return;
    for (QMenu* m : net->childMenus()) {
        // Each menu goes directly in front of Help, so they keep the order in which childMenus()
        // gives them.
        menuBar()->insertAction(m_helpMenuAction, m->menuAction());
        m_mergedMenus.append(m->menuAction());
    }
}

// Enables the commands that need a model window and greys them out when none is open. It runs
// after a window is added, activated or destroyed.
void TMainForm::UpdateMenuItems() {
    // The destructor sets this flag before it deletes the child windows, so a late call does
    // nothing.
    if (m_destroying)
        return;
    const bool any = !modelWindows().isEmpty();
    for (const char* name : {"FileCloseItem", "FileSaveItem", "FileSaveAsItem", "WindowCascadeItem",
                             "WindowTileItem", "WindowArrangeItem", "WindowMinimizeItem"}) {
        if (QAction* a = findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(any);
    }
    if (auto* save = findChild<QToolButton*>(QStringLiteral("SaveBtn")))
        save->setEnabled(any);
    // With no model window left and the last active one gone, its menus have no owner and leave
    // the bar.
    if (!any && m_lastActive.isNull())
        mergeChildMenus(nullptr);
}

void TMainForm::fillWindowMenu() {
    for (QAction* a : m_windowListActions) {
        // Removing an action from a menu does not free it, so the entries of the last opening are
        // deleted here.
        m_windowMenu->removeAction(a);
        delete a;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    // Returns before the separator is added, so an empty list leaves no line at the end of the
    // menu.
    if (subs.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    int k = 1;
    for (QMdiSubWindow* sub : subs) {
        const QString title = sub->windowTitle();
        // The first nine entries get their digit as a keyboard mnemonic, "&1 title" to "&9 title";
        // from the tenth on the number is plain text, since a mnemonic is a single character.
        QAction* a = m_windowMenu->addAction(k < 10 ? QStringLiteral("&%1 %2").arg(k).arg(title)
                                                    : QStringLiteral("%1 %2").arg(k).arg(title));
        a->setObjectName(QStringLiteral("WindowListItem%1").arg(k));
        a->setCheckable(true);
        a->setChecked(sub == m_mdiArea->currentSubWindow());
        // The guarded pointer turns null if the window is destroyed before the entry is chosen,
        // and the click then does nothing.
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (!sub)
                return;
            // A minimised window is restored first, since activating alone would leave it an icon.
            if (sub->isMinimized())
                sub->showNormal();
            m_mdiArea->setActiveSubWindow(sub);
        });
        m_windowListActions.append(a);
        ++k;
    }
}

// ---- speed buttons and Tool menu ----

void TMainForm::ShowToolWindow(QWidget* toolWindow) {
    // Swaps the two tool windows: the requested one appears and the other is hidden. If it is
    // already visible nothing changes.
    if (!toolWindow || toolWindow->isVisible())
        return;
    QWidget* other = toolWindow == m_modelToolBar ? static_cast<QWidget*>(m_weightToolBar)
                                                  : static_cast<QWidget*>(m_modelToolBar);
    toolWindow->show();
    toolWindow->raise();
    if (other)
        other->hide();
    // Remembered so that the ToolBar item brings back the window that was used last.
    m_currentToolWindow = toolWindow;
}

void TMainForm::OpenBtnClick() {
    m_documents->FileOpenItemClick();
}
void TMainForm::SaveBtnClick() {
    m_documents->FileSaveItemClick();
}
void TMainForm::ModellingBtnClick() {
    ShowToolWindow(m_modelToolBar);
}
void TMainForm::WeightingBtnClick() {
    ShowToolWindow(m_weightToolBar);
}

void TMainForm::Model1Click() {
    // Both marks are set outright, because the click has already flipped the mark of its own item:
    // choosing Model Building while it is checked would otherwise uncheck it.
    ShowToolWindow(m_modelToolBar);
    setChecked(this, "Model1", true);
    setChecked(this, "Weighting1", false);
}

void TMainForm::Weighting1Click() {
    ShowToolWindow(m_weightToolBar);
    setChecked(this, "Weighting1", true);
    setChecked(this, "Model1", false);
}

// ---- View menu ----

// Qt has already flipped the item's check mark when the handler runs: "on" is the new state.
void TMainForm::ToolBar1Click() {
    if (!m_currentToolWindow)
        return;
    if (toolBarShown()) {
        m_currentToolWindow->show();
        m_currentToolWindow->raise();
    } else {
        m_currentToolWindow->hide();
    }
}

// Shared by the View handlers for the result windows. A model without such a window passes null
// and nothing happens.
static void showOrHide(QWidget* w, bool on) {
    if (!w)
        return;
    if (on) {
        w->show();
        w->raise();
    } else {
        w->hide();
    }
}

void TMainForm::Dominance1Click() {
    TNet* net = activeModelWindow();
    if (!net) {
        setDominanceChecked(!dominanceShown()); // nothing to act on: the mark stays
        return;
    }
    showOrHide(net->dominanceForm(), dominanceShown());
}

void TMainForm::GlobalWeights1Click() {
    TNet* net = activeModelWindow();
    if (!net) {
        // Flips the mark back, as there is no window to show or hide.
        setGlobalWeightsChecked(!globalWeightsShown());
        return;
    }
    showOrHide(net->weightForm(), globalWeightsShown());
}

void TMainForm::NameLabel1Click() {
    TNet* net = activeModelWindow();
    if (!net) {
        // The click is undone here as well when no model window is active.
        setChecked(this, "NameLabel1", !nameLabelShown());
        return;
    }
    net->setNameLabelShown(nameLabelShown());
}

void TMainForm::AmbiguityIndex1Click() {
    // Unlike the result windows and the name label, this setting applies to all open models, so
    // the mark is kept even when there are none.
    for (TNet* net : modelWindows())
        net->setAmbiguityShown(ambiguityShown());
}

void TMainForm::NumericalValues1Click() {
    const bool on = numbersShown();
    for (TNet* net : modelWindows())
        net->setNumbersShown(on);
    // The current statement window is separate from the model windows and has to be told as well.
    if (TConstraintForm* statement = CurrentStatementWindow())
        statement->setNumbersShown(on);
}

void TMainForm::Weightbars1Click() {
    for (TNet* net : modelWindows())
        net->setWeightBarsShown(weightBarsShown());
}

// ---- printing and clipboard ----

void TMainForm::Hierarchy1Click() {
    // The tree is drawn afresh through paint() and scaled to the page, while the two result
    // windows below are printed at screen size.
    if (TNet* net = activeModelWindow())
        TWindowPrint::PrintWithDialog(
            this, net->size(), [net](QPainter& p) { net->paint(p); }, TWindowPrint::Scale::FitPage);
}

void TMainForm::Dominance2Click() {
    TNet* net = activeModelWindow();
    // Without an active model the form is null as well, so one test covers both cases.
    if (TDominanceForm* d = net ? net->dominanceForm() : nullptr)
        TWindowPrint::PrintWithDialog(
            this, d->contentSize(), [d](QPainter& p) { d->paint(p); },
            TWindowPrint::Scale::ScreenSize);
}

void TMainForm::GlobalWeights2Click() {
    TNet* net = activeModelWindow();
    if (TWeightForm* w = net ? net->weightForm() : nullptr)
        TWindowPrint::PrintWithDialog(
            this, w->contentSize(), [w](QPainter& p) { w->paint(p); },
            TWindowPrint::Scale::ScreenSize);
}

void TMainForm::Hierarchytoclipboard1Click() {
    // Takes the same drawing path as printing, with the window's size as the size of the picture.
    if (TNet* net = activeModelWindow())
        TWindowPrint::CopyToClipboard(net->size(), [net](QPainter& p) { net->paint(p); });
}

void TMainForm::Dominancetoclipboard1Click() {
    TNet* net = activeModelWindow();
    if (TDominanceForm* d = net ? net->dominanceForm() : nullptr)
        TWindowPrint::CopyToClipboard(d->contentSize(), [d](QPainter& p) { d->paint(p); });
}

void TMainForm::Globalweightstoclipboard1Click() {
    TNet* net = activeModelWindow();
    if (TWeightForm* w = net ? net->weightForm() : nullptr)
        TWindowPrint::CopyToClipboard(w->contentSize(), [w](QPainter& p) { w->paint(p); });
}

// ---- Window menu ----

void TMainForm::WindowMinimizeItemClick() {
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    // Goes through the list backwards, so the newest window is minimised first and the oldest
    // last.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        (*it)->showMinimized();
}

void TMainForm::WindowArrangeItemClick() {
    // Minimised children in a row along the bottom of the client area, wrapping upwards.
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    // Starts just below the visible area; the first icon then lifts the row by its own height. In
    // an area of 800 x 600 with icons of 200 x 30, y goes from 600 to 570 and four icons fit in
    // the row; the fifth wraps to x = 0, y = 540.
    int y = area.bottom() + 1;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize s = sub->size();
        // The test for x > 0 gives an icon wider than the whole area a row of its own, without
        // leaving an empty row below it.
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            y -= s.height();
        }
        // True only for the first icon of the bottom row, because a wrap has already moved y up.
        if (x == 0 && y == area.bottom() + 1)
            y -= s.height();
        sub->move(x, y);
        x += s.width();
    }
}

// ---- Help ----

void TMainForm::Context1Click() {
    m_helpForm->ShowTopic(QStringLiteral("contents"));
    // Placed only when hidden, so a help window that the user has moved stays where it is while a
    // new topic is shown.
    if (!m_helpForm->isVisible()) {
        // Beside the model windows, at the right of the screen.
        const QRect area = availableScreenGeometry();
        // Leaves room around the window: on a 1280 x 900 area it is at most 1240 x 840.
        const QSize size = m_helpForm->size().boundedTo(area.size() - QSize(40, 60));
        m_helpForm->resize(size);
        m_helpForm->move(std::max(area.left(), area.right() - size.width() - 20), area.top() + 40);
    }
    m_helpForm->show();
    m_helpForm->raise();
    m_helpForm->activateWindow();
}

void TMainForm::HelpAboutItemClick() {
    m_aboutBox->exec();
}

// ---- events ----

void TMainForm::closeEvent(QCloseEvent* event) {
    // Asks about each changed model in turn. Cancel stops the closing at once, but models already
    // saved stay saved. No goes on to the next window without writing anything.
    for (TNet* net : modelWindows()) {
        if (!net->modified())
            continue;
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Kelvra"),
            QStringLiteral("Save changes in ") + net->caption() + QStringLiteral(" ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes) {
            // FileSaveItemClick saves the active model, so the window in question has to be
            // activated first or another model would be written.
            if (QMdiSubWindow* sub = subWindowOf(net))
                m_mdiArea->setActiveSubWindow(sub);
            // A save that failed or whose dialog was cancelled keeps the program open, so
            // the changes are not lost.
            if (!m_documents->FileSaveItemClick()) {
                event->ignore();
                return;
            }
        }
    }
    event->accept();
    // Floating windows go with the frame.
    m_helpForm->close();
}

// Catches status tips before QMainWindow passes them to the status bar, whose temporary messages
// would cover the permanent label.
bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // The status line shows the long hint of whatever is under the mouse.
        m_statusLine->setText(static_cast<QStatusTipEvent*>(event)->tip());
        // Marks the tip as handled. An empty tip, sent when the mouse leaves an item, clears the
        // line in the same way.
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Watches two kinds of object: the viewport of the MDI area for mouse moves, and the speed
    // buttons for the mouse entering them.
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::MouseMove) {
        // Removals confirmed in the active model window are carried out on the next move.
        if (TNet* net = activeModelWindow())
            net->ProcessRemovalQueue();
    } else if (event->type() == QEvent::Enter && qobject_cast<QToolButton*>(watched) &&
               static_cast<QWidget*>(watched)->parentWidget() == m_speedPanel) {
        m_statusLine->clear(); // the speed buttons' long hints are empty
    }
    // The events are only observed here; passing them on to the base class lets the viewport and
    // the buttons still handle them.
    return QMainWindow::eventFilter(watched, event);
}
