// The model window: creation, menus, painting, activation, method choice and loading.
#include "editor/tnet.h"

#include "app/tmainform.h"
#include "editor/editorglobals.h"
#include "editor/talternative.h"
#include "editor/tgoal.h"
#include "editor/tlevel.h"
#include "elicitation/tconstraintform.h"
#include "exchange/ddeservertopic.h"
#include "exchange/tddeobjectlist.h"
#include "model/ahpgoal.h"
#include "model/ahphierarchy.h"
#include "results/tdominanceform.h"
#include "results/tweightform.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <charconv>
#include <vector>

namespace {
// Shared by the model windows and not owned here. A window reads it once, in its constructor.
DdeBus* s_bus = nullptr;

// Characters 2 to 11 of a key as a number; false when they are not one.
bool keyNumber(const std::string& key, int& n) {
    if (key.size() < 2)
        return false;
    // "G12" gives 12. "G1a" is refused because parsing stops before the end, and a number too
    // large for int is refused through the error code. On failure n may still have been written,
    // so callers test the result first.
    const std::string digits = key.substr(1, 10);
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, n);
    return ec == std::errc() && ptr == end;
}
} // namespace

// Must be called before a window is created for that window to get an exchange topic; existing
// windows are not changed.
void TNet::setExchangeBus(DdeBus* bus) {
    s_bus = bus;
}

// Returned by reference so that the program can assign the function. Until then it is empty, which
// openLinkWindow answers with a message.
std::function<QWidget*(TNet*, TLinkList&, const QString&)>& TNet::linkWindowFactory() {
    static std::function<QWidget*(TNet*, TLinkList&, const QString&)> factory;
    return factory;
}

// Sets up an empty but complete window, with model, menus, result windows, scroll bars and name
// label, and then loads the given model if there is one. The order matters, since each part is
// used by those after it.
TNet::TNet(std::unique_ptr<AhpHierarchy> model, QWidget* parent)
    : QWidget(parent), m_valueLinks({"Super", "Sub", "From", "To"}),
      m_ratioLinks({"Super", "Sub1", "Sub2", "Ratio1", "Ratio2"}),
      m_criterionLinks({"Name", "From", "To"}), m_alternativeLinks({"Name", "From", "To"}) {
    setWindowTitle(m_caption);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    resize(InitialClientWidth, InitialClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // Moves then arrive without a pressed button, which mouseMoveEvent needs to work off the
    // removal queue.
    setMouseTracking(true);
    if (s_bus)
        m_topic = std::make_unique<DdeServerTopic>(*s_bus, m_caption.toStdString());
    if (TMainForm* main = TMainForm::instance()) {
        m_ambiguityShown = main->ambiguityShown();
        m_weightBarsShown = main->weightBarsShown();
    }

    // Even an empty window gets a model, because the result windows take its pointer and other
    // methods use it without a null test. ShowModel replaces it later.
    m_model = std::make_unique<AhpHierarchy>(m_internalName.left(30).toStdString());
    m_model->Calculation();
    m_modified = false;
    createMenus();
    // Read back from the menu marks: createMenus checks Pairs, so a new window starts with method
    // 1.
    m_method = m_kivar->isChecked() ? 0 : m_pairs->isChecked() ? 1 : 2;
    createResultWindows();
    SaveResultWindows();

    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar->hide();
    m_vBar->hide();
    connect(m_hBar, &QScrollBar::valueChanged, this, [this](int v) { setHScrollPos(v); });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this](int v) { setVScrollPos(v); });
    m_hRange = clientWidth();
    m_lastRange = clientWidth();
    // paintEvent compares this with m_hPos; a different value makes the first paint bring the
    // columns into line.
    m_lastScrollPos = -1;
    m_rightExtent = 0;
    m_leftExtent = clientWidth();
    m_bottomExtent = 0;
    m_nodeCounter = 0;
    m_saveWithProject = true;

    m_nameLabel = new QLabel(QStringLiteral("New"), this);
    m_nameLabel->move(234, 14);
    m_nameLabel->adjustSize();
    // Lets eventFilter see the label's mouse events and turn them into a drag.
    m_nameLabel->installEventFilter(this);
    if (TMainForm* main = TMainForm::instance())
        m_nameLabel->setVisible(main->nameLabelShown());

    // Comes last, as ShowModel uses the result windows, the scroll range and the name label
    // prepared above.
    if (model)
        ShowModel(std::move(model));
}

TNet::~TNet() {
    // The statement window is shared by the program, so it is deleted here only if it belongs to
    // this model window.
    if (TConstraintForm* c = TConstraintForm::Current(); c && c->net() == this)
        delete c;
    // These are guarded pointers: a window that has already gone gives null, and deleting null
    // does nothing.
    delete m_weightWindow.data();
    delete m_dominanceWindow.data();
    for (QPointer<QWidget>& w : m_linkWindows)
        delete w.data();
    // Nodes go before the link lists that hold their rows and before the model.
    const QList<QObject*> kids = children();
    // Runs over a copy of the list, since deleting a child changes children() itself.
    for (QObject* o : kids)
        if (qobject_cast<TGraf*>(o) || qobject_cast<TLevel*>(o))
            delete o;
}

TWeightForm* TNet::weightForm() const {
    return m_weightWindow.data();
}

TDominanceForm* TNet::dominanceForm() const {
    return m_dominanceWindow.data();
}

void TNet::createMenus() {
    m_optionsMenu = new QMenu(QStringLiteral("&Options"), this);
    m_optionsMenu->setObjectName(QStringLiteral("Options1"));
    m_optionsMenu->menuAction()->setStatusTip(QStringLiteral("Method selection and other options"));
    auto item = [this](QMenu* menu, const char* name, const QString& caption, const QString& hint) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            a->setStatusTip(hint);
        return a;
    };
    m_kivar = item(m_optionsMenu, "Kivar1", QStringLiteral("&Kivar"),
                   QStringLiteral("KIVAR - Interval AHP"));
    m_pairs = item(m_optionsMenu, "Pairs1", QStringLiteral("&Pairs"),
                   QStringLiteral("PAIRS - Preference Assesment by Approximate Ratio Statements"));
    m_smart = item(m_optionsMenu, "SMART1", QStringLiteral("Interval-&SMART/SWING"),
                   QStringLiteral("Interval SMART/SWING - Simple PAIRS = SPAIRS"));
    for (QAction* a : {m_kivar, m_pairs, m_smart})
        a->setCheckable(true);
    // Set from code this does not emit triggered, so no recalculation starts here. The three items
    // have no exclusive group; chooseMethod sets their marks.
    m_pairs->setChecked(true);
    connect(m_kivar, &QAction::triggered, this, [this] { Kivar1Click(); });
    connect(m_pairs, &QAction::triggered, this, [this] { Pairs1Click(); });
    connect(m_smart, &QAction::triggered, this, [this] { SMART1Click(); });
    m_saveWithProjectItem =
        item(m_optionsMenu, "Savewithproject1", QStringLiteral("&Save with QDX-project"),
             QStringLiteral("Save with QDX-project"));
    m_saveWithProjectItem->setCheckable(true);
    m_saveWithProjectItem->setChecked(true);
    m_saveWithProjectItem->setEnabled(false);
    m_saveWithProjectItem->setVisible(false);
    connect(m_saveWithProjectItem, &QAction::triggered, this, [this] { Savewithproject1Click(); });

    m_linkMenu = new QMenu(QStringLiteral("&Link"), this);
    m_linkMenu->setObjectName(QStringLiteral("Link1"));
    m_linkMenu->menuAction()->setStatusTip(
        QStringLiteral("Commands related to copying and linking weights and values"));
    // The order here is not that of openLinkWindow: action 1 opens table 2, action 2 opens table
    // 1, and 0 and 3 agree. Whoever reorders one must check the other.
    m_linkActions = {
        item(m_linkMenu, "ValuesLFormOpen", QStringLiteral("&Values"),
             QStringLiteral("Open window for copying and linking values of attributes")),
        item(m_linkMenu, "AlternativesLFormOpen", QStringLiteral("&Alternatives"),
             QStringLiteral("Open window for copying and linking overall values of alternatives")),
        item(m_linkMenu, "WeightsLFormOpen", QStringLiteral("&Constraints"),
             QStringLiteral("Open window for copying and linking weights")),
        item(m_linkMenu, "Weights1", QStringLiteral("&Weights"), QString()),
    };
    connect(m_linkActions[0], &QAction::triggered, this, [this] { ValuesLFormOpenClick(); });
    connect(m_linkActions[1], &QAction::triggered, this, [this] { AlternativesLFormOpenClick(); });
    connect(m_linkActions[2], &QAction::triggered, this, [this] { WeightsLFormOpenClick(); });
    connect(m_linkActions[3], &QAction::triggered, this, [this] { Weights1Click(); });
}

QList<QMenu*> TNet::childMenus() const {
    return {m_optionsMenu, m_linkMenu};
}

// The numbers are those chooseMethod converts to WeightingMethod: 0 Kivar, 1 Pairs, 2 SMART. Other
// numbers give null.
QAction* TNet::methodAction(int method) const {
    switch (method) {
    case 0:
        return m_kivar;
    case 1:
        return m_pairs;
    case 2:
        return m_smart;
    default:
        return nullptr;
    }
}

QAction* TNet::linkAction(int index) const {
    return index >= 0 && index < m_linkActions.size() ? m_linkActions.at(index) : nullptr;
}

void TNet::createResultWindows() {
    m_weightWindow = new TWeightForm(TWeightForm::Kind::Global, m_model.get(), this, m_method);
    m_dominanceWindow = new TDominanceForm(m_model.get(), this);
    // The name is fetched when the window asks for it, so a repaint is enough after a rename. An
    // unknown number gives an empty name.
    m_dominanceWindow->setNameProvider([this](int k) {
        TAlternative* a = AlternativeAt(k);
        return a ? a->DisplayName() : QString();
    });
}

// The weight window goes 4 pixels below the client area (or 10 above the screen's bottom
// when it would not fit), the dominance window at the client origin.
void TNet::placeResultWindows() {
    if (!m_weightWindow || !m_dominanceWindow)
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    QRect screen;
    if (TMainForm* main = TMainForm::instance())
        screen = main->availableScreenGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    const int h = m_weightWindow->frameGeometry().height();
    // With client height 400 and origin y 100 the top is 504. A window 200 high needs 704, which
    // fits a screen ending at 719; on one ending at 699 it moves up to 699 - 200 - 10 = 489.
    int top = clientHeight() + origin.y() + 4;
    if (top + h > screen.bottom())
        top = screen.bottom() - h - 10;
    m_weightWindow->move(origin.x() - 4, top);
    m_dominanceWindow->move(origin);
    // Makes the new places the ones that RestoreResultWindows returns to.
    SaveResultWindows();
}

void TNet::setCaption(const QString& c) {
    m_caption = c;
    setWindowTitle(c);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(c);
    // The topic carries the caption as its name and has to follow it; without an exchange bus
    // there is none.
    if (m_topic)
        m_topic->setName(c.toStdString());
}

void TNet::setInternalName(const QString& n) {
    m_internalName = n;
    setObjectName(n);
}

void TNet::setModelName(const QString& n) {
    // Cut to 30 characters, the same length the constructor allows for a new model.
    m_model->Name = n.left(30).toStdString();
}

void TNet::setNameLabelText(const QString& text) {
    m_nameLabel->setText(text);
    m_nameLabel->adjustSize();
}

void TNet::setNameLabelShown(bool shown) {
    m_nameLabel->setVisible(shown);
}

void TNet::setAmbiguityShown(bool shown) {
    m_ambiguityShown = shown;
    for (TGoal* g : m_goalControls)
        g->AmbiguityLabel()->setVisible(shown);
}

void TNet::setNumbersShown(bool shown) {
    if (m_weightWindow)
        m_weightWindow->setNumbersShown(shown);
}

void TNet::setWeightBarsShown(bool shown) {
    m_weightBarsShown = shown;
    for (TGoal* g : m_goalControls)
        g->setWeightBarShown(shown);
}

void TNet::Savewithproject1Click() {
    // The member decides: the tick that Qt has already toggled is overwritten with it.
    m_saveWithProject = !m_saveWithProject;
    m_saveWithProjectItem->setChecked(m_saveWithProject);
}

// The model must have the new method before RecalculateAll, which computes with it. The link items
// follow last, so they publish the new bounds. The window is marked as modified, which ShowModel
// takes back after loading.
void TNet::chooseMethod(int m) {
    m_model->SetMethod(WeightingMethod(m));
    if (m_weightWindow)
        m_weightWindow->setMethod(quint8(m));
    m_method = quint8(m);
    m_kivar->setChecked(m == 0);
    m_pairs->setChecked(m == 1);
    m_smart->setChecked(m == 2);
    RecalculateAll();
    m_modified = true;
    UpdateLinkItems();
}

void TNet::closeStatementWindow() {
    // Current() may belong to another model window, hence the comparison of owners.
    if (TConstraintForm* c = TConstraintForm::Current(); c && c->net() == this)
        c->close();
}

// Calculates first and then lets the views read the results. The statement window is closed on the
// way. Criterion link items are not covered here, so chooseMethod calls UpdateLinkItems
// afterwards.
void TNet::RecalculateAll() {
    m_model->Calculation();
    if (m_weightWindow)
        m_weightWindow->Refresh();
    if (TConstraintForm::Current())
        TConstraintForm::Current()->close();
    if (m_dominanceWindow)
        m_dominanceWindow->ResetDominance();
    RefreshNodes();
}

// Expects a calculated model: labels and bars show its results and do not start a calculation.
void TNet::RefreshNodes() {
    for (TGoal* g : m_goalControls) {
        g->UpdateAmbiguityLabel();
        g->UpdateIntervalBar();
    }
    refreshAlternativeItems();
}

// Everything shown that reads the model's results, after the model has recalculated.
void TNet::refreshResults() {
    if (m_weightWindow)
        m_weightWindow->Refresh();
    if (m_dominanceWindow)
        m_dominanceWindow->ResetDominance();
    RefreshNodes();
    UpdateLinkItems();
}

double TNet::closureBound(const TGoal* parent, int k, bool lower) const {
    // ChildPosition returns 0 for a node that is no child; such a node gets the full interval from
    // 0 to 1.
    if (k < 1)
        return lower ? 0.0 : 1.0;
    return m_model->GetClosureWeightBound(parent->key(), k, lower);
}

void TNet::UpdateChildWeightItems(TGoal* g) {
    for (int k = 1; k <= g->ChildCount(); ++k) {
        auto* child = qobject_cast<TGoal*>(g->Child(k));
        // A criterion has either sub-criteria or alternatives below it, so the first child that is
        // no criterion ends the loop.
        if (!child)
            break;
        child->SetUpperValue(closureBound(g, k, false));
        child->SetLowerValue(closureBound(g, k, true));
    }
}

void TNet::refreshAlternativeItems() {
    // Overall weights are taken under the top criterion, so without one there is nothing to
    // publish.
    if (!m_topGoal)
        return;
    for (int k = 1; k <= m_alternativeControls.size(); ++k) {
        TAlternative* a = m_alternativeControls.at(k - 1);
        // k is the position in this window's list and also the number the model is asked for, so
        // both lists must keep the same order.
        a->SetUpperValue(m_model->GetWeightBound(m_topGoal->key(), k, false));
        a->SetLowerValue(m_model->GetWeightBound(m_topGoal->key(), k, true));
    }
}

void TNet::UpdateLinkItems() {
    for (TGoal* g : m_goalControls)
        UpdateChildWeightItems(g);
    refreshAlternativeItems();
}

// Works as a pair with RestoreResultWindows: positions are kept here so that the windows can go
// back after being moved elsewhere.
void TNet::SaveResultWindows() {
    if (m_weightWindow)
        m_savedWeightPos = m_weightWindow->pos();
    if (m_dominanceWindow)
        m_savedDominancePos = m_dominanceWindow->pos();
}

void TNet::RestoreResultWindows() {
    if (m_weightWindow)
        m_weightWindow->move(m_savedWeightPos);
    if (m_dominanceWindow)
        m_dominanceWindow->move(m_savedDominancePos);
}

// Brings the floating windows into line with the active model window: its own result windows
// appear as the main form's settings say, the tool bar comes back, and the result windows of the
// other models are hidden.
void TNet::activated() {
    // Placing is left to the first activation because it reads the window's position on the
    // screen.
    if (!m_resultWindowsPlaced) {
        m_resultWindowsPlaced = true;
        placeResultWindows();
    }
    TMainForm* main = TMainForm::instance();
    if (main && m_weightWindow) {
        if (main->globalWeightsShown()) {
            if (m_weightWindow->isHidden())
                m_weightWindow->show();
            m_weightWindow->raise();
        } else {
            m_weightWindow->hide();
        }
    }
    if (main && m_dominanceWindow) {
        if (main->dominanceShown()) {
            if (m_dominanceWindow->isHidden())
                m_dominanceWindow->show();
            m_dominanceWindow->raise();
        } else {
            m_dominanceWindow->hide();
        }
    }
    if (main && main->modelToolBar() && main->toolBarShown()) {
        auto* tool = reinterpret_cast<QWidget*>(main->modelToolBar());
        // The model tool bar stays away while the weight tool bar is the current tool window.
        if (tool->isHidden() &&
            main->CurrentToolWindow() != reinterpret_cast<QWidget*>(main->weightToolBar()))
            tool->show();
    }
    // The statement window is open but not in front, so its local weights give way. Its positions
    // are saved before the result windows are moved back.
    if (TConstraintForm* c = TConstraintForm::Current(); c && !c->isActiveWindow()) {
        c->HideLocalWeights();
        c->SaveWindowPositions();
        RestoreResultWindows();
    }
    if (main) {
        // Result windows float on the desktop, so those of inactive models would otherwise stay
        // beside the active ones.
        for (TNet* other : main->modelWindows()) {
            if (other == this)
                continue;
            if (other->weightForm())
                other->weightForm()->hide();
            if (other->dominanceForm())
                other->dominanceForm()->hide();
        }
    }
}

// Once the window is inactive, the release that would finish a drag may not arrive, so the drag is
// given up.
void TNet::deactivated() {
    cancelDrag();
}

void TNet::DrawLinks(QPainter& p) const {
    p.setPen(QPen(Qt::black, 1));
    for (TGoal* g : m_goalControls) {
        // Runs from the middle of the criterion's right edge to the middle of the child's left
        // edge. A 90 wide criterion at (100, 40) starts its lines at (190, 48), 8 being half the
        // box height.
        for (TGraf* c : g->Children())
            p.drawLine(g->x() + g->width(), g->y() + 8, c->x(), c->y() + 8);
    }
}

void TNet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawLinks(p);
    // Scrolling moves the column widgets but not their stored edges. They are reread from x() once
    // per new position, so that Near and Contains work in current client coordinates.
    if (m_hPos != m_lastScrollPos) {
        for (TGoalLevel* level : m_goalLevels)
            level->SetColumnLeft(level->x());
        if (m_alternativeLevel)
            m_alternativeLevel->SetColumnLeft(m_alternativeLevel->x());
        m_lastScrollPos = m_hPos;
    }
}

// Draws the client area on a given painter, with links first so that the boxes cover the line
// ends. Nodes and label need isVisible(), which also depends on the model window being shown.
void TNet::paint(QPainter& p) {
    p.save();
    p.fillRect(QRect(0, 0, clientWidth(), clientHeight()), Qt::white);
    p.setClipRect(QRect(0, 0, clientWidth(), clientHeight()));
    DrawLinks(p);
    for (TGoal* g : m_goalControls)
        if (g->isVisible())
            g->paintNode(p);
    for (TAlternative* a : m_alternativeControls)
        if (a->isVisible())
            a->paintNode(p);
    if (m_nameLabel->isVisible()) {
        p.setFont(m_nameLabel->font());
        p.setPen(Qt::black);
        p.drawText(m_nameLabel->geometry(), Qt::AlignLeft | Qt::AlignTop, m_nameLabel->text());
    }
    p.restore();
}

void TNet::resizeEvent(QResizeEvent*) {
    updateScrollBars();
    update();
}

void TNet::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const quint8 mode = currentToolMode();
    // A half-made connection does not survive a change of tool: the first background click in
    // another mode drops the marked node.
    if (mode != tmConnect && m_selectedNode)
        SelectNode(nullptr);
    m_columnReleased = false;
    const QPoint pos = e->position().toPoint();
    if (mode == tmCriterion) {
        // The empty name makes the new node ask the user for one.
        PlaceCriterion(pos.x(), pos.y(), QString());
        m_modified = true;
    } else if (mode == tmAlternative) {
        // Just the height of the click counts; the x passed is fixed at 45 pixels from the right
        // edge.
        PlaceAlternative(clientWidth() - 45, pos.y(), QString());
        m_modified = true;
    }
}

void TNet::mouseMoveEvent(QMouseEvent*) {
    // Queued nodes are removed here, when the mouse moves over the background and the click
    // handler that queued them has returned.
    ProcessRemovalQueue();
}

void TNet::closeEvent(QCloseEvent* e) {
    closeStatementWindow();
    QWidget::closeEvent(e);
}

// Turns the label's press, move and release into the drag calls that nodes use, with positions
// mapped to the window. Handled events return true, so the label does not see them.
bool TNet::eventFilter(QObject* o, QEvent* e) {
    if (o == m_nameLabel) {
        // The name label is dragged at once, without a threshold.
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            beginDrag(m_nameLabel);
            return true;
        }
        if (e->type() == QEvent::MouseMove && m_dragSource == m_nameLabel) {
            dragOver(m_nameLabel->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint()));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && m_dragSource == m_nameLabel) {
            dragDrop(m_nameLabel->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint()));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// which indexes both entries and m_linkWindows, from 0 to 3 without a range check: values, ratios,
// alternatives, criteria.
void TNet::openLinkWindow(int which) {
    struct Entry {
        TLinkList* list;
        const char* empty;
        const char* suffix;
    };
    const Entry entries[4] = {
        {&m_valueLinks, "There is no connections between criteria and alternatives", " - Values"},
        {&m_ratioLinks, "There is no connections between elements of the model", " - Weights"},
        {&m_alternativeLinks, "There is no alrernatives in the model", " - Alternatives"},
        {&m_criterionLinks, "There is no criteria in the model", " - Weights"},
    };
    const Entry& e = entries[which];
    // A reference to the guarded slot: storing the new window fills it, and it turns null once
    // that window is destroyed, so the next call builds another.
    QPointer<QWidget>& window = m_linkWindows[std::size_t(which)];
    if (window) {
        window->show();
        window->raise();
    } else {
        // Tested just for a new window; one that is already open is shown again even if its table
        // has become empty.
        if (e.list->empty()) {
            showPlainMessage(this, QString::fromLatin1(e.empty));
            return;
        }
        auto& factory = linkWindowFactory();
        if (!factory) {
            showPlainMessage(this, QStringLiteral("The copy and link window is not available."));
            return;
        }
        window = factory(this, *e.list,
                         QStringLiteral("Kelvra - ") + m_caption + QString::fromLatin1(e.suffix));
        if (window)
            window->show();
    }
    // Calls the listener once by hand, so that the window shows rows added before it was
    // listening.
    if (window && e.list->changed)
        e.list->changed();
}

void TNet::ValuesLFormOpenClick() {
    openLinkWindow(0);
}

void TNet::WeightsLFormOpenClick() {
    openLinkWindow(1);
}

void TNet::AlternativesLFormOpenClick() {
    openLinkWindow(2);
}

void TNet::Weights1Click() {
    openLinkWindow(3);
}

// Searches criteria before alternatives; nodeKeyError relies on it to keep a key from being used
// in both lists.
TGraf* TNet::FindNodeControl(const std::string& key) const {
    for (TGoal* g : m_goalControls)
        if (g->key() == key)
            return g;
    for (TAlternative* a : m_alternativeControls)
        if (a->key() == key)
            return a;
    return nullptr;
}

TAlternative* TNet::AlternativeAt(int n) const {
    if (n < 1 || n > m_alternativeControls.size())
        return nullptr;
    return m_alternativeControls.at(n - 1);
}

int TNet::alternativeNumber(const TAlternative* a) const {
    // An unknown alternative has index -1 and so gets number 0, for which AlternativeAt returns
    // null.
    return int(m_alternativeControls.indexOf(const_cast<TAlternative*>(a))) + 1;
}

// One counter serves both kinds, so after "G3" the next alternative is "A4". It also advances past
// taken keys: with the counter at 5 and "G5" in use, the result is "G6" and the counter ends at 7.
std::string TNet::newNodeKey(char prefix) {
    for (;;) {
        const std::string key = prefix + std::to_string(m_nodeCounter++);
        if (!FindNodeControl(key) && !m_model->FindObject(key))
            return key;
    }
}

// Returns the reason for a refusal, or an empty string when the key may be used. The form is
// checked before the search for a node with the same key.
QString TNet::nodeKeyError(const QString& key) const {
    if (key.isEmpty() || key.size() > 30 || key.contains(QLatin1Char(' ')))
        return QStringLiteral("'%1' is not a valid component name").arg(key);
    if (FindNodeControl(key.toStdString()))
        return QStringLiteral("A component named %1 already exists").arg(key);
    return QString();
}

// Everything that displays node names is renewed: the bar windows rebuild, the dominance window
// just repaints, and the ratio and value rows are refreshed one by one.
void TNet::namesChanged() {
    if (m_weightWindow)
        m_weightWindow->BuildBars();
    if (m_dominanceWindow)
        m_dominanceWindow->update();
    if (TConstraintForm* c = TConstraintForm::Current(); c && c->net() == this && c->localWeights())
        c->localWeights()->BuildBars();
    for (int i = 0; i < m_ratioLinks.count(); ++i)
        m_ratioLinks.row(i)->Refresh();
    for (int i = 0; i < m_valueLinks.count(); ++i)
        m_valueLinks.row(i)->Refresh();
}

void TNet::alternativesChanged() {
    if (m_weightWindow)
        m_weightWindow->BuildBars();
}

// Loads a model in stages: result windows and names, scroll range, alternatives, criteria,
// connections, then the results. Connections come after all nodes because they look up controls by
// key. The model must not be null.
void TNet::ShowModel(std::unique_ptr<AhpHierarchy> m) {
    // The assignment frees the previous model, so both result windows get the new pointer before
    // anything else can read the old one.
    m_model = std::move(m);
    if (m_weightWindow)
        m_weightWindow->setModel(m_model.get());
    if (m_dominanceWindow)
        m_dominanceWindow->setModel(m_model.get());
    const QString name = QString::fromStdString(m_model->Name);
    setCaption(name);
    setNameLabelText(name);
    setInternalName(name);

    const auto& alternatives = m_model->Alternatives;
    if (alternatives.Count() > 0) {
        // Never narrower than the client: a range below it would let the first extension
        // shift the nodes by more than the view can follow.
        m_hRange = std::max(alternatives.Item(1)->X + 85, clientWidth());
        updateScrollBars();
    }
    m_rightExtent = m_lastRange = m_hRange;
    // Scrolls to the right end, where the alternatives stand. For a stored X of 700 and a client
    // width of 600 the range is 785 and the position 185, so the column centre comes to 700 + 40 -
    // 185 = 555, the same 45 pixels from the edge as for a clicked alternative.
    setHScrollPos(m_hRange - clientWidth());

    m_loading = true;
    for (int k = 1; k <= alternatives.Count(); ++k) {
        const AhpObject* a = alternatives.Item(k);
        const QString key = QString::fromStdString(a->Name);
        // The first alternative opens the column at its stored place; later ones take an x just
        // inside that column. Adding 40 and 8 turns the stored left and top into a centre.
        if (k == 1 || !m_alternativeLevel)
            PlaceAlternative(a->X + 40 - hScrollPos(), a->Y + 8 - vScrollPos(), key);
        else
            PlaceAlternative(m_alternativeLevel->ColumnLeft() + 2, a->Y + 8 - vScrollPos(), key);
    }
    if (alternatives.Count() > 0) {
        int n = 0;
        // Raises the key counter to the number in the last alternative's key; a key without a
        // plain number leaves it as it was.
        if (keyNumber(alternatives.Item(alternatives.Count())->Name, n) && n > m_nodeCounter)
            m_nodeCounter = n;
    }
    // Criteria in the order of the model's list (newest first, as the file keeps them).
    std::vector<const AhpGoal*> goalsInOrder;
    for (const AhpGoal* g : m_model->Goals)
        goalsInOrder.push_back(g);
    // Uses the copied pointers, so the loop does not walk the model's own list while
    // PlaceCriterion runs.
    for (const AhpGoal* g : goalsInOrder) {
        PlaceCriterion(g->X + 45 - hScrollPos(), g->Y + 8 - vScrollPos(),
                       QString::fromStdString(g->Name));
        int n = 0;
        if (keyNumber(g->Name, n) && n > m_nodeCounter)
            m_nodeCounter = n;
    }
    const QList<TGoal*> goals = m_goalControls;
    // A second pass, since a criterion may refer to one that was placed after it. It also runs
    // over a copy of the control list.
    for (TGoal* control : goals) {
        AhpGoal* g = m_model->FindGoal(control->key());
        if (!g)
            continue;
        control->ReferenceIndex = g->ReferenceIndex;
        control->ReferenceLength = g->ReferenceLength;
        // A criterion without sub-criteria is a lowest one and is joined to the alternatives
        // instead.
        if (g->SubGoals.Count() > 0) {
            for (int i = 1; i <= g->SubGoals.Count(); ++i)
                if (auto* sub = qobject_cast<TGoal*>(FindNodeControl(g->SubGoals.Item(i)->Name)))
                    ConnectCriteria(control, sub);
        } else {
            ConnectToAlternatives(control);
        }
        control->UpdateAmbiguityLabel();
        UpdateChildWeightItems(control);
    }
    m_loading = false;
    // Moves past the highest number found: with "G1", "G2" and "A5" the counter goes from 5 to 6,
    // and the next criterion is "G6".
    ++m_nodeCounter;
    if (m_weightWindow)
        m_weightWindow->Refresh();
    if (m_dominanceWindow)
        m_dominanceWindow->ResetDominance();
    if (TMainForm* main = TMainForm::instance()) {
        const int available = main->mdiArea()->viewport()->width();
        // Takes the excess off the frame, not the client: with 800 available, a window 900 wide
        // and a frame of 908, the frame becomes 808.
        if (available < width()) {
            QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
            if (frame)
                frame->resize(frame->width() - (width() - available), frame->height());
            else
                resize(available, height());
        }
    }
    refreshAlternativeItems();
    for (TGoal* g : m_goalControls)
        g->UpdateIntervalBar();
    // Applies the stored method and recalculates. It sets the modified flag, which is why the flag
    // is cleared after it.
    chooseMethod(int(m_model->Method));
    m_modified = false;
    update();
}

// Adds the scroll offset, so the result does not depend on the view; ShowModel subtracts it again.
// A box at x 515 in a view scrolled by 185 reports 700.
std::optional<IModelLayout::Position> TNet::NodePosition(const std::string& key) const {
    TGraf* n = FindNodeControl(key);
    if (!n)
        return std::nullopt;
    return Position{n->x() + m_hPos, n->y() + m_vPos};
}

std::optional<IModelLayout::ReferenceBar> TNet::NodeReferenceBar(const std::string& key) const {
    // Looks through the criteria alone, so an alternative's key gives no value, just like an
    // unknown key.
    for (TGoal* g : m_goalControls)
        if (g->key() == key)
            return ReferenceBar{g->ReferenceIndex, g->ReferenceLength};
    return std::nullopt;
}
