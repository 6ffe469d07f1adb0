/*
 * Shows the dominance pairs of a model in a small tool window sized to fit its content. A refresh
 * passes the model to the pair list held in Impl, then applySize measures the new rows and update
 * schedules a repaint. contentSize and paint rely on the same layout constants and row formulas,
 * so a change to one has to be matched in the other. The model is a plain pointer that may be
 * null, in which case the list is empty.
 */
#include "results/tdominanceform.h"

#include "app/tmainform.h"
#include "model/ahphierarchy.h"
#include "model/tdominancelist.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

const QString TDominanceForm::NoDominanceText = QStringLiteral("No dominated alternatives");

struct TDominanceForm::Impl {
    TDominanceList list;
};

namespace {

constexpr QPoint LabelPos(9, 5);
constexpr int RowStep = 22;
constexpr int ArrowLeft = 90;
constexpr int DominatingLeft = 16;
constexpr int DominatedLeft = 128;

QFont windowFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(12);
    return f;
}

// A right-pointing arrow filling a 32 x 16 cell.
void drawArrow(QPainter& p, QPoint topLeft) {
    const double x = topLeft.x();
    const double y = topLeft.y();
    QPainterPath arrow;
    arrow.moveTo(x + 2, y + 6);
    arrow.lineTo(x + 20, y + 6);
    arrow.lineTo(x + 20, y + 2);
    arrow.lineTo(x + 30, y + 8);
    arrow.lineTo(x + 20, y + 14);
    arrow.lineTo(x + 20, y + 10);
    arrow.lineTo(x + 2, y + 10);
    arrow.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    p.restore();
}

} // namespace

TDominanceForm::TDominanceForm(AhpHierarchy* model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model), m_impl(std::make_unique<Impl>()) {
    setObjectName(QStringLiteral("DominanceForm"));
    setWindowTitle(QStringLiteral("Dominance"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The font must be set before ResetDominance, which measures texts with it to fix the window
    // size.
    setFont(windowFont(font()));
    ResetDominance();
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
TDominanceForm::~TDominanceForm() = default;

void TDominanceForm::setModel(AhpHierarchy* model) {
    m_model = model;
    ResetDominance();
}

void TDominanceForm::setNameProvider(std::function<QString(int)> names) {
    m_names = std::move(names);
    update();
}

void TDominanceForm::ResetDominance() {
    if (m_model)
        m_impl->list.Reset(*m_model);
    else
        m_impl->list.Clear();
    applySize();
    update();
}

void TDominanceForm::UpdateDominance() {
    if (!m_model) {
        m_impl->list.Clear();
        applySize();
        update();
        return;
    }
    // Without a top goal there are no entries to compare listed pairs with, so a full update
    // empties the list and the window is redrawn even if nothing changed.
    const bool noTop = m_model->TopGoal == nullptr;
    const bool changed = m_impl->list.Update(*m_model, noTop);
    if (changed || noTop) {
        applySize();
        update();
    }
}

int TDominanceForm::pairCount() const {
    return static_cast<int>(m_impl->list.Pairs().size());
}

// at throws std::out_of_range for a p outside the list; a negative p becomes a huge size_t and is
// caught as well.
std::pair<int, int> TDominanceForm::pair(int p) const {
    const TDominanceList::Pair& pr = m_impl->list.Pairs().at(static_cast<size_t>(p));
    return {pr.Dominating, pr.Dominated};
}

int TDominanceForm::DominatesAll() const {
    return m_impl->list.DominatesAll();
}

// A name provider takes precedence; otherwise the caption is used, then the name, then the bare
// number if the model or the alternative is null.
QString TDominanceForm::nameOf(int k) const {
    if (m_names)
        return m_names(k);
    const AhpObject* a = m_model ? m_model->Alternatives.Item(k) : nullptr;
    if (!a)
        return QString::number(k);
    return QString::fromStdString(a->Caption.empty() ? a->Name : a->Caption);
}

QSize TDominanceForm::contentSize() const {
    const QFontMetrics fm(font());
    const int labelWidth = fm.horizontalAdvance(NoDominanceText);
    int width = labelWidth + 20;
    const int n = pairCount();
    if (n == 0)
        return {width, 30};
    // Long names widen the window rather than being cut off.
    for (int p = 0; p < n; ++p)
        width = std::max(width, DominatedLeft + fm.horizontalAdvance(nameOf(pair(p).second)) + 10);
    const int all = DominatesAll();
    if (all != 0) {
        width = std::max(
            width, 10 + fm.horizontalAdvance(nameOf(all) + QStringLiteral(" dominates all")) + 10);
        // The extra 50 pixels hold the two closing lines: three pairs give 22 * 2 + 80 = 124
        // instead of 74.
        return {width, RowStep * (n - 1) + 80};
    }
    return {width, RowStep * (n - 1) + 30};
}

void TDominanceForm::applySize() {
    setFixedSize(contentSize());
}

void TDominanceForm::paint(QPainter& p) const {
    const QSize size = contentSize();
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(Qt::black);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int n = pairCount();
    // Texts are placed by their top edge, as labels are.
    auto text = [&](int x, int top, const QString& s) {
        p.drawText(QRect(x, top, size.width() - x, fm.height()), Qt::AlignLeft | Qt::AlignTop, s);
    };
    if (n == 0) {
        text(LabelPos.x(), LabelPos.y(), NoDominanceText);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const auto [dominating, dominated] = pair(i);
        drawArrow(p, QPoint(ArrowLeft, RowStep * i + 10));
        // The left name has 90 - 16 - 2 = 72 pixels before the arrow and is cut with an ellipsis,
        // since a wider window would give this column no more room.
        const QString left =
            fm.elidedText(nameOf(dominating), Qt::ElideRight, ArrowLeft - DominatingLeft - 2);
        text(DominatingLeft, RowStep * i + 8, left);
        text(DominatedLeft, RowStep * i + 8, nameOf(dominated));
    }
    if (const int all = DominatesAll()) {
        // With three pairs the two lines start at 74 and 90, below the last row at 52.
        text(10, RowStep * (n - 1) + 30, nameOf(all) + QStringLiteral(" dominates all"));
        text(10, RowStep * (n - 1) + 46, QStringLiteral("alternatives"));
    }
}

void TDominanceForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p);
}

void TDominanceForm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; the View menu's Dominance item follows.
    event->accept();
    if (TMainForm* main = TMainForm::instance())
        main->setDominanceChecked(false);
}
