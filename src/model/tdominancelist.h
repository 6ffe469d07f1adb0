#pragma once
// The list of dominance pairs a dominance display shows, with its full and incremental
// refresh rules.

#include <array>
#include <vector>

#include "engine/tweightpolytope.h"

class AhpHierarchy;

// Pairs come from the top criterion's MinDifference: (r, k) is added when the entry is > 0.
// A full refresh rebuilds the list; an incremental one keeps listed pairs whose entry is
// exactly 0 and removes those below 0. Alternative numbers are 1-based.
class TDominanceList {
public:
    struct Pair {
        int Dominating = 0;
        int Dominated = 0;
        friend bool operator==(const Pair&, const Pair&) = default;
    };

    // full: empty the list first (the model window has no single top criterion, or a reset).
    // Returns true when a pair was added or removed.
    bool Update(const AhpHierarchy& model, bool full);
    bool Reset(const AhpHierarchy& model) { return Update(model, true); }
    void Clear();

    const std::vector<Pair>& Pairs() const { return m_Pairs; }
    bool Contains(int r, int k) const;
    // Number of listed pairs in which alternative r dominates (0 outside 1..MaxItems).
    int DominatingCount(int r) const;
    // The highest-numbered alternative that dominates all A - 1 others, 0 for none (and
    // always 0 with fewer than two alternatives).
    int DominatesAll() const { return m_DominatesAll; }

private:
    std::vector<Pair> m_Pairs;
    std::array<int, MaxItems + 1> m_Count{};
    int m_DominatesAll = 0;
};
