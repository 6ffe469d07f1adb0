/*
 * Expresses one child's weight relative to the reference child as an interval, drawn as a lime
 * band up to the minimum and a teal band from there to the maximum. Pixels and ratios convert
 * through the window's reference length, with value 0 at position 5. The upper bound is stored as
 * it is, the lower one as its reciprocal in the opposite direction. When the unit changes, the
 * drawn lengths stay and the stored ratios are recomputed from them. The lime band is derived from
 * the teal band's left edge, so it has to be synchronised after the teal band moves.
 */
#include "elicitation/tsmartbar.h"

#include "elicitation/barformat.h"
#include "elicitation/tconstraintform.h"
#include "model/ahphierarchy.h"

#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <limits>

using elicit::RoundPixel;

namespace {

// Scale of both SMART/SWING bar kinds: W = w - 300 from the window's SavedWidth w, origin
// (value 0) at scale position 5.
void smartScale(TBar& bar, int windowWidth) {
    // Has to stay equal to the scale of TRefBar, since lengths on these bars are compared pixel by
    // pixel with the reference band.
    bar.ScaleWidth = windowWidth - 300;
    bar.ScaleLeft = RoundPixel(windowWidth / 2.0 - bar.ScaleWidth / 2.0 + 40);
    bar.ScaleRight = bar.ScaleLeft + bar.ScaleWidth;
}

} // namespace

TSMARTBar::TSMARTBar(TConstraintForm* owner, AhpHierarchy* model, int ref, int index,
                     const QString& childName, const std::string& goalKey, bool first, int width)
    : TVSBar(owner, model, index, childName, goalKey, first, width), m_refItem(ref) {
    smartScale(*this, owner ? owner->SavedWidth() : width);
    construct();
    m_bandColor = elicit::Teal;
    m_refRadio = new QRadioButton(this);
    m_refRadio->setAutoExclusive(false);
    m_refRadio->setGeometry(m_track.left() - 25, 10, 20, 15);
    m_refRadio->setToolTip(QStringLiteral("Make %1 the reference").arg(childName));
    connect(m_refRadio, &QRadioButton::clicked, this, [this] {
        if (m_owner)
            m_owner->SwitchReference(m_itemIndex);
    });
    // Both boxes right of the scale: minimum, then maximum.
    m_lowerEdit->move(m_upperEdit->x(), m_lowerEdit->y());
    // Relies on the lower box having already taken this box's old place; in the opposite order the
    // two would overlap.
    m_upperEdit->move(m_lowerEdit->x() + m_lowerEdit->width() + 10, m_upperEdit->y());
    m_lowerEdit->setToolTip(QStringLiteral("Minimum of w(%1) / w(reference)").arg(childName));
    m_upperEdit->setToolTip(QStringLiteral("Maximum of w(%1) / w(reference)").arg(childName));
    forgetStoredValues();
    syncMinimumBand();
}

int TSMARTBar::referenceLength() const {
    return m_owner ? m_owner->ReferenceLength() : 0;
}

// Reads the bound of the reference against this child, which is the reciprocal of the minimum
// ratio. A minimum of 0.5 is stored as 2, so with a unit of 100 the edge stands at 100 / 2 + 5 =
// 55. A bound near zero would divide by almost nothing and goes to the scale's end instead.
int TSMARTBar::LowerPixel() {
    const double v = m_model->GetBound(m_goalKey, m_refItem, m_itemIndex);
    if (v <= 1.0e-9)
        return ScaleWidth;
    return std::min(RoundPixel(referenceLength() / v) + 5, ScaleWidth);
}

int TSMARTBar::UpperPixel() {
    const int length = referenceLength();
    if (length <= 0)
        return ScaleWidth;
    // The cap keeps the product small enough for a pixel number when the bound is huge. A bound of
    // 1.5 with a unit of 100 gives position 155.
    const double v = std::min(m_model->GetBound(m_goalKey, m_itemIndex, m_refItem), 10000.0);
    return std::min(RoundPixel(length * v) + 5, ScaleWidth);
}

// Reverses LowerPixel and UpperPixel up to rounding: position 155 with a unit of 100 gives 1.5.
// Callers must set LowerEdgeActive first, because it decides the result when there is no unit.
double TSMARTBar::PixelToValue(int P) {
    const int length = referenceLength();
    // Without a unit a drawn length means nothing: the left edge states no lower bound and
    // the right edge no upper bound.
    if (length <= 0)
        return LowerEdgeActive ? 0.0 : elicit::Unbounded;
    if (P <= 5)
        return 1.0e-10;
    return (P - 5.0) / length;
}

void TSMARTBar::ShowValue(double v, bool lower) {
    // No bound (only without a unit) shows as an empty box, as on the pairwise bars.
    (lower ? m_lowerEdit : m_upperEdit)
        ->setText(v >= elicit::Unbounded ? QString() : elicit::FormatBarValue(v));
}

// Checks a value against the bound implied in the opposite direction. A minimum may not exceed the
// implied maximum, and a maximum may not fall below the implied minimum: if that is 0.5, the
// implied reciprocal is 2, so 0.4 fails with 2.5. Zero is accepted early, which also avoids the
// division.
bool TSMARTBar::IsAdmissible(double v, bool lower) {
    if (v < 0)
        return false;
    if (v == 0)
        return true;
    if (lower)
        return v <= m_model->GetImpliedBound(m_goalKey, m_itemIndex, m_refItem);
    return 1.0 / v <= m_model->GetImpliedBound(m_goalKey, m_refItem, m_itemIndex);
}

void TSMARTBar::StoreValue(double v, bool lower) {
    // The comparison skips rewriting an unchanged bound. A minimum of 0.5 is written as 2, while
    // LowerValue keeps the 0.5 for the next comparison.
    if (lower && v != LowerValue) {
        // L <= w_I / w_Ref is stored as w_Ref <= (1/L) w_I; a left value at or below 0.001
        // states no lower bound rather than a division by almost nothing.
        m_model->SetBound(m_goalKey, m_refItem, v > 0.001 ? 1.0 / v : elicit::NoLowerBound,
                          m_itemIndex);
        LowerValue = v;
    } else if (!lower && v != UpperValue) {
        m_model->SetBound(m_goalKey, m_itemIndex, v, m_refItem);
        UpperValue = v;
    }
    TBar::StoreValue(v, lower);
}

// NaN differs from every value, itself included, so the next StoreValue on either side writes to
// the model whatever it is given.
void TSMARTBar::forgetStoredValues() {
    LowerValue = std::numeric_limits<double>::quiet_NaN();
    UpperValue = std::numeric_limits<double>::quiet_NaN();
}

void TSMARTBar::clearStatements() {
    StoreValue(0.0, true);
    StoreValue(999999.0, false);
}

// Takes its width from the teal band's left edge, so it must run after that band has been placed.
// The floor of 5 stands for value 0.
void TSMARTBar::syncMinimumBand() {
    const int w = std::max(m_bandLeft - ScaleLeft, 5);
    if (w != m_minimumWidth) {
        m_minimumWidth = w;
        update();
    }
}

void TSMARTBar::Reposition() {
    TBar::Reposition();
    syncMinimumBand();
}

void TSMARTBar::BandDragOver(Control sender, int X) {
    TBar::BandDragOver(sender, X > 5 ? X - 5 : 0);
    syncMinimumBand();
}

void TSMARTBar::TrackDragOver(Control sender, int X) {
    TBar::TrackDragOver(sender, X);
    syncMinimumBand();
}

void TSMARTBar::DragEnded() {
    TBar::DragEnded();
    syncMinimumBand();
}

void TSMARTBar::ResetRange() {
    // The band runs from value 0 to the scale's end: with a ScaleWidth of 340 it starts at
    // position 5 and is 335 wide.
    setBand(ScaleLeft + 5, ScaleWidth - 5);
    LowerEdgeActive = false;
    EdgeMoved();
    LowerEdgeActive = true;
    EdgeMoved();
    // Must be set before ApplyBandsToModel, which computes both edges from it. With a unit of 100
    // the left edge then states no lower bound and the right edge states (340 - 5) / 100 = 3.35.
    m_minimumWidth = 5;
    ApplyBandsToModel();
}

// Restates both bounds from the drawn lengths. With a minimum width of 55 and a band of 100, a
// unit of 100 gives 0.5 and 1.5, and a unit of 200 gives 0.25 and 0.75. LowerEdgeActive is set
// before each conversion and is left false at the end.
void TSMARTBar::ApplyBandsToModel() {
    LowerEdgeActive = true;
    double v = PixelToValue(m_minimumWidth);
    StoreValue(v, true);
    ShowValue(v, true);
    LowerEdgeActive = false;
    v = PixelToValue(m_minimumWidth + m_bandWidth);
    StoreValue(v, false);
    ShowValue(v, false);
}

TBar::Control TSMARTBar::hitTest(QPoint pos, int& localX) const {
    // The teal band is tested first, so it wins where it overlaps the lime one. localX counts from
    // the left end of whichever band was hit.
    if (bandRect().contains(pos)) {
        localX = pos.x() - m_bandLeft;
        return Control::Band;
    }
    const QRect minimum = minimumBandRect();
    if (minimum.contains(pos)) {
        localX = pos.x() - minimum.left();
        return Control::MinimumBand;
    }
    return TBar::hitTest(pos, localX);
}

// Position 0 in the forwarded call stands for the teal band's left end. For a lime band of 55
// pixels, presses from 46 on count; others on that band are ignored.
void TSMARTBar::mouseDownOn(Control c, int X) {
    if (c == Control::MinimumBand) {
        // The last 10 pixels of the lime band grab the teal band's left edge.
        if (X > m_minimumWidth - 10)
            TBar::mouseDownOn(Control::Band, 0);
        return;
    }
    TBar::mouseDownOn(c, X);
}

// The position within the lime band is handed on as a track position, so a drag continues when the
// pointer crosses that band.
void TSMARTBar::dragOverOn(Control c, int X) {
    if (c == Control::MinimumBand) {
        TrackDragOver(c, X);
        return;
    }
    TBar::dragOverOn(c, X);
}

void TSMARTBar::paintTicks(QPainter& p) {
    p.setPen(QPen(Qt::black, 2));
    const int y0 = -16;
    for (int i = 0; i <= 10; ++i) {
        const int x = RoundPixel((ScaleWidth - 5) * i / 10.0) + 35;
        p.drawLine(x, y0 + 19, x, y0 + 31);
    }
}

void TSMARTBar::paintBands(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(elicit::Lime);
    // Painted before the base class draws its bands, so the teal band stays on top where they
    // overlap.
    p.drawRect(minimumBandRect().adjusted(0, 0, -1, -1));
    TBar::paintBands(p);
}

void TSMARTBar::paintLabels(QPainter& p) {
    paintName(p);
}

void TSMARTBar::paint(QPainter& p, bool withControls) {
    TBar::paint(p, withControls);
    if (withControls)
        elicit::DrawRadio(p, m_refRadio->geometry(), m_refRadio->isChecked());
}
