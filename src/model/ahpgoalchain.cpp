/*
 * Keeps criteria in a singly linked chain in which each link owns its criterion and the link after
 * it, so inserting and removing only move unique_ptrs. Lookups walk from the head and compare
 * names exactly.
 */
#include "model/ahpgoalchain.h"

#include "model/ahpgoal.h"

AhpGoalChain::~AhpGoalChain() {
    Clear();
}

int AhpGoalChain::Count() const {
    int n = 0;
    for (const Link* l = m_Head.get(); l != nullptr; l = l->Next.get())
        ++n;
    return n;
}

AhpGoal* AhpGoalChain::InsertHead(std::unique_ptr<AhpGoal> goal) {
    auto link = std::make_unique<Link>();
    link->Item = std::move(goal);
    link->Next = std::move(m_Head);
    m_Head = std::move(link);
    return m_Head->Item.get();
}

AhpGoal* AhpGoalChain::Find(std::string_view name) const {
    for (const Link* l = m_Head.get(); l != nullptr; l = l->Next.get())
        if (l->Item && l->Item->Name == name)
            return l->Item.get();
    return nullptr;
}

std::unique_ptr<AhpGoal> AhpGoalChain::Extract(std::string_view name) {
    // place points at the pointer that owns the current link, first m_Head and later some Next, so
    // taking out the head needs no special case.
    for (std::unique_ptr<Link>* place = &m_Head; *place; place = &(*place)->Next) {
        if ((*place)->Item && (*place)->Item->Name == name) {
            std::unique_ptr<Link> link = std::move(*place);
            *place = std::move(link->Next);
            return std::move(link->Item);
        }
    }
    return nullptr;
}

void AhpGoalChain::Clear() {
    while (m_Head) {
        std::unique_ptr<Link> link = std::move(m_Head);
        m_Head = std::move(link->Next);
        link->Item.reset();
    }
}
