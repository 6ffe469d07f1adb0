/*
 * Shows and edits the two limits on the weight ratio of two children, on a scale with ratio 1 at
 * its centre. The limits live in the model: LowerPixel and UpperPixel read them back as band
 * edges, and PixelToValue turns a scale position into a limit. A new limit goes through StoreValue
 * to storeEdge, which lets the form check all pairs and pulls the value back if they clash.
 * UpdateHatch shows the range that the model's implied bounds still leave open.
 */
#include "elicitation/tcompairbar.h"

#include "elicitation/barformat.h"
#include "elicitation/tconstraintform.h"
#include "model/ahphierarchy.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

using elicit::RoundPixel;

TCompairBar::TCompairBar(TConstraintForm* owner, AhpHierarchy* model, int I, int J,
                         const QString& nameI, const QString& nameJ, const std::string& goalKey,
                         bool first, int width)
    : TBar(owner, model, goalKey, first, width), m_itemI(I), m_itemJ(J) {
    // The scale constants and both values must be set before construct(), which places the band. A
    // width of 640 gives ScaleWidth 160, ScaleLeft 240 and ScaleRight 400.
    ScaleWidth = width - 480;
    ScaleLeft = RoundPixel(width / 2.0 - ScaleWidth / 2.0);
    ScaleRight = ScaleLeft + ScaleWidth;
    LowerValue = m_model->GetBound(m_goalKey, I, J);
    UpperValue = m_model->GetBound(m_goalKey, J, I);
    construct();
    UpdateHatch();

    // The row reads  w(I) < [l] w(J)  scale  w(J) < [u] w(I).
    const QFontMetrics less(elicit::EditFont(true));
    const int lessWidth = less.horizontalAdvance(QStringLiteral("<")) + 2;
    const int top = m_track.top();
    const int h = 17;
    // QRect::right() is the last pixel inside, so right() + 1 + 4 leaves a gap of four pixels. An
    // edit box has to be moved before the label after it reads its geometry.
    m_labels[0] = {QRect(4, top, 90, h), QStringLiteral("w(%1)").arg(nameI), true,
                   Qt::AlignRight | Qt::AlignVCenter};
    m_labels[1] = {QRect(m_labels[0].rect.right() + 1 + 4, top - 2, lessWidth, 18),
                   QStringLiteral("<"), true, Qt::AlignCenter};
    m_lowerEdit->move(m_labels[1].rect.right() + 1 + 4, m_lowerEdit->y());
    m_labels[2] = {QRect(m_lowerEdit->geometry().right() + 1 + 4, top, 90, h),
                   QStringLiteral("w(%1)").arg(nameJ), false, Qt::AlignLeft | Qt::AlignVCenter};
    m_labels[3] = {QRect(m_track.right() + 1 + 4, top, 90, h), QStringLiteral("w(%1)").arg(nameJ),
                   true, Qt::AlignRight | Qt::AlignVCenter};
    m_labels[4] = {QRect(m_labels[3].rect.right() + 1 + 4, top - 2, lessWidth, 18),
                   QStringLiteral("<"), true, Qt::AlignCenter};
    m_upperEdit->move(m_labels[4].rect.right() + 1 + 4, m_upperEdit->y());
    m_labels[5] = {QRect(m_upperEdit->geometry().right() + 1 + 4, top, 90, h),
                   QStringLiteral("w(%1)").arg(nameI), false, Qt::AlignLeft | Qt::AlignVCenter};
    m_lowerEdit->setToolTip(QStringLiteral("w(%1) < value * w(%2)").arg(nameI, nameJ));
    m_upperEdit->setToolTip(QStringLiteral("w(%1) < value * w(%2)").arg(nameJ, nameI));
}

double TCompairBar::RatioToPixel(double r) const {
    // Each step of 1 takes W/18, so the ends stand for the ratios 10 and 1/10. With W = 160, r = 3
    // gives 97.8 and r = 1/3 gives 62.2.
    const double W = ScaleWidth;
    return r >= 1.0 ? W / 2 + (r - 1.0) * W / 18 : W / 2 - (1.0 / r - 1.0) * W / 18;
}

int TCompairBar::leftPixelOf(double v, int beyondNinth) const {
    const double W = ScaleWidth;
    // v limits w_I / w_J from above, so w_J / w_I is at least 1 / v and a larger v moves the edge
    // left. With W = 160, v = 3 gives 62 and v = 1/3 gives 98.
    if (v > 9.0)
        return 0;
    if (v >= 1.0)
        return RoundPixel(W / 2 - (v - 1.0) * W / 18);
    if (v < 1.0 / 9.0)
        return beyondNinth;
    return RoundPixel(W / 2 + (1.0 / v - 1.0) * W / 18);
}

int TCompairBar::rightPixelOf(double v) const {
    const double W = ScaleWidth;
    // Above 9 counts as no limit: with W = 160, v = 9 gives 151 and anything larger jumps to 160.
    if (v > 9.0)
        return ScaleWidth;
    if (v >= 1.0)
        return RoundPixel(W / 2 + (v - 1.0) * W / 18);
    if (v < 1.0 / 9.0)
        return 0;
    return RoundPixel(W / 2 - (1.0 / v - 1.0) * W / 18);
}

int TCompairBar::LowerPixel() {
    return leftPixelOf(m_model->GetBound(m_goalKey, m_itemI, m_itemJ), ScaleWidth);
}

int TCompairBar::UpperPixel() {
    return rightPixelOf(m_model->GetBound(m_goalKey, m_itemJ, m_itemI));
}

double TCompairBar::PixelToValue(int P) {
    // Inverse of the two pixel functions; the lower edge counts leftwards, hence the change of
    // sign. With ScaleWidth 160, P = 98 gives x = 2.025, so 3.025 for the upper edge and 1 / 3.025
    // = 0.33 for the lower.
    double x = (P - ScaleWidth / 2.0) * 18.0 / ScaleWidth;
    if (LowerEdgeActive)
        x = -x;
    const double value = x >= 0 ? 1.0 + x : 1.0 / (1.0 - x);
    return value > 9.0 ? elicit::Unbounded : value;
}

void TCompairBar::ShowValue(double v, bool lower) {
    (lower ? m_lowerEdit : m_upperEdit)->setText(v > 9.0 ? QString() : elicit::FormatBarValue(v));
}

bool TCompairBar::IsAdmissible(double v, bool lower) {
    // A ratio bound is never negative; 0 is left to the model's guard.
    if (v < 0)
        return false;
    if (v == 0)
        return true;
    // w_J / w_I must still be able to reach 1 / v. With an implied bound of 2, v = 0.5 passes and
    // v = 0.4 fails, since 1 / 0.4 is 2.5.
    if (lower)
        return 1.0 / v <= m_model->GetImpliedBound(m_goalKey, m_itemJ, m_itemI);
    return 1.0 / v <= m_model->GetImpliedBound(m_goalKey, m_itemI, m_itemJ);
}

void TCompairBar::storeEdge(double v, bool lower) {
    double& stored = lower ? LowerValue : UpperValue;
    bool& stuck = lower ? LowerStuck : UpperStuck;
    const int a = lower ? m_itemI : m_itemJ;
    const int b = lower ? m_itemJ : m_itemI;
    bool corrected = false;
    // An inconsistent value is replaced by one just beyond the feasible range and stored
    // again. The correction ends when it no longer changes the value or after MaxPullBacks
    // rounds: statements that stay inconsistent whatever this edge says (a contradiction
    // elsewhere) would otherwise keep moving the edge by 0.001 forever.
    for (int round = 0; round <= MaxPullBacks && v != stored && std::isfinite(v); ++round) {
        // The check reads the model, so the value is written first and judged afterwards; the
        // check also places the hatches of the form's pair bars anew. An implied bound of 2 makes
        // the next try 2.001.
        m_model->SetBound(m_goalKey, a, v, b);
        stored = v;
        if (!m_owner || m_owner->AllStatementsConsistent())
            break;
        stuck = true;
        corrected = true;
        v = m_model->GetImpliedBound(m_goalKey, a, b) + 0.001;
    }
    if (corrected)
        Reposition();
}

void TCompairBar::StoreValue(double v, bool lower) {
    storeEdge(v, lower);
    TBar::StoreValue(lower ? LowerValue : UpperValue, lower);
}

bool TCompairBar::UpdateHatch() {
    const int a =
        leftPixelOf(m_model->GetImpliedBound(m_goalKey, m_itemI, m_itemJ), ScaleWidth - 3);
    const int b = rightPixelOf(m_model->GetImpliedBound(m_goalKey, m_itemJ, m_itemI));
    const int c = LowerPixel();
    const int d = UpperPixel();
    // At least three pixels wide, so a range narrowed to a point still shows. The cap of
    // ScaleWidth - 3 for a keeps that minimum inside the scale.
    const QRect hatch(ScaleLeft + a, bandTop(), b - a > 3 ? b - a : 3, 15);
    if (hatch != m_hatch) {
        m_hatch = hatch;
        update();
    }
    return (b - a >= 1 || b >= 9 || a <= 0) && d >= a && c <= b;
}

void TCompairBar::DragEnded() {
    UpperStuck = false;
    LowerStuck = false;
    // An edge dragged into an end zone snaps exactly to the end.
    const int lo = LowerPixel();
    const int hi = UpperPixel();
    // The positions come from the model, where a limit above 9 reads as the very end. The second
    // setBand starts from the left edge that the first may have moved.
    if (lo == 0)
        setBand(ScaleLeft, hi - lo);
    if (hi == ScaleWidth)
        setBand(m_bandLeft, hi - lo);
    TBar::DragEnded();
}

TBar::Control TCompairBar::hitTest(QPoint pos, int& localX) const {
    if (m_hatch.contains(pos)) {
        localX = pos.x() - m_hatch.left();
        return Control::Hatch;
    }
    return TBar::hitTest(pos, localX);
}

void TCompairBar::mouseDownOn(Control c, int X) {
    if (c == Control::Hatch) {
        // The hatch acts as the band beneath it; where the band is not beneath it, the
        // press falls through to the track.
        const int barX = m_hatch.left() + X;
        if (bandRect().contains(QPoint(barX, bandTop())))
            TBar::mouseDownOn(Control::Band, barX - m_bandLeft);
        else
            TBar::mouseDownOn(Control::Track, barX - m_track.left());
        return;
    }
    TBar::mouseDownOn(c, X);
}

void TCompairBar::dragOverOn(Control c, int X) {
    if (c == Control::Hatch) {
        BandDragOver(Control::Hatch, X + (m_hatch.left() - m_bandLeft));
        return;
    }
    TBar::dragOverOn(c, X);
}

void TCompairBar::paintTicks(QPainter& p) {
    const double W = ScaleWidth;
    const int y0 = m_first ? 0 : -16;
    p.setPen(QPen(Qt::black, 2));
    p.setFont(elicit::TickFont());
    auto tick = [&](int x, int k) {
        if (m_first)
            p.drawText(QRect(x - 8, y0, 16, 16), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(k));
        p.drawLine(x, y0 + 19, x, y0 + 31);
    };
    // x is the scale position plus 30, to match tickOrigin. With W = 160, 9 sits at scale position
    // 9 and 1 at 80, as in leftPixelOf. The second loop stops at 2 so that the centre is drawn
    // once.
    for (int k = 9; k >= 1; --k)
        tick(RoundPixel((10 - k) * W / 18) + 30, k);
    for (int k = 9; k >= 2; --k)
        tick(ScaleWidth + 30 - RoundPixel((10 - k) * W / 18), k);
}

void TCompairBar::paintBands(QPainter& p) {
    TBar::paintBands(p);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
    // drawRect with a one pixel pen reaches one pixel beyond the given width and height, hence the
    // smaller rectangle.
    p.drawRect(m_hatch.adjusted(0, 0, -1, -1));
}

void TCompairBar::paintLabels(QPainter& p) {
    p.setPen(Qt::black);
    for (const RowLabel& l : m_labels)
        elicit::DrawFittedText(p, l.rect, int(l.align), l.text, elicit::EditFont(l.bold));
}
