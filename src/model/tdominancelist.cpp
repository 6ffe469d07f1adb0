/*
 * Keeps a list of ordered pairs in step with the top goal's MinDifference matrix, with a count of
 * listed pairs per dominating alternative. Update drops stale pairs, adds those above zero and
 * finally reads the summary off the counts, so each push or erase must adjust its count too.
 */
#include "model/tdominancelist.h"

#include <algorithm>

#include "model/ahphierarchy.h"

void TDominanceList::Clear() {
    m_Pairs.clear();
    m_Count.fill(0);
    m_DominatesAll = 0;
}

bool TDominanceList::Contains(int r, int k) const {
    return std::find(m_Pairs.begin(), m_Pairs.end(), Pair{r, k}) != m_Pairs.end();
}

int TDominanceList::DominatingCount(int r) const {
    return r >= 1 && r <= MaxItems ? m_Count[r] : 0;
}

bool TDominanceList::Update(const AhpHierarchy& model, bool full) {
    const AhpGoal* top = model.TopGoal;
    const int A = std::min(model.Alternatives.Count(), MaxItems);
    bool changed = false;

    if (full || top == nullptr) {
        // Emptying a filled list reports a change even if the same pairs are added back below.
        changed = !m_Pairs.empty();
        m_Pairs.clear();
        m_Count.fill(0);
    } else {
        // Last to first; a pair naming an alternative that no longer exists goes as well.
        for (auto i = m_Pairs.size(); i-- > 0;) {
            const Pair p = m_Pairs[i];
            if (p.Dominating > A || p.Dominated > A ||
                top->MinDifference[p.Dominating][p.Dominated] < 0.0) {
                --m_Count[p.Dominating];
                m_Pairs.erase(m_Pairs.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }

    if (top != nullptr) {
        for (int r = 1; r <= A; ++r) {
            for (int k = 1; k <= A; ++k) {
                // Pairs that survived the removal are skipped here, or they would be listed and
                // counted twice.
                if (r != k && top->MinDifference[r][k] > 0.0 && !Contains(r, k)) {
                    m_Pairs.push_back(Pair{r, k});
                    ++m_Count[r];
                    changed = true;
                }
            }
        }
    }

    m_DominatesAll = 0;
    // With A = 4, a count of 3 qualifies.
    if (A >= 2)
        for (int j = 1; j <= A; ++j)
            if (m_Count[j] == A - 1)
                m_DominatesAll = j;
    return changed;
}
