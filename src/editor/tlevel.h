// Columns of the model window: criterion columns and the one alternatives column.
#pragma once

#include <QWidget>

class TNet;

// A column is a size-less child control of the model window, so that scrolling and
// shifting move it together with the nodes. ColumnLeft/ColumnRight are client x
// coordinates; ColumnLeft is kept equal to the control's own left.
class TLevel : public QWidget {
    Q_OBJECT
public:
    TLevel(TNet* owner, int columnWidth);

    int ColumnLeft() const { return m_columnLeft; }
    int ColumnRight() const { return m_columnRight; }
    int ColumnWidth() const { return m_columnWidth; }
    int NodeCount() const { return m_nodeCount; }

    // Left - round(w/2) <= x <= Right + round(w/2).
    bool Near(int x) const;
    // Left <= x <= Right.
    bool Contains(int x) const;
    void SetColumnLeft(int left);
    void AddRef();
    // Drops one node; at zero the column leaves its window and is deleted later
    // (deleteLater: the caller may still be inside one of its nodes' handlers).
    void Release();
    virtual bool isAlternativeLevel() const = 0;

protected:
    TNet* m_net;

private:
    int m_columnLeft = 0;
    int m_columnRight = 0;
    int m_nodeCount = 0;
    int m_columnWidth;
};

class TGoal;
class TAlternative;

class TGoalLevel : public TLevel {
    Q_OBJECT
public:
    // x is the centre of the new column.
    TGoalLevel(TNet* owner, int x);
    // Returns the new criterion, or nullptr when its naming was cancelled or failed.
    TGoal* CreateGoal(int y, const QString& name);
    bool isAlternativeLevel() const override { return false; }
};

class TAlternativeLevel : public TLevel {
    Q_OBJECT
public:
    TAlternativeLevel(TNet* owner, int x);
    TAlternative* CreateAlternative(int y, const QString& name);
    bool isAlternativeLevel() const override { return true; }
};
