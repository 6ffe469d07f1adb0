// What a statement window states preferences about, read from the model: the criterion's
// display name and its children in order.
#pragma once

#include <QString>

#include <string>

class AhpHierarchy;
class AhpGoal;

class TStatementSubject {
public:
    TStatementSubject(AhpHierarchy* model, const std::string& criterionKey);

    bool exists() const { return m_goal != nullptr; }
    // 0 for a criterion the model does not know.
    int childCount() const;
    // 1-based k; the display name (the caption, or the key when there is none).
    QString childName(int k) const;
    bool childIsAlternative(int k) const;
    QString criterionName() const;

private:
    AhpHierarchy* m_model;
    AhpGoal* m_goal = nullptr;
    std::string m_key;
};
