// An alternative node of the model window.
#pragma once

#include "editor/tgraf.h"

#include <QList>

class TGoal;

class TAlternative : public TGraf {
    Q_OBJECT
public:
    // x, y: centre in client coordinates; name: a key read from a file, or empty to
    // ask the user. Check named() afterwards: an unnamed node must be discarded.
    TAlternative(TNet* owner, TLevel* column, int x, int y, const QString& name);

    bool named() const { return m_named; }
    // The criteria the alternative is connected to, in connection order.
    const QList<TGoal*>& Parents() const { return m_parents; }
    int ParentCount() const { return int(m_parents.size()); }
    TGoal* Parent(int k) const;
    void appendParent(TGoal* g) { m_parents.append(g); }
    void removeParent(TGoal* g) { m_parents.removeAll(g); }
    void clearParents() { m_parents.clear(); }

    double GetIntervalEnd(bool lower) const override;
    void DisconnectAll() override;
    void RestoreColors() override;
    bool isGoal() const override { return false; }

private:
    QList<TGoal*> m_parents;
    bool m_named = false;
};
