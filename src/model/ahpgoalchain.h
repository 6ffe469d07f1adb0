#pragma once
// The owning chain of all criteria of one model, newest first.

#include <memory>
#include <string_view>

class AhpGoal;

// A singly linked chain: a new criterion is inserted at the head, so iteration (and the
// model file) lists criteria newest first. The chain owns its links and their criteria.
class AhpGoalChain {
public:
    struct Link {
        std::unique_ptr<AhpGoal> Item;
        std::unique_ptr<Link> Next;
    };

    class Iterator {
    public:
        explicit Iterator(const Link* link) : m_Link(link) {}
        AhpGoal* operator*() const { return m_Link->Item.get(); }
        Iterator& operator++() {
            m_Link = m_Link->Next.get();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_Link == other.m_Link; }

    private:
        const Link* m_Link;
    };

    AhpGoalChain() = default;
    ~AhpGoalChain(); // frees the links from the head on, without recursion
    AhpGoalChain(const AhpGoalChain&) = delete;
    AhpGoalChain& operator=(const AhpGoalChain&) = delete;

    const Link* Head() const { return m_Head.get(); }
    bool Empty() const { return !m_Head; }
    int Count() const;

    // Inserts goal at the head and returns it.
    AhpGoal* InsertHead(std::unique_ptr<AhpGoal> goal);
    // First criterion (from the head) whose Name equals name exactly, or nullptr.
    AhpGoal* Find(std::string_view name) const;
    // Unlinks the first link holding a criterion of that name and hands the criterion over;
    // nullptr when there is none.
    std::unique_ptr<AhpGoal> Extract(std::string_view name);
    // Destroys every criterion and link, head first.
    void Clear();

    Iterator begin() const { return Iterator(m_Head.get()); }
    Iterator end() const { return Iterator(nullptr); }

private:
    std::unique_ptr<Link> m_Head;
};
