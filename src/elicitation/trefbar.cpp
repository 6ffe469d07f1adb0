/*
 * Turns the length of one draggable band into the unit in which the other SMART/SWING bars measure
 * their ratios. A moved edge first updates the window's reference length and then has the window
 * make the other bars restate their values. The conversion back from reference length to band
 * width uses the same offset of 5 pixels, so the two must be changed together. The drag handlers
 * let the base class move the band and then restore its minimum width.
 */
#include "elicitation/trefbar.h"

#include "elicitation/barformat.h"
#include "elicitation/tconstraintform.h"

#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

using elicit::RoundPixel;

TRefBar::TRefBar(TConstraintForm* owner, AhpHierarchy* model, int index, const QString& childName,
                 const std::string& goalKey, bool first, int width)
    : TVSBar(owner, model, index, childName, goalKey, first, width) {
    const int w = owner ? owner->SavedWidth() : width;
    ScaleWidth = w - 300;
    // The window width cancels out: half of w minus half of w - 300 is 150, so ScaleLeft is 190
    // for every w. A width of 640 gives a ScaleWidth of 340 and a ScaleRight of 530.
    ScaleLeft = RoundPixel(w / 2.0 - ScaleWidth / 2.0 + 40);
    ScaleRight = ScaleLeft + ScaleWidth;
    construct();
    m_bandColor = elicit::Fuchsia;
    LowerEdgeActive = false;
    m_refRadio = new QRadioButton(this);
    // Without auto-exclusion a click would uncheck the button, which the handler below undoes.
    m_refRadio->setAutoExclusive(false);
    m_refRadio->setChecked(true);
    m_refRadio->setGeometry(m_track.left() - 25, 10, 20, 15);
    m_refRadio->setToolTip(QStringLiteral("%1 is the reference").arg(childName));
    // The reference child is chosen on the other bars; this one stays checked.
    connect(m_refRadio, &QRadioButton::clicked, m_refRadio,
            [r = m_refRadio] { r->setChecked(true); });
    // The boxes are hidden but still needed: paintLabels takes its text position from them.
    m_lowerEdit->hide();
    m_upperEdit->hide();
}

int TRefBar::UpperPixel() {
    const int length = m_owner ? m_owner->ReferenceLength() : 0;
    return length > 0 ? length + 5 : 5;
}

void TRefBar::mouseDownOn(Control c, int X) {
    // Only the right edge moves; the left edge stays at the scale start.
    if (c == Control::Band) {
        // The second condition keeps the left half of a narrow band from acting as the right edge.
        // A width of 105 is grabbed from 96 on, a width of 12 only from 7 on.
        if (X > m_bandWidth - 10 && X > m_bandWidth / 2.0) {
            LowerEdgeActive = false;
            beginDrag();
        }
    } else if (c == Control::Track) {
        // R is the band's right end in track coordinates, so the edge can also be grabbed up to 9
        // pixels outside the band.
        const int R = m_bandLeft - m_track.left() + m_bandWidth;
        if (R < X && X < R + 10) {
            LowerEdgeActive = false;
            beginDrag();
        }
    }
}

void TRefBar::keepMinimumWidth() {
    if (m_bandWidth < 5)
        setBand(m_bandLeft, 5);
}

void TRefBar::BandDragOver(Control sender, int X) {
    TBar::BandDragOver(sender, X > 5 ? X - 5 : 0);
    keepMinimumWidth();
}

void TRefBar::TrackDragOver(Control sender, int X) {
    TBar::TrackDragOver(sender, X);
    keepMinimumWidth();
}

void TRefBar::DragEnded() {
    TBar::DragEnded();
    keepMinimumWidth();
}

void TRefBar::EdgeMoved() {
    if (!m_owner)
        return;
    // A band of 105 pixels gives a unit of 100. The floor of 1 matters because the other bars
    // treat 0 as having no unit. The length must be set before StoreValue, which makes them read
    // it.
    m_owner->setReferenceLength(m_bandWidth > 5 ? m_bandWidth - 5 : 1);
    StoreValue(0, true);
}

void TRefBar::StoreValue(double, bool) {
    // The reference states nothing itself: every other bar restates what its drawn lengths
    // mean in the new unit.
    if (m_owner)
        m_owner->ApplyAllBandsToModel();
}

void TRefBar::ResetRange() {
    setBand(ScaleLeft, UpperPixel());
}

void TRefBar::paintTicks(QPainter& p) {
    p.setPen(QPen(Qt::black, 2));
    const int y0 = -16;
    for (int i = 0; i <= 10; ++i) {
        const int x = RoundPixel((ScaleWidth - 5) * i / 10.0) + 35;
        p.drawLine(x, y0 + 19, x, y0 + 31);
    }
}

void TRefBar::paintLabels(QPainter& p) {
    paintName(p);
    // "1.0" where the other bars have their boxes.
    p.setFont(elicit::EditFont());
    p.setPen(Qt::black);
    p.drawText(QRect(m_upperEdit->x(), m_lowerEdit->y() + 2, 40, 15),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1.0"));
}

void TRefBar::paint(QPainter& p, bool withControls) {
    TBar::paint(p, withControls);
    if (withControls)
        elicit::DrawRadio(p, m_refRadio->geometry(), true);
}
