// The model window's columns, scroll ranges and node dragging.
#include "editor/editorglobals.h"
#include "editor/talternative.h"
#include "editor/tgoal.h"
#include "editor/tlevel.h"
#include "editor/tnet.h"

#include <QLabel>
#include <QScrollBar>

// A point inside a column adds a node to it, a point near one without being inside is ignored, and
// a point on free ground opens a new column.
void TNet::PlaceCriterion(int x, int y, const QString& name) {
    for (TGoalLevel* level : m_goalLevels) {
        if (level->Contains(x)) {
            level->CreateGoal(y, name);
            ExtendVertically(y);
            return;
        }
    }
    for (TGoalLevel* level : m_goalLevels)
        if (level->Near(x))
            return;
    if (m_alternativeLevel && m_alternativeLevel->Near(x))
        return;
    ExtendHorizontally(x, true);
    ExtendVertically(y);
    // The horizontal extension may have shifted everything right; x follows.
    auto* level = new TGoalLevel(this, x);
    level->show();
    m_goalLevels.append(level);
    level->CreateGoal(y, name);
}

void TNet::PlaceAlternative(int x, int y, const QString& name) {
    if (m_alternativeLevel) {
        if (m_alternativeControls.size() >= MaxAlternatives) {
            showPlainMessage(this, QStringLiteral("Maximum number of alternatives is ") +
                                       QString::number(MaxAlternatives));
            return;
        }
        m_alternativeLevel->CreateAlternative(y, name);
        ExtendVertically(y);
        return;
    }
    for (TGoalLevel* level : m_goalLevels)
        if (level->Near(x))
            return;
    // A new alternatives column needs more than 40 pixels to the right edge and a point below the
    // 8-pixel top margin: at a client width of 600, x may be 559 at most.
    if (!(x < clientWidth() - 40 && y + vScrollPos() > 8))
        return;
    ExtendHorizontally(x, false);
    ExtendVertically(y);
    m_columnReleased = false;
    m_alternativeLevel = new TAlternativeLevel(this, x);
    m_alternativeLevel->show();
    m_alternativeLevel->CreateAlternative(y, name);
    // levelReleased sets the flag if the column is given up while CreateAlternative runs; the
    // pointer to it must not be kept then.
    if (m_columnReleased)
        m_alternativeLevel = nullptr;
}

void TNet::levelReleased(TLevel* level) {
    if (level->isAlternativeLevel()) {
        if (m_alternativeLevel == level) {
            m_columnReleased = true;
            m_alternativeLevel = nullptr;
            // With the column gone, JoinAlternative attaches nothing until a criterion is
            // connected to alternatives again.
            m_autoConnect = false;
        }
    } else {
        m_goalLevels.removeAll(static_cast<TGoalLevel*>(level));
        // Otherwise dragDrop could put a node into a column that is gone.
        if (m_dragTarget == level)
            m_dragTarget = nullptr;
    }
}

void TNet::ExtendHorizontally(int x, bool isCriterion) {
    if (isCriterion) {
        // The left extent is a content position, so the scroll position is added; dragDrop keeps
        // the same 45 pixels between the drop point and a column's left.
        const int left = x - 45 + hScrollPos();
        if (left < m_leftExtent)
            m_leftExtent = left;
    } else {
        m_rightExtent = x + 40;
    }
    // A left extent of -20 and a right extent of 400 need 550. If the range was 500 so far, d is
    // 50 and the extents become 30 and 450.
    const int needed = m_rightExtent - m_leftExtent + 130;
    if (needed <= m_hRange)
        return;
    m_hRange = needed;
    const int d = m_hRange - m_lastRange;
    m_leftExtent += d;
    m_rightExtent += d;
    // The bars get the new range before the position moves, since a QScrollBar clamps its value to
    // its range.
    updateScrollBars();
    // Everything moves right by d and the view follows by d: nothing moves on screen, and
    // the new room lies to the left.
    shiftChildren(d, 0);
    setHScrollPos(hScrollPos() + d);
    m_lastRange = m_hRange;
    update();
}

void TNet::ExtendVertically(int y) {
    // y is a window position: at y 300, scrolled down by 100, the bottom is 408. The extent only
    // grows here, so a node moved up again leaves the range as it is.
    const int bottom = y + 8 + vScrollPos();
    if (m_bottomExtent < bottom) {
        m_bottomExtent = bottom;
        m_vRange = m_bottomExtent;
        updateScrollBars();
    }
}

// The scroll bars and separate windows owned by the net must not scroll with the content. The cast
// relies on isWidgetType being tested before it.
bool TNet::isPlainChild(QObject* o) const {
    return o != m_hBar && o != m_vBar && o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow();
}

void TNet::shiftChildren(int dx, int dy) {
    for (QObject* o : children()) {
        if (!isPlainChild(o))
            continue;
        // A column keeps its own left edge, so it is moved sideways through SetColumnLeft, which
        // keeps that value in step; other widgets are simply moved.
        if (auto* level = qobject_cast<TLevel*>(o)) {
            level->SetColumnLeft(level->ColumnLeft() + dx);
            level->move(level->x(), level->y() + dy);
        } else {
            auto* w = static_cast<QWidget*>(o);
            w->move(w->x() + dx, w->y() + dy);
        }
    }
}

int TNet::clientWidth() const {
    // isVisibleTo tells whether the bar would show along with the window, so the width is right
    // even before the window itself is shown.
    return width() - (m_vBar && m_vBar->isVisibleTo(this) ? m_vBar->width() : 0);
}

int TNet::clientHeight() const {
    return height() - (m_hBar && m_hBar->isVisibleTo(this) ? m_hBar->height() : 0);
}

int TNet::hScrollPos() const {
    return m_hPos;
}

int TNet::vScrollPos() const {
    return m_vPos;
}

void TNet::updateScrollBars() {
    if (!m_hBar)
        return;
    // Two passes: one bar taking room can make the other one necessary.
    for (int pass = 0; pass < 2; ++pass) {
        const bool h = m_hRange > clientWidth();
        const bool v = m_vRange > clientHeight();
        m_hBar->setVisible(h);
        m_vBar->setVisible(v);
    }
    const int sb = m_hBar->sizeHint().height();
    const int vb = m_vBar->sizeHint().width();
    const bool v = m_vBar->isVisibleTo(this);
    const bool h = m_hBar->isVisibleTo(this);
    m_hBar->setGeometry(0, height() - sb, width() - (v ? vb : 0), sb);
    m_vBar->setGeometry(width() - vb, 0, vb, height() - (h ? sb : 0));
    // A new range can change a bar's value and emit valueChanged; with signals blocked, the
    // positions are settled by the two calls at the end.
    m_hBar->blockSignals(true);
    m_vBar->blockSignals(true);
    m_hBar->setRange(0, qMax(0, m_hRange - clientWidth()));
    m_hBar->setPageStep(clientWidth());
    m_vBar->setRange(0, qMax(0, m_vRange - clientHeight()));
    m_vBar->setPageStep(clientHeight());
    m_hBar->blockSignals(false);
    m_vBar->blockSignals(false);
    // The columns share this window as siblings of the bars, so the bars are raised to stay above
    // them.
    m_hBar->raise();
    m_vBar->raise();
    // Clamps the positions again, as the window may have grown: with a range of 1000, a position
    // of 600 drops to 300 once the client width is 700.
    setHScrollPos(m_hPos);
    setVScrollPos(m_vPos);
}

void TNet::setHScrollPos(int pos) {
    pos = qBound(0, pos, qMax(0, m_hRange - clientWidth()));
    if (pos == m_hPos)
        return;
    // The content moves against the scroll position: going from 0 to 30 shifts the children by
    // -30.
    const int d = m_hPos - pos;
    m_hPos = pos;
    shiftChildren(d, 0);
    if (m_hBar) {
        m_hBar->blockSignals(true);
        m_hBar->setValue(pos);
        m_hBar->blockSignals(false);
    }
    // Columns follow their controls at once, not only at the next paint: a click may come
    // before the window was painted again.
    m_lastScrollPos = m_hPos;
    update();
}

void TNet::setVScrollPos(int pos) {
    pos = qBound(0, pos, qMax(0, m_vRange - clientHeight()));
    if (pos == m_vPos)
        return;
    const int d = m_vPos - pos;
    m_vPos = pos;
    shiftChildren(0, d);
    if (m_vBar) {
        m_vBar->blockSignals(true);
        m_vBar->setValue(pos);
        m_vBar->blockSignals(false);
    }
    update();
}

TGraf* TNet::nodeAt(QPoint pos, QWidget** part) const {
    // childAt gives the innermost widget, which part reports even when no node encloses it; the
    // walk upwards then looks for the node.
    QWidget* w = childAt(pos);
    if (part)
        *part = w;
    while (w && w != this) {
        if (auto* g = qobject_cast<TGraf*>(w))
            return g;
        w = w->parentWidget();
    }
    return nullptr;
}

void TNet::beginDrag(QWidget* source) {
    m_dragSource = source;
    m_dragTarget = nullptr;
    setCursor(Qt::DragMoveCursor);
}

void TNet::cancelDrag() {
    m_dragSource = nullptr;
    m_dragTarget = nullptr;
    unsetCursor();
}

// Where a drop at pos would land, without changing anything but DragTarget.
bool TNet::dragOver(QPoint pos) {
    if (!m_dragSource)
        return false;
    bool accept = false;
    QWidget* part = nullptr;
    TGraf* node = nodeAt(pos, &part);
    auto* sourceNode = qobject_cast<TGraf*>(m_dragSource);
    if (node || qobject_cast<TSafeArea*>(part)) {
        // Over a node or a node's band: only the dragged node's own parts accept it.
        accept = sourceNode && (node == sourceNode || part == sourceNode->SafeArea());
    } else if (part && part != m_nameLabel && part != m_dragSource && isPlainChild(part) &&
               !qobject_cast<TLevel*>(part)) {
        accept = false;
    } else if (auto* g = qobject_cast<TGoal*>(m_dragSource)) {
        TGoalLevel* own = static_cast<TGoalLevel*>(g->Level());
        m_dragTarget = nullptr;
        for (TGoalLevel* level : m_goalLevels) {
            if (level->Contains(pos.x())) {
                m_dragTarget = level;
                accept = true;
                break;
            }
        }
        // Free ground must keep its distance from the columns, except from the criterion's own
        // when it is the only node there, as that column moves along.
        if (!accept) {
            accept = true;
            for (TGoalLevel* level : m_goalLevels)
                if (level->Near(pos.x()) && (level != own || level->NodeCount() > 1))
                    accept = false;
            if (m_alternativeLevel && m_alternativeLevel->Near(pos.x()))
                accept = false;
            // The target tells dragDrop what to do: the own column means move it along, null means
            // open a new one.
            if (accept)
                m_dragTarget = own->NodeCount() == 1 ? own : nullptr;
        }
    } else if (auto* a = qobject_cast<TAlternative*>(m_dragSource)) {
        // The top margin of the content is 8 pixels, as for a first alternative.
        accept = a->Level()->Contains(pos.x()) && pos.y() + vScrollPos() > 8;
    } else if (m_dragSource == m_nameLabel) {
        accept = true;
    }
    setCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    return accept;
}

void TNet::dragDrop(QPoint pos) {
    if (!m_dragSource)
        return;
    // Asked again for the drop point, because the last move may have been elsewhere; this also
    // sets the target read below, before cancelDrag clears it.
    const bool accepted = dragOver(pos);
    QWidget* source = m_dragSource;
    TGoalLevel* target = m_dragTarget;
    cancelDrag();
    if (!accepted)
        return;
    QWidget* part = nullptr;
    TGraf* node = nodeAt(pos, &part);
    if (node || qobject_cast<TSafeArea*>(part)) {
        // On its own parts the node moves only vertically, its centre to the drop point.
        auto* g = static_cast<TGraf*>(source);
        g->SetNodeTop(pos.y() - 8);
        ExtendVertically(pos.y());
    } else if (auto* g = qobject_cast<TGoal*>(source)) {
        g->SetNodeTop(pos.y() - 8);
        ExtendVertically(pos.y());
        TLevel* own = g->Level();
        if (!target) {
            target = new TGoalLevel(this, pos.x());
            target->show();
            m_goalLevels.append(target);
        } else if (target == own && own->NodeCount() == 1) {
            // A lone criterion takes its column with it.
            target->SetColumnLeft(pos.x() - 45);
        }
        ExtendHorizontally(pos.x(), true);
        // Read only now, since ExtendHorizontally may have shifted the columns.
        g->SetNodeLeft(target->ColumnLeft());
        // The new reference is taken before the old one is given up: for a lone criterion both are
        // on the same column, which would otherwise lose its last user in between.
        target->AddRef();
        g->setLevel(target);
        own->Release();
    } else if (auto* a = qobject_cast<TAlternative*>(source)) {
        a->SetNodeTop(pos.y() - 8);
        ExtendVertically(pos.y());
    } else if (source == m_nameLabel) {
        m_nameLabel->move(pos.x(), pos.y());
    }
    m_modified = true;
    update();
}
