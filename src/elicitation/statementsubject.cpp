/*
 * Looks the criterion up once, at construction, and answers the queries from that goal; when the
 * key finds nothing, there are no children, child names are empty and the criterion's name is the
 * key itself.
 */
#include "elicitation/statementsubject.h"

#include "model/ahpgoal.h"
#include "model/ahphierarchy.h"

TStatementSubject::TStatementSubject(AhpHierarchy* model, const std::string& criterionKey)
    : m_model(model), m_key(criterionKey) {
    // The goal is held as a plain pointer, so this object must not be asked anything after the
    // model has deleted the goal.
    if (m_model)
        m_goal = m_model->FindGoal(criterionKey);
}

int TStatementSubject::childCount() const {
    return m_goal ? m_goal->ChildCount() : 0;
}

QString TStatementSubject::childName(int k) const {
    if (!m_goal)
        return QString();
    const AhpObject* child = m_goal->GetChildren().Item(k);
    if (!child)
        return QString();
    return QString::fromStdString(child->Caption.empty() ? child->Name : child->Caption);
}

bool TStatementSubject::childIsAlternative(int k) const {
    return m_goal && k >= 1 && k <= childCount() && m_goal->IsLeaf();
}

QString TStatementSubject::criterionName() const {
    if (!m_goal)
        return QString::fromStdString(m_key);
    return QString::fromStdString(m_goal->Caption.empty() ? m_goal->Name : m_goal->Caption);
}
