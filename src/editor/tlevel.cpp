/*
 * Keeps the columns of the model window and creates nodes in them. A column counts its nodes:
 * creation adds a reference first, and a node that fails its naming gives it back, which can end a
 * column that was just opened.
 */
#include "editor/tlevel.h"

#include "editor/talternative.h"
#include "editor/tgoal.h"
#include "editor/tnet.h"

#include <cmath>

namespace {
// Rounds halves to even by default, but the widths used here, 90 and 80, halve exactly to 45 and
// 40.
int halfWidth(int w) {
    return int(std::nearbyint(w / 2.0));
}
} // namespace

TLevel::TLevel(TNet* owner, int columnWidth)
    : QWidget(owner), m_net(owner), m_columnWidth(columnWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

bool TLevel::Near(int x) const {
    // A 90 wide column starting at 100 is near for x from 55 to 235.
    return m_columnLeft - halfWidth(m_columnWidth) <= x &&
           x <= m_columnRight + halfWidth(m_columnWidth);
}

bool TLevel::Contains(int x) const {
    return m_columnLeft <= x && x <= m_columnRight;
}

void TLevel::SetColumnLeft(int left) {
    m_columnLeft = left;
    m_columnRight = left + m_columnWidth;
    move(left, y());
}

void TLevel::AddRef() {
    ++m_nodeCount;
}

void TLevel::Release() {
    --m_nodeCount;
    if (m_nodeCount <= 0) {
        // The window is told first, while the column is still intact.
        m_net->levelReleased(this);
        hide();
        deleteLater();
    }
}

TGoalLevel::TGoalLevel(TNet* owner, int x) : TLevel(owner, 90) {
    SetColumnLeft(x - 45);
}

TGoal* TGoalLevel::CreateGoal(int y, const QString& name) {
    // Counted before construction, because a failed naming already calls Release inside the
    // constructor.
    AddRef();
    auto* g = new TGoal(m_net, this, ColumnLeft() + halfWidth(ColumnWidth()), y, name);
    if (!g->named()) {
        // The node released its column already; it owns nothing the window knows of.
        g->deleteLater();
        return nullptr;
    }
    return g;
}

TAlternativeLevel::TAlternativeLevel(TNet* owner, int x) : TLevel(owner, 80) {
    SetColumnLeft(x - 40);
}

TAlternative* TAlternativeLevel::CreateAlternative(int y, const QString& name) {
    AddRef();
    auto* a = new TAlternative(m_net, this, ColumnLeft() + 40, y, name);
    if (!a->named()) {
        a->deleteLater();
        return nullptr;
    }
    return a;
}
