/*
 * Draws and edits a value interval within 0 to 1 by mapping it linearly to pixels along a scale.
 * The drawn lengths are read from the model on every call, while the admissibility test compares
 * with the text in the opposite edit box. A new value goes to the bar's own field, then to the
 * model, then to the base class.
 */
#include "elicitation/tvaluebar.h"

#include "elicitation/barformat.h"
#include "model/ahphierarchy.h"

#include <QLineEdit>
#include <QPainter>

using elicit::RoundPixel;

void TVSBar::paintName(QPainter& p) {
    p.setPen(Qt::black);
    elicit::DrawFittedText(p, QRect(4, m_track.top() - 1, 100, 18),
                           Qt::AlignLeft | Qt::AlignVCenter, m_childName, elicit::NameFont());
}

TValueBar::TValueBar(TConstraintForm* owner, AhpHierarchy* model, int index,
                     const QString& childName, const std::string& goalKey, bool first, int width)
    : TVSBar(owner, model, index, childName, goalKey, first, width) {
    // A width of 800 gives a scale of 500 pixels from 190 to 690; the left end stays at 190 for
    // other widths too.
    ScaleWidth = width - 300;
    ScaleLeft = RoundPixel(width / 2.0 - ScaleWidth / 2.0 + 40);
    ScaleRight = ScaleLeft + ScaleWidth;
    construct();
    LowerValue = m_model->GetValueBound(m_goalKey, index, true);
    UpperValue = m_model->GetValueBound(m_goalKey, index, false);
    m_bandColor = elicit::Teal;
}

int TValueBar::LowerPixel() {
    return RoundPixel(m_model->GetValueBound(m_goalKey, m_itemIndex, true) * ScaleWidth);
}

int TValueBar::UpperPixel() {
    return RoundPixel(m_model->GetValueBound(m_goalKey, m_itemIndex, false) * ScaleWidth);
}

// P counts from the scale's left end, as in LowerPixel: on a 500-pixel scale, 250 gives 0.5.
double TValueBar::PixelToValue(int P) {
    return double(P) / ScaleWidth;
}

void TValueBar::ShowValue(double v, bool lower) {
    (lower ? m_lowerEdit : m_upperEdit)->setText(v > 9.0 ? QString() : elicit::FormatBarValue(v));
}

// The small margin lets both ends meet: with 0.5 in the upper box, a lower end of 0.5 passes and
// 0.50002 fails.
bool TValueBar::IsAdmissible(double v, bool lower) {
    if (v > 1.0 || v < 0.0)
        return false;
    // The other end as its box shows it now; a text that is no number is reported as such.
    if (lower)
        return v < elicit::StrToFloat(m_upperEdit->text()) + 0.00001;
    return v > elicit::StrToFloat(m_lowerEdit->text()) - 0.00001;
}

void TValueBar::StoreValue(double v, bool lower) {
    (lower ? LowerValue : UpperValue) = v;
    m_model->SetValueBound(m_goalKey, m_itemIndex, lower, v);
    TBar::StoreValue(v, lower);
}

void TValueBar::paintTicks(QPainter& p) {
    // Only the first bar has numbers above its ticks; the others shift up by 16, so their ticks
    // run from y 3 to 15.
    const int y0 = m_first ? 0 : -16;
    p.setPen(QPen(Qt::black, 2));
    p.setFont(elicit::EditFont());
    for (int i = 0; i <= 10; ++i) {
        const int x = RoundPixel(i * ScaleWidth / 10.0) + 30;
        if (m_first)
            p.drawText(QRect(x - 12, y0, 24, 16), Qt::AlignHCenter | Qt::AlignTop,
                       elicit::FormatBarValue(i / 10.0));
        p.drawLine(x, y0 + 19, x, y0 + 31);
    }
}

void TValueBar::paintLabels(QPainter& p) {
    paintName(p);
}
