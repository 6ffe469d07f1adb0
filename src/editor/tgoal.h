// A criterion node of the model window.
#pragma once

#include "editor/tgraf.h"

#include <QList>

class TGoalLevel;

class TGoal : public TGraf {
    Q_OBJECT
public:
    // x, y: centre in client coordinates; name: a key read from a file, or empty to
    // ask the user. Check named() afterwards: an unnamed node must be discarded.
    TGoal(TNet* owner, TLevel* column, int x, int y, const QString& name);

    bool named() const { return m_named; }
    QLabel* AmbiguityLabel() const { return m_ambiguityLabel; }
    TGoal* SuperGoal() const { return m_superGoal; }
    void setSuperGoal(TGoal* g) { m_superGoal = g; }
    // Sub-criteria or connected alternatives, in connection order; child k is at k - 1.
    const QList<TGraf*>& Children() const { return m_children; }
    int ChildCount() const { return int(m_children.size()); }
    // 1-based; nullptr when out of range.
    TGraf* Child(int k) const;
    // 1-based position of the child, 0 when it is none of them.
    int ChildPosition(const TGraf* child) const;
    void appendChild(TGraf* child) { m_children.append(child); }
    void removeChild(TGraf* child) { m_children.removeAll(child); }
    void clearChildren() { m_children.clear(); }
    bool hasCriterionChildren() const;
    bool hasAlternativeChildren() const;

    int ReferenceIndex = 1;
    int ReferenceLength = 0;

    void UpdateAmbiguityLabel();
    void UpdateChildBars();
    void setWeightBarShown(bool shown);
    bool weightBarShown() const { return m_barShown; }

    double GetIntervalEnd(bool lower) const override;
    void NodeClick() override;
    void NodeDblClick() override;
    void DisconnectAll() override;
    void RestoreColors() override;
    bool isGoal() const override { return true; }
    void paintNode(QPainter& p) const override;

private:
    void openStatementWindow();

    QLabel* m_ambiguityLabel;
    TGoal* m_superGoal = nullptr;
    QList<TGraf*> m_children;
    bool m_named = false;
    bool m_barShown = true;
};
