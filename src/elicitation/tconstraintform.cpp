/*
 * Runs the window in which statements about the children of one criterion are entered, with one
 * such window current at a time. Open reuses or builds it, the constructor picks the kind of bar,
 * and the first show places the result windows around it. Bars keep their statements in the model;
 * AllStatementsConsistent re-reads the hatches from there, and RefreshResults updates the result
 * displays or waits while a batch is open. SwitchReference swaps bars in place, so m_bars stays in
 * child order. FormClose undoes the window's effects before the object is deleted.
 */
#include "elicitation/tconstraintform.h"

#include "app/tmainform.h"
#include "app/twindowprint.h"
#include "editor/talternative.h"
#include "editor/tgoal.h"
#include "editor/tmodeltoolbar.h"
#include "editor/tnet.h"
#include "elicitation/barformat.h"
#include "elicitation/statementsubject.h"
#include "elicitation/tcompairbar.h"
#include "elicitation/trefbar.h"
#include "elicitation/tsmartbar.h"
#include "elicitation/tvaluebar.h"
#include "model/ahphierarchy.h"
#include "results/tdominanceform.h"
#include "results/tweightform.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

// A QPointer turns null by itself when the window is destroyed, so Current() cannot return a
// dangling pointer.
QPointer<TConstraintForm> TConstraintForm::s_current;

namespace {

constexpr int DesignedClientWidth = 640;

// The content of the window: heading and legend are painted here, the bars are children.
class TConstraintContent : public QWidget {
public:
    TConstraintContent() {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

    std::function<void(QPainter&)> paintHeading;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (paintHeading)
            paintHeading(p);
    }
};

} // namespace

TConstraintForm* TConstraintForm::Current() {
    return s_current.data();
}

TConstraintForm* TConstraintForm::Open(TNet* net, const std::string& criterionKey) {
    if (!net || !net->model())
        return nullptr;
    const TStatementSubject subject(net->model(), criterionKey);
    // Fewer than two children leave nothing to compare, so no window opens and the caller gets
    // null, as it does without a net or model.
    if (subject.childCount() < 2)
        return nullptr;
    if (TConstraintForm* current = Current()) {
        // A window for the same net and criterion is only brought forward, which keeps its bars as
        // they are. In other cases the constructor closes the open window.
        if (current->net() == net && current->criterionKey() == criterionKey) {
            current->show();
            current->raise();
            current->activateWindow();
            return current;
        }
    }
    auto* form = new TConstraintForm(net, net->model(), criterionKey, net->Method());
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

TConstraintForm::TConstraintForm(TNet* net, AhpHierarchy* model, const std::string& criterionKey,
                                 int method)
    : QWidget(net, Qt::Window), m_net(net), m_model(model), m_goalKey(criterionKey) {
    // 1. One statement window in the program.
    if (TConstraintForm* current = Current())
        current->close();
    // Set after the close above, because FormClose clears the old window's registration here and
    // in the main form. The old object itself is deleted later, from the event loop.
    s_current = this;
    if (TMainForm* main = TMainForm::instance())
        main->setCurrentStatementWindow(this);

    // 2. The form.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ConstraintForm"));
    // A negative method stands for the one set in the model.
    m_method = method >= 0 ? method : int(m_model->Method);
    const TStatementSubject subject(m_model, m_goalKey);
    // Ratings win over method 2 when the first child is an alternative, while method 0 gives
    // pairwise comparison for any kind of child.
    if (m_method != 0 && subject.childCount() > 0 && subject.childIsAlternative(1))
        m_case = Case::Ratings;
    else if (m_method == 2)
        m_case = Case::Smart;
    else
        m_case = Case::Pairwise;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenu();
    layout->setMenuBar(m_menuBar);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    auto* content = new TConstraintContent;
    content->paintHeading = [this](QPainter& p) { paintHeadingAndLegend(p); };
    m_content = content;
    m_scroll->setWidget(m_content);
    layout->addWidget(m_scroll);
    m_doneButton = new QPushButton(QStringLiteral("DONE"), m_content);
    m_doneButton->setGeometry(312, 6, 73, 23);
    m_doneButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    connect(m_doneButton, &QPushButton::clicked, this, &TConstraintForm::BitBtn1Click);
    m_clearButton = new QPushButton(QStringLiteral("Clear"), m_content);
    m_clearButton->setGeometry(395, 6, 73, 23);
    m_clearButton->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    connect(m_clearButton, &QPushButton::clicked, this, &TConstraintForm::ClearBtnClick);

    // 3. The local weight window.
    m_localWeights = new TWeightForm(TWeightForm::Kind::Local, m_model, this, quint8(m_method));
    m_localWeights->setCriterion(m_goalKey);
    if (TMainForm* main = TMainForm::instance())
        m_localWeights->setNumbersShown(main->numbersShown());
    m_localWeights->BuildBars();

    // 4. Width and position by the screen.
    const QRect screen = screenArea();
    // The bars are laid out for this width, also those that SwitchReference builds later. A screen
    // 600 wide gives 580.
    int width = DesignedClientWidth;
    if (screen.width() < width)
        width = screen.width() - 20;
    m_savedWidth = width;

    // 5. Results current before the bars read them.
    m_model->Calculation();

    // 6.-8. Heading, legend and bars.
    m_nextTop = 21 + 15 + 4;
    // Has to run before buildBars, which chooses the reference bar by m_referenceIndex.
    readReferenceSettings();
    buildHeading();
    setWindowTitle((m_case == Case::Ratings ? QStringLiteral("Ratings for ")
                    : m_case == Case::Smart ? QStringLiteral("Weighting under ")
                                            : QStringLiteral("Pairwise comparisons under ")) +
                   subject.criterionName());
    buildBars();
    m_content->resize(width, m_nextTop);

    // 9. Height: cut to the screen, scrolling vertically beyond it.
    const int menuHeight = m_menuBar->sizeHint().height();
    int height = m_nextTop + menuHeight;
    if (screen.height() - 20 < height)
        height = screen.height() - 20;
    // When the height is cut, a vertical scroll bar appears; its width is added so that it does
    // not cover the right end of the bars, which cannot be scrolled sideways.
    resize(width + (height < m_nextTop + menuHeight
                        ? m_scroll->verticalScrollBar()->sizeHint().width()
                        : 0),
           height);

    int dominanceWidth = 0;
    if (m_net && m_net->dominanceForm())
        dominanceWidth = m_net->dominanceForm()->frameGeometry().width();
    // Leaves a space as wide as the dominance window on the left if this window still fits beside
    // it. On a screen 1024 wide with a width of 640, a dominance window of 300 gives 320 and one
    // of 400 gives 20.
    const int left = screen.width() - dominanceWidth - 20 > width ? dominanceWidth + 20 : 20;
    move(screen.left() + left, screen.top() + 10);

    // 10.-14. The result windows are placed beside the window when it first shows, once its
    // frame is known.
}

void TConstraintForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placement happens on the first show only, so a window hidden and shown again keeps its size
    // and place. After FormClose m_localWeights is null.
    if (m_placed || !m_localWeights)
        return;
    m_placed = true;
    // Height by the real menu bar and frame: all of the content, or as much as the screen
    // takes less 20 pixels, with a vertical scroll bar for the rest.
    const QRect screen = screenArea();
    // With a screen height of 768 and 30 pixels of frame, the client area gets at most 718.
    const int frameExtra = frameGeometry().height() - height();
    const int wanted = m_nextTop + m_menuBar->height();
    const int most = screen.height() - 20 - frameExtra;
    const int h = std::min(wanted, most);
    const int w =
        m_savedWidth + (h < wanted ? m_scroll->verticalScrollBar()->sizeHint().width() : 0);
    resize(w, h);
    m_localWeights->show();
    placeWindows();
    SaveWindowPositions();
}

TConstraintForm::~TConstraintForm() {
    // A newer window may have registered itself before this one is deleted, so the pointer is
    // cleared only if it still names this window.
    if (s_current == this)
        s_current = nullptr;
    // The bars go first, while the window they refer to is whole.
    delete m_retiredBar.data();
    for (TBar* bar : m_bars)
        delete bar;
    m_bars.clear();
}

QRect TConstraintForm::screenArea() const {
    if (TMainForm* main = TMainForm::instance())
        return main->availableScreenGeometry();
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

void TConstraintForm::readReferenceSettings() {
    const int n = TStatementSubject(m_model, m_goalKey).childCount();
    m_referenceIndex = 1;
    m_referenceLength = 0;
    // The net's node takes precedence over the model's goal. With neither, the first child is the
    // reference and there is no unit.
    if (TGoal* node = goalNode()) {
        m_referenceIndex = node->ReferenceIndex;
        m_referenceLength = node->ReferenceLength;
    } else if (AhpGoal* goal = m_model->FindGoal(m_goalKey)) {
        m_referenceIndex = goal->ReferenceIndex;
        m_referenceLength = goal->ReferenceLength;
    }
    // Settings read from a file may be out of range: a child that does not exist is no
    // reference, and a negative unit is no unit.
    if (m_referenceIndex < 1 || m_referenceIndex > n)
        m_referenceIndex = 1;
    if (m_referenceLength < 0)
        m_referenceLength = 0;
}

void TConstraintForm::writeReferenceSettings() {
    if (TGoal* node = goalNode()) {
        node->ReferenceIndex = m_referenceIndex;
        node->ReferenceLength = m_referenceLength;
    }
    // The model keeps them too, for a window that is saved without a layout.
    if (AhpGoal* goal = m_model->FindGoal(m_goalKey)) {
        goal->ReferenceIndex = std::int16_t(m_referenceIndex);
        goal->ReferenceLength = std::int16_t(m_referenceLength);
    }
}

TGoal* TConstraintForm::goalNode() const {
    // Null without a net, and also when the control found for the key is not a TGoal, so callers
    // have to test the result.
    return m_net ? dynamic_cast<TGoal*>(m_net->FindNodeControl(m_goalKey)) : nullptr;
}

void TConstraintForm::setReferenceLength(int length) {
    m_referenceLength = length < 0 ? 0 : length;
    writeReferenceSettings();
}

void TConstraintForm::buildBars() {
    const TStatementSubject subject(m_model, m_goalKey);
    const int n = subject.childCount();
    const int width = m_savedWidth;
    bool first = true;
    // Puts the bar on the next free row. The first row of ratings or pairs is taller than the
    // rest: three ratings start at 40, 87 and 117 and end at 147.
    auto place = [this, &first](TBar* bar, int tall, int low) {
        bar->move(0, m_nextTop);
        bar->show();
        m_bars.push_back(bar);
        m_nextTop += first ? tall : low;
        first = false;
    };
    for (int i = 1; i <= n; ++i) {
        switch (m_case) {
        case Case::Ratings:
            place(new TValueBar(this, m_model, i, subject.childName(i), m_goalKey, first, width),
                  47, 30);
            break;
        case Case::Smart:
            // Here there is one bar per child, so child i is at m_bars[i - 1]; SwitchReference
            // relies on this.
            if (i == m_referenceIndex)
                place(new TRefBar(this, m_model, i, subject.childName(i), m_goalKey, false, width),
                      30, 30);
            else
                place(new TSMARTBar(this, m_model, m_referenceIndex, i, subject.childName(i),
                                    m_goalKey, false, width),
                      30, 30);
            break;
        case Case::Pairwise:
            // Each pair comes once, smaller position first: four children give six bars, from
            // (1,2), (1,3), (1,4) to (3,4).
            for (int j = i + 1; j <= n; ++j)
                place(new TCompairBar(this, m_model, i, j, subject.childName(i),
                                      subject.childName(j), m_goalKey, first, width),
                      47, 30);
            break;
        }
    }
    // Called for its side effect, which places the hatches again now that all bars exist; the
    // answer is not needed.
    AllStatementsConsistent();
}

void TConstraintForm::placeWindows() {
    const QRect screen = screenArea();
    hideModelToolWindow();
    // Has to come before the windows are moved below; FormClose makes the matching call to
    // RestoreResultWindows.
    if (m_net)
        m_net->SaveResultWindows();

    // The local weight window below this one, or at the screen's bottom.
    const QRect frame = frameGeometry();
    const QSize localSize = m_localWeights->frameGeometry().size().isValid()
                                ? m_localWeights->frameGeometry().size()
                                : m_localWeights->sizeHint();
    int localTop = frame.bottom() + 1;
    // bottom() + 1 is the first row below the frame. With a screen ending at 768, a frame ending
    // at 700 and a local window 200 high, 900 is too low, so the top becomes 563.
    if (frame.bottom() + 1 + localSize.height() >= screen.bottom() + 1)
        localTop = screen.bottom() + 1 - localSize.height() - 5;
    int localLeft = frame.left();

    TWeightForm* global = m_net ? m_net->weightForm() : nullptr;
    if (global) {
        global->UpdateBars();
        const QSize globalSize = global->frameGeometry().size();
        const int globalLeft = frame.left();
        int globalTop = localTop;
        // Both windows go side by side, the local one on the right, if their widths fit before the
        // right edge of the screen.
        if (globalLeft + globalSize.width() + localSize.width() < screen.right() + 1) {
            localLeft = globalLeft + globalSize.width();
        } else {
            localLeft = globalLeft;
            globalTop = localTop - localSize.height();
        }
        global->move(globalLeft, globalTop);
    }
    m_localWeights->move(localLeft, localTop);

    TDominanceForm* dominance = m_net ? m_net->dominanceForm() : nullptr;
    if (dominance) {
        dominance->Refresh(false);
        const int w = dominance->frameGeometry().width();
        const int right = localLeft + localSize.width();
        // Goes right of the local window, or flush with the screen edge: right = 900 and w = 200
        // on a screen 1024 wide give 824.
        dominance->move(right + w < screen.right() + 1 ? right : screen.right() + 1 - w, localTop);
    }
}

bool TConstraintForm::AllStatementsConsistent() {
    bool consistent = true;
    // UpdateHatch stands before the &&, so each pair bar gets its new hatch even after another has
    // failed. Other kinds of bar are not checked, so without pair bars the answer is true.
    for (TBar* bar : m_bars)
        if (auto* pair = qobject_cast<TCompairBar*>(bar))
            consistent = pair->UpdateHatch() && consistent;
    return consistent;
}

void TConstraintForm::endBatch() {
    // Batches can nest: only the outermost end refreshes, and only if a refresh was asked for
    // meanwhile. An end without a begin does nothing.
    if (m_batch > 0 && --m_batch == 0 && m_refreshDue)
        RefreshResults();
}

void TConstraintForm::RefreshResults() {
    // Inside a batch the request is only remembered, so many changes cost one refresh.
    if (m_batch > 0) {
        m_refreshDue = true;
        return;
    }
    m_refreshDue = false;
    ++m_refreshCount;
    if (m_net) {
        if (TWeightForm* global = m_net->weightForm())
            global->UpdateBars();
        if (TDominanceForm* dominance = m_net->dominanceForm())
            dominance->Refresh(false);
    }
    if (m_localWeights)
        m_localWeights->UpdateBars();
    if (TGoal* node = goalNode())
        node->UpdateChildBars();
}

void TConstraintForm::BarDragEnded(TBar* bar) {
    TGoal* node = goalNode();
    if (!m_net || !node)
        return;
    if (auto* pair = qobject_cast<TCompairBar*>(bar))
        m_net->RefreshRatioRecords(node, pair->ItemI(), pair->ItemJ());
    else if (auto* vs = qobject_cast<TVSBar*>(bar))
        m_net->RefreshValueRecord(node, vs->ItemIndex());
    // The alternatives' overall value items.
    if (TGoal* top = m_net->TopGoal()) {
        const std::string topKey = top->key();
        // Alternatives are counted from 1 and a null from AlternativeAt ends the loop. Their
        // bounds are taken under the top goal, because a statement here can shift the overall
        // weights.
        for (int k = 1; TAlternative* a = m_net->AlternativeAt(k); ++k) {
            a->SetUpperValue(m_model->GetWeightBound(topKey, k, false));
            a->SetLowerValue(m_model->GetWeightBound(topKey, k, true));
        }
    }
    m_net->UpdateChildWeightItems(node);
}

void TConstraintForm::ApplyAllBandsToModel() {
    beginBatch();
    for (TBar* bar : m_bars)
        if (auto* smart = qobject_cast<TSMARTBar*>(bar))
            smart->ApplyBandsToModel();
    writeReferenceSettings();
    endBatch();
}

void TConstraintForm::SwitchReference(int newRef) {
    // Only a smart window has a reference to switch, and the current reference is refused because
    // its bar is not a TSMARTBar.
    if (m_case != Case::Smart || newRef < 1 || newRef > int(m_bars.size()) ||
        newRef == m_referenceIndex)
        return;
    if (m_retiredBar)
        delete m_retiredBar.data();
    auto* N = qobject_cast<TSMARTBar*>(m_bars[std::size_t(newRef - 1)]);
    auto* R = qobject_cast<TRefBar*>(m_bars[std::size_t(m_referenceIndex - 1)]);
    if (!N || !R)
        return;
    // Opened after the last early return, so that a started batch also reaches endBatch.
    beginBatch();
    // The statement between the new and the old reference is forgotten.
    N->clearStatements();
    const int oldRef = m_referenceIndex;
    // The unit stays: the new reference band is as long as the old one.
    auto* newRefBar =
        new TRefBar(this, m_model, newRef, N->childName(), m_goalKey, false, m_savedWidth);
    newRefBar->move(0, N->y());
    newRefBar->setBand(newRefBar->ScaleLeft, R->bandWidth());
    // The band is five pixels longer than the unit: a width of 45 gives 40. A band of 5 or less
    // leaves the unit as it was.
    m_referenceLength = R->bandWidth() > 5 ? R->bandWidth() - 5 : m_referenceLength;
    auto* oldRefBar = new TSMARTBar(this, m_model, newRef, oldRef, R->childName(), m_goalKey, false,
                                    m_savedWidth);
    oldRefBar->move(0, R->y());
    // Both slots change before the loop, so it works on the new bars and no longer meets N or R.
    // Switching from 1 to 3 among four children makes slot 0 a smart bar and slot 2 the reference.
    m_bars[std::size_t(oldRef - 1)] = oldRefBar;
    m_bars[std::size_t(newRef - 1)] = newRefBar;
    m_referenceIndex = newRef;
    // Every other bar starts afresh against the new reference. Its statements against the
    // old reference are forgotten, so that the model holds exactly what the bars show.
    for (std::size_t k = 0; k < m_bars.size(); ++k) {
        auto* smart = qobject_cast<TSMARTBar*>(m_bars[k]);
        if (!smart || int(k) + 1 == newRef)
            continue;
        // The old reference's new bar has nothing to clear, because that pair was cleared through
        // N. For the others the clearing comes before setRefItem, while the bar still refers to
        // the old reference.
        if (smart != oldRefBar)
            smart->clearStatements();
        smart->setRefItem(newRef);
        smart->forgetStoredValues();
        smart->ResetRange();
    }
    delete R;
    newRefBar->show();
    oldRefBar->show();
    N->setEnabled(false);
    N->hide();
    // N stays alive but hidden until the next switch or the destructor, so a call that came from N
    // itself can still return into a live object.
    m_retiredBar = N;
    writeReferenceSettings();
    endBatch();
}

void TConstraintForm::SaveWindowPositions() {
    if (m_net && m_net->weightForm())
        m_savedGlobal = m_net->weightForm()->pos();
    if (m_net && m_net->dominanceForm())
        m_savedDominance = m_net->dominanceForm()->pos();
    if (m_localWeights)
        m_savedLocal = m_localWeights->pos();
}

void TConstraintForm::RestoreWindowPositions() {
    if (m_net && m_net->weightForm())
        m_net->weightForm()->move(m_savedGlobal);
    if (m_net && m_net->dominanceForm())
        m_net->dominanceForm()->move(m_savedDominance);
    if (m_localWeights)
        m_localWeights->move(m_savedLocal);
}

void TConstraintForm::HideLocalWeights() {
    if (m_localWeights)
        m_localWeights->hide();
}

void TConstraintForm::ShowLocalWeightNumbers() {
    setNumbersShown(true);
}
void TConstraintForm::HideLocalWeightNumbers() {
    setNumbersShown(false);
}

void TConstraintForm::setNumbersShown(bool shown) {
    if (m_localWeights)
        m_localWeights->setNumbersShown(shown);
}

void TConstraintForm::BitBtn1Click() {
    close();
}

void TConstraintForm::ClearBtnClick() {
    m_referenceLength = 1;
    writeReferenceSettings();
    beginBatch();
    for (TBar* bar : m_bars)
        bar->ResetRange();
    // Runs after all bars are reset, because the implied bounds of one pair also depend on the
    // statements about other pairs.
    AllStatementsConsistent();
    endBatch();
}

void TConstraintForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event also comes when the window loses activation; isActiveWindow() picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TConstraintForm::FormActivate() {
    if (m_localWeights && m_localWeights->isHidden()) {
        m_localWeights->show();
        if (m_net)
            m_net->SaveResultWindows();
    }
    // The windows return to their saved places only if this call really hid the tool window, not
    // on each activation.
    if (hideModelToolWindow())
        RestoreWindowPositions();
}

bool TConstraintForm::hideModelToolWindow() {
    TMainForm* main = TMainForm::instance();
    if (!main || !main->modelToolBar() || !main->modelToolBar()->isVisible())
        return false;
    main->modelToolBar()->hide();
    // Stays set, so that FormClose shows the tool window again.
    m_hidModelToolWindow = true;
    return true;
}

void TConstraintForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TConstraintForm::FormClose() {
    // close() can come again before the deferred deletion, and the effects below must be undone
    // only once.
    if (m_closed)
        return;
    m_closed = true;
    TMainForm* main = TMainForm::instance();
    // The model tool window comes back only if this window hid it: one that was never shown
    // (the weighting tool window in use) stays hidden, and the weighting mode stays.
    if (main && main->modelToolBar() && m_hidModelToolWindow)
        main->modelToolBar()->show();
    if (TGoal* node = goalNode())
        node->UpdateAmbiguityLabel();
    if (m_net)
        m_net->RestoreResultWindows();
    // Deleted and nulled at once: this object lives on until its deferred deletion, and methods
    // such as RefreshResults test the pointer.
    delete m_localWeights;
    m_localWeights = nullptr;
    // Done here and not left to the destructor, so that Current() no longer returns a window that
    // is closed but not yet deleted.
    if (s_current == this)
        s_current = nullptr;
    if (main && main->CurrentStatementWindow() == this)
        main->setCurrentStatementWindow(nullptr);
    // The bars go with the window; hide them now so nothing refers to the closed window.
    hide();
}
