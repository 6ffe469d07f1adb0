/*
 * Builds an alternative's node and answers questions about its links to criteria. The constructor
 * sets size and colours, obtains a name, and only then joins the net. The net makes the
 * connections and this node holds its own list of parents.
 */
#include "editor/talternative.h"

#include "editor/editorglobals.h"
#include "editor/tgoal.h"
#include "editor/tlevel.h"
#include "editor/tnet.h"
#include "model/ahphierarchy.h"
#include "model/ahpobject.h"

TAlternative::TAlternative(TNet* owner, TLevel* column, int x, int y, const QString& name)
    : TGraf(owner, column, x, y) {
    SetNodeLeft(x - 40);
    resize(80, BoxHeight);
    m_client->resize(width() - 2, BoxHeight - 2);
    m_intervalBar->resize(width(), BoxHeight - 1);
    m_boxColor = YellowColor;
    m_kindName = QStringLiteral("Alternative");
    m_intervalBar->setBrushColor(YellowColor);

    // Leaves before the node takes a number or is registered, so named() stays false and the net
    // has no entry to undo.
    if (!TakeName(name, 'A'))
        return;
    owner->JoinAlternative(this);
    owner->alternativesChanged();
    createLinkItems(QString::number(owner->takeNodeNumber()));
    SetUpperValue(1);
    SetLowerValue(0);
    owner->registerAlternative(this);
    m_named = true;
    show();
}

// Positions start at 1; anything outside the list gives null.
TGoal* TAlternative::Parent(int k) const {
    if (k < 1 || k > m_parents.size())
        return nullptr;
    return m_parents.at(k - 1);
}

double TAlternative::GetIntervalEnd(bool lower) const {
    return lower ? 0.0 : 1.0;
}

void TAlternative::DisconnectAll() {
    m_net->DisconnectAlternative(this);
}

void TAlternative::RestoreColors() {
    setBoxColor(Qt::white);
    m_intervalBar->setBrushColor(YellowColor);
}
