/*
 * Shows one interval on a scale and lets both its ends be changed with the mouse or by typing. A
 * press chooses the edge, moves change the band in pixels, and EdgeMoved turns the edge's pixel
 * into a value, which it shows and stores. Typed text goes the other way: StoreValue comes first
 * and Reposition rebuilds the band from the values. LowerEdgeActive names the edge being worked
 * on, so it must be set before EdgeMoved. construct() has to run after the constructor, because it
 * lays out the track, the band and the edit boxes.
 */
#include "elicitation/tbar.h"

#include "elicitation/barformat.h"
#include "elicitation/tconstraintform.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TBar::TBar(TConstraintForm* owner, AhpHierarchy* model, const std::string& goalKey, bool first,
           int width)
    : QWidget(owner ? owner->content() : nullptr), m_owner(owner), m_model(model),
      m_goalKey(goalKey), m_first(first) {
    setAutoFillBackground(false);
    resize(width, first ? 47 : 30);
    m_lowerEdit = new QLineEdit(this);
    m_upperEdit = new QLineEdit(this);
    for (QLineEdit* e : {m_lowerEdit, m_upperEdit}) {
        e->setMaxLength(5);
        e->setFont(elicit::EditFont());
        e->setFrame(true);
        e->setTextMargins(0, 0, 0, 0);
        e->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; border: 1px solid gray; }"));
        e->installEventFilter(this);
    }
}

TBar::~TBar() {
    // The edit boxes are children and outlive this body: the QWidget destructor deletes them when
    // TBar's own part is already gone, so they must stop reporting to it first.
    m_lowerEdit->removeEventFilter(this);
    m_upperEdit->removeEventFilter(this);
}

void TBar::construct() {
    // The track frames the scale: track x = 1 is scale position 0, x = width - 1 is
    // position ScaleWidth.
    m_track = QRect(ScaleLeft - 1, height() - 20, ScaleWidth + 2, 17);
    // The band is placed first, because the edge positions turned into texts below come from it.
    Reposition();
    m_lowerEdit->setGeometry(m_track.left() - 35, m_track.top() - 2, 33, 17);
    // right() is the last pixel inside the track, so the added 1 gives the first pixel beyond it
    // and the 2 is the gap.
    m_upperEdit->setGeometry(m_track.right() + 1 + 2, m_track.top() - 2, 33, 17);
    LowerEdgeActive = true;
    ShowValue(PixelToValue(leftPosition()), true);
    LowerEdgeActive = false;
    ShowValue(PixelToValue(rightPosition()), false);
}

void TBar::setBand(int left, int width) {
    if (left == m_bandLeft && width == m_bandWidth)
        return;
    m_bandLeft = left;
    m_bandWidth = width;
    update();
}

// --- grabbing and dragging -------------------------------------------------------------

TBar::Control TBar::hitTest(QPoint pos, int& localX) const {
    // The band lies on the track, so it is tested first; localX counts from the left of the part
    // that was hit.
    const QRect band = bandRect();
    if (band.contains(pos)) {
        localX = pos.x() - band.left();
        return Control::Band;
    }
    if (m_track.contains(pos)) {
        localX = pos.x() - m_track.left();
        return Control::Track;
    }
    localX = 0;
    return Control::None;
}

void TBar::mouseDownOn(Control c, int X) {
    // A band 12 pixels wide gives X 0 to 5 to the lower edge and 7 to 11 to the upper one; X 6
    // grabs nothing.
    if (c == Control::Band) {
        // Grab zones: up to 10 pixels inside each end, at most half the band.
        if (X < 10 && X < m_bandWidth / 2.0) {
            LowerEdgeActive = true;
            beginDrag();
        } else if (X > m_bandWidth - 10 && X > m_bandWidth / 2.0) {
            LowerEdgeActive = false;
            beginDrag();
        }
    } else if (c == Control::Track) {
        // 10 pixels outside each end of the band.
        const int L = m_bandLeft - m_track.left();
        const int R = L + m_bandWidth;
        // Both limits are exclusive: with L at 50 and R at 70, X 41 to 49 grabs the lower edge and
        // 71 to 79 the upper one.
        if (L - 10 < X && X < L) {
            LowerEdgeActive = true;
            beginDrag();
        } else if (R < X && X < R + 10) {
            LowerEdgeActive = false;
            beginDrag();
        }
    }
}

void TBar::dragOverOn(Control c, int X) {
    if (c == Control::Band)
        BandDragOver(c, X);
    else if (c == Control::Track)
        TrackDragOver(c, X);
}

void TBar::BandDragOver(Control, int X) {
    // Over the band the moving edge stays at least one pixel away from the other edge.
    if (LowerEdgeActive) {
        if (LowerStuck)
            return;
        X = std::min(X, m_bandWidth - 1);
        // Moving the left by X and narrowing by X keeps the right edge in place: left 100, width
        // 40 and X 5 give 105 and 35.
        setBand(m_bandLeft + X, m_bandWidth - X);
        EdgeMoved();
    } else {
        if (UpperStuck)
            return;
        setBand(m_bandLeft, std::max(X, 1));
        EdgeMoved();
    }
}

// Each edge has three cases: on the track on its own side of the other edge it follows the
// pointer, beyond the end of the scale it stops at that end, and past the other edge the band
// shrinks to one pixel unless the moving edge is stuck.
void TBar::TrackDragOver(Control, int X) {
    const int L = m_bandLeft - m_track.left();
    const int R = L + m_bandWidth;
    const int TW = m_track.width();
    if (LowerEdgeActive) {
        if (X >= 1 && X < R) {
            setBand(m_track.left() + X, R - X);
            // Coming back to a valid place on the track frees a stuck edge, which BandDragOver
            // leaves alone.
            LowerStuck = false;
            EdgeMoved();
        } else if (X < 1) {
            const int right = m_bandLeft + m_bandWidth;
            setBand(ScaleLeft, right - ScaleLeft);
            EdgeMoved();
        } else if (!LowerStuck) {
            // Past the right edge: the band collapses onto it.
            const int right = m_bandLeft + m_bandWidth;
            setBand(right - 1, 1);
            EdgeMoved();
        }
    } else {
        if (X > L && X <= TW - 1) {
            setBand(m_bandLeft, m_track.left() + X - m_bandLeft);
            UpperStuck = false;
            EdgeMoved();
        } else if (X > TW - 1) {
            setBand(m_bandLeft, ScaleRight - m_bandLeft);
            EdgeMoved();
        } else if (!UpperStuck) {
            setBand(m_bandLeft, 1);
            EdgeMoved();
        }
    }
}

void TBar::DragEnded() {
    if (m_owner)
        m_owner->BarDragEnded(this);
}

void TBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    int x = 0;
    const Control c = hitTest(e->position().toPoint(), x);
    if (c != Control::None)
        mouseDownOn(c, x);
}

void TBar::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragging)
        return;
    const QPoint pos = e->position().toPoint();
    int x = 0;
    Control c = hitTest(pos, x);
    if (c == Control::None) {
        // Off the bar's parts (tick image, edit boxes, another row, outside the window) the
        // pointer counts as over the track line, so a fast drag past an end still reaches
        // that end and a drag across other rows never changes their statements.
        c = Control::Track;
        x = pos.x() - m_track.left();
    }
    dragOverOn(c, x);
}

void TBar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_dragging)
        return;
    // Cleared before the owner is told, so a mouse move handled while it reacts no longer drags
    // the edge.
    m_dragging = false;
    DragEnded();
}

// --- values ----------------------------------------------------------------------------

void TBar::EdgeMoved() {
    // Values are compared, not pixels, so mouse moves that leave the value the same store nothing.
    const int P = LowerEdgeActive ? leftPosition() : rightPosition();
    const double V = PixelToValue(P);
    if ((LowerEdgeActive && V != LowerValue) || (!LowerEdgeActive && V != UpperValue)) {
        ShowValue(V, LowerEdgeActive);
        StoreValue(V, LowerEdgeActive);
    }
}

void TBar::Reposition() {
    const int lo = LowerPixel();
    const int hi = UpperPixel();
    // The band is at least 2 pixels wide, so equal bounds, say both at pixel 40, can still be
    // seen.
    setBand(ScaleLeft + lo, hi - lo > 2 ? hi - lo : 2);
}

void TBar::ResetRange() {
    // EdgeMoved handles one edge per call, so the full band is set first and then each edge is
    // reported in turn.
    setBand(ScaleLeft, ScaleWidth);
    LowerEdgeActive = false;
    EdgeMoved();
    LowerEdgeActive = true;
    EdgeMoved();
}

void TBar::StoreValue(double, bool) {
    if (m_owner)
        m_owner->RefreshResults();
}

void TBar::ApplyEditText(bool Lower) {
    QLineEdit* edit = Lower ? m_lowerEdit : m_upperEdit;
    if (edit->text().isEmpty())
        return;
    try {
        const double V = elicit::StrToFloat(edit->text());
        if (IsAdmissible(V, Lower)) {
            // Stored first, because Reposition computes the band from the stored values. A refused
            // or unreadable entry changes neither, and its text stays until the box is left.
            StoreValue(V, Lower);
            Reposition();
        } else {
            elicit::ShowMessage(this, QString::fromLatin1(elicit::ConflictingRatiosText));
        }
    } catch (const elicit::TConversionError& error) {
        elicit::ShowMessage(this, error.message);
    }
}

void TBar::EditExit(bool Lower) {
    LowerEdgeActive = Lower;
    // Text that was not confirmed with Enter is replaced here by the value the band stands for.
    ShowValue(PixelToValue(Lower ? leftPosition() : rightPosition()), Lower);
}

bool TBar::eventFilter(QObject* o, QEvent* e) {
    const bool lower = o == m_lowerEdit;
    if (o != m_lowerEdit && o != m_upperEdit)
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ApplyEditText(lower);
            // Returning true keeps Enter from going on to the edit box.
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // A message box or another window taking the focus is no exit from the box.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EditExit(lower);
    }
    return QWidget::eventFilter(o, e);
}

// --- drawing ---------------------------------------------------------------------------

void TBar::paintEditBox(QPainter& p, const QLineEdit* e) const {
    if (!e->isVisibleTo(const_cast<TBar*>(this)))
        return;
    const QRect r = e->geometry();
    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(Qt::white);
    // drawRect with a 1-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.setFont(elicit::EditFont());
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, e->text());
}

void TBar::paint(QPainter& p, bool withControls) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Ticks and numbers, clipped to the tick image.
    p.save();
    p.setClipRect(QRect(tickOrigin(), QSize(ScaleWidth + 60, tickHeight())));
    p.translate(tickOrigin());
    paintTicks(p);
    // Ends the clip and the shift, since the track is drawn in the bar's own coordinates.
    p.restore();
    // Track: a sunken frame along the scale.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(m_track.topLeft(), m_track.topRight());
    p.drawLine(m_track.topLeft(), m_track.bottomLeft());
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(m_track.bottomLeft(), m_track.bottomRight());
    p.drawLine(m_track.topRight(), m_track.bottomRight());
    paintBands(p);
    paintLabels(p);
    if (withControls) {
        paintEditBox(p, m_lowerEdit);
        paintEditBox(p, m_upperEdit);
    }
    p.restore();
}

void TBar::paintBands(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_bandColor);
    p.drawRect(bandRect().adjusted(0, 0, -1, -1));
}

void TBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // On screen the edit boxes are child widgets that draw themselves, so they are not painted a
    // second time here.
    paint(p, false);
}
