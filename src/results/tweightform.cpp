/*
 * Draws a row of interval bars for the alternatives or for the children of one goal, and keeps
 * them current as the model changes. BuildBars creates the bars from currentItems and remembers
 * what they were built for; Refresh compares that record with the model and either rebuilds or
 * lets UpdateBars read the intervals again. Painting uses only the intervals stored in the bars,
 * so a model change shows after one of these calls and not through a repaint alone. The model and
 * the goal may both be absent, which leaves bars at [0, 1] or no bars.
 */
#include "results/tweightform.h"

#include "app/tmainform.h"
#include "elicitation/tconstraintform.h"
#include "model/ahpgoal.h"
#include "model/ahphierarchy.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// 49 lies midway between 14 and 85, rounded down.
constexpr int MarkTops[3] = {TWeightBar::ScaleTopMark, 49, TWeightBar::ScaleBottomMark};
const char* const MarkTexts[3] = {"1 -", "0.5-", "0 -"};

QString displayName(const AhpObject* o) {
    if (!o)
        return {};
    return QString::fromStdString(o->Caption.empty() ? o->Name : o->Caption);
}

} // namespace

TWeightForm::TWeightForm(Kind kind, AhpHierarchy* model, QWidget* parent, quint8 method)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_kind(kind), m_model(model), m_method(method) {
    setObjectName(kind == Kind::Global ? QStringLiteral("GlobalWeightForm")
                                       : QStringLiteral("LocalWeightForm"));
    // Qt doesn't clear the background before paintEvent with this attribute, so paint has to fill
    // the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    if (TMainForm* main = TMainForm::instance())
        m_numbers = main->numbersShown();
    updateTitle();
    BuildBars();
}

TWeightForm::~TWeightForm() = default;

void TWeightForm::setModel(AhpHierarchy* model) {
    m_model = model;
    BuildBars();
}

void TWeightForm::setCriterion(std::string key) {
    // The goal is kept by key and looked up again on each use, so no goal pointer is held between
    // calls.
    m_goal = std::move(key);
    updateTitle();
    Refresh();
}

void TWeightForm::setMethod(quint8 method) {
    m_method = method;
    Refresh();
    update();
}

QString TWeightForm::MethodText() const {
    switch (m_method) {
    case 0:
        return QStringLiteral("KIVAR");
    case 2:
        return QStringLiteral("SWING/SMART");
    default:
        return QStringLiteral("PAIRS");
    }
}

// True for a goal without sub-goals, whose items are then the alternatives; false when no goal is
// set, none is found or the model has no alternatives.
bool TWeightForm::goalItemsAreAlternatives() const {
    const AhpGoal* goal = m_model && !m_goal.empty() ? m_model->FindGoal(m_goal) : nullptr;
    return goal && goal->SubGoals.Count() == 0 && m_model->Alternatives.Count() > 0;
}

QString TWeightForm::Title() const {
    if (m_kind == Kind::Global)
        return QStringLiteral("Value Intervals");
    if (goalItemsAreAlternatives())
        return QStringLiteral("Score Intervals - ") + displayName(m_model->FindGoal(m_goal));
    return QStringLiteral("Weight Intervals");
}

void TWeightForm::updateTitle() {
    setWindowTitle(Title());
}

std::vector<TWeightForm::Item> TWeightForm::currentItems() const {
    std::vector<Item> items;
    if (!m_model)
        return items;
    if (m_kind == Kind::Global) {
        for (const AhpObject* a : m_model->Alternatives)
            items.push_back({displayName(a)});
        return items;
    }
    if (const AhpGoal* goal = m_goal.empty() ? nullptr : m_model->FindGoal(m_goal)) {
        for (const AhpObject* child : goal->GetChildren())
            items.push_back({displayName(child)});
    }
    return items;
}

void TWeightForm::BuildBars() {
    m_bars.clear();
    // Both records must be taken here: Refresh rebuilds only when one of them differs from the
    // model's current state.
    m_builtFor = currentItems();
    m_builtForAlternatives = goalItemsAreAlternatives();
    const QColor colour =
        m_kind == Kind::Global ? QColor(0xFF, 0xFF, 0x00) : QColor(0x00, 0xFF, 0xFF);
    int index = 1;
    for (const Item& item : m_builtFor) {
        // The first bar starts at 26, the second at 58, the third at 90.
        const int left = MarksRight + (index - 1) * TWeightBar::Width;
        // Names are 55 pixels wide on a 32-pixel pitch, so neighbours would overlap on one line;
        // every second bar is 64 pixels on, which fits.
        const bool lowName = index % 2 == 1; // bars 1, 3, 5, ... carry their names lower
        if (m_kind == Kind::Global)
            m_bars.push_back(std::make_unique<TGlobalWeightBar>(m_model, index, item.name, left,
                                                                lowName, colour));
        else
            m_bars.push_back(std::make_unique<TLocalWeightBar>(m_model, index, item.name, left,
                                                               lowName, colour));
        ++index;
    }
    updateTitle();
    const QSize size = contentSize();
    setFixedSize(size);
    UpdateBars();
}

void TWeightForm::UpdateBars() {
    // Under methods 1 and 2 the items of a lowest goal take their intervals from GetValueBound,
    // not from the bar's own GetBarEnd; this holds for both kinds of window.
    const bool rated = (m_method == 1 || m_method == 2) && goalItemsAreAlternatives();
    for (const auto& bar : m_bars) {
        // A bar without a model or goal shows the full scale.
        double lower = 0.0;
        double upper = 1.0;
        if (m_model && !m_goal.empty()) {
            if (rated) {
                lower = m_model->GetValueBound(m_goal, bar->Index(), true);
                upper = m_model->GetValueBound(m_goal, bar->Index(), false);
            } else {
                upper = bar->GetBarEnd(m_goal, false);
                lower = bar->GetBarEnd(m_goal, true);
            }
        }
        bar->SetInterval(lower, upper);
    }
    update();
}

void TWeightForm::Refresh() {
    // The items may keep their names while changing from sub-goals to alternatives, so both
    // records are compared.
    if (currentItems() != m_builtFor || goalItemsAreAlternatives() != m_builtForAlternatives)
        BuildBars();
    else
        UpdateBars();
    updateTitle();
}

void TWeightForm::ShowNumbers() {
    setNumbersShown(true);
}
void TWeightForm::HideNumbers() {
    setNumbersShown(false);
}

void TWeightForm::setNumbersShown(bool on) {
    m_numbers = on;
    update();
}

QFont TWeightForm::markFont() const {
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(false);
    return f;
}

QFont TWeightForm::nameFont() const {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

QFont TWeightForm::numberFont() const {
    QFont f = font();
    f.setPixelSize(10);
    return f;
}

QFont TWeightForm::methodFont() const {
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

QSize TWeightForm::contentSize() const {
    const int bars = static_cast<int>(m_bars.size());
    // The method label must stay readable with no or one bar.
    const int methodWidth = QFontMetrics(methodFont()).horizontalAdvance(MethodText()) + 12;
    // The bars end at 26 plus 32 per bar, which leaves 24 pixels to the right: three bars end at
    // 122 in a window at least 146 wide.
    return {std::max(bars * TWeightBar::Width + 50, methodWidth), ClientHeight};
}

void TWeightForm::paint(QPainter& p) const {
    const QSize size = contentSize();
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(Qt::black);
    p.setFont(markFont());
    for (int i = 0; i < 3; ++i)
        p.drawText(QRect(0, MarkTops[i], MarksRight, 14), Qt::AlignRight | Qt::AlignTop,
                   QLatin1String(MarkTexts[i]));

    for (const auto& bar : m_bars) {
        const QRect shape = bar->ShapeRect();
        p.fillRect(shape, bar->Colour());
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle's width and
        // height, so the rectangle shrinks by one to stay on the fill.
        p.drawRect(shape.adjusted(0, 0, -1, -1));
        if (m_numbers) {
            p.setFont(numberFont());
            const QPoint up = bar->UpperLabelPos();
            const QPoint low = bar->LowerLabelPos();
            // The label positions lie 4 pixels inside the bar; taking that off lets the number
            // centre over the full 32 pixels.
            p.drawText(QRect(up.x() - 4, up.y() + 4, TWeightBar::Width, 14),
                       Qt::AlignHCenter | Qt::AlignTop, bar->UpperText());
            p.drawText(QRect(low.x() - 4, low.y(), TWeightBar::Width, 14),
                       Qt::AlignHCenter | Qt::AlignTop, bar->LowerText());
        }
        p.setFont(nameFont());
        const QRect name = bar->NameLabelRect();
        p.drawText(name, Qt::AlignHCenter | Qt::AlignTop,
                   QFontMetrics(nameFont()).elidedText(bar->Name(), Qt::ElideRight, name.width()));
    }

    p.setFont(methodFont());
    const int h = QFontMetrics(methodFont()).height();
    p.drawText(QRect(6, size.height() - h - 10, size.width() - 6, h), Qt::AlignLeft | Qt::AlignTop,
               MethodText());
}

void TWeightForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p);
    // The painter is closed before the call into other windows, so it is no longer active on this
    // widget while they run.
    p.end();
    if (TMainForm* main = TMainForm::instance()) {
        if (TConstraintForm* statement = main->CurrentStatementWindow())
            statement->SaveWindowPositions();
    }
}

void TWeightForm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; the View menu's Global Weights item follows.
    event->accept();
    if (TMainForm* main = TMainForm::instance())
        main->setGlobalWeightsChecked(false);
}
