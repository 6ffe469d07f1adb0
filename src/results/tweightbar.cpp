/*
 * Turns one weight interval into pixel rectangles and label texts for a vertical bar, with 1 at
 * the top of the scale and 0 at the bottom. The subclasses differ only in which model bound
 * GetBarEnd reads, and return 0 without a model. That result reaches the drawing methods only once
 * a caller hands it to SetInterval.
 */
#include "results/tweightbar.h"

#include "model/ahphierarchy.h"

#include <cmath>
#include <utility>

namespace {
// Pixel positions from reals: nearest integer, halves to the even neighbour.
int roundPixel(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

TWeightBar::TWeightBar(AhpHierarchy* model, int index, QString name, int left, bool lowName,
                       QColor colour)
    : m_model(model), m_index(index), m_name(std::move(name)), m_left(left), m_lowName(lowName),
      m_colour(colour) {}

double TWeightBar::GetBarEnd(const std::string&, bool) const {
    return 0.0;
}

double TGlobalWeightBar::GetBarEnd(const std::string& goal, bool lower) const {
    return m_model ? m_model->GetWeightBound(goal, Index(), lower) : 0.0;
}

double TLocalWeightBar::GetBarEnd(const std::string& goal, bool lower) const {
    return m_model ? m_model->GetClosureWeightBound(goal, Index(), lower) : 0.0;
}

void TWeightBar::SetInterval(double lower, double upper) {
    m_lower = lower;
    m_upper = upper;
}

QRect TWeightBar::BarRect() const {
    return {m_left, 0, Width, Height};
}

QRect TWeightBar::ShapeRect() const {
    // The interval [0.25, 0.75] gives top 22 + 71 - 53 = 40 and height 36 + 1 = 37; the added
    // pixel keeps a zero-width interval visible.
    const int top = ScaleTop + ScaleHeight - roundPixel(m_upper * ScaleHeight);
    const int height = roundPixel((m_upper - m_lower) * ScaleHeight) + 1;
    const int left = m_left + roundPixel(Width / 2.0 - ShapeWidth / 2.0);
    return {left, top, ShapeWidth, height};
}

QRect TWeightBar::NameLabelRect() const {
    const int top = ScaleTop + ScaleHeight + (m_lowName ? 30 : 18);
    // The label is wider than the bar, so it starts left of it: 16 - 27.5 = -11.5 rounds to -12.
    const int left = roundPixel(Width / 2.0 - NameWidth / 2.0) + m_left;
    return {left, top, NameWidth, 14};
}

QPoint TWeightBar::UpperLabelPos() const {
    return {m_left + 4, 0};
}

QPoint TWeightBar::LowerLabelPos() const {
    return {m_left + 4, ScaleTop + ScaleHeight + 2};
}

QString TWeightBar::UpperText() const {
    return QString::number(m_upper, 'f', 2);
}

QString TWeightBar::LowerText() const {
    return QString::number(m_lower, 'f', 2);
}
