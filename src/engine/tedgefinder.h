#pragma once
// Finds the edges of the weight polytope that a new cut crosses: pairs of a cut-off vertex and
// a kept vertex whose common tight set spans an edge.

#include "engine/tweightpolytope.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TEdgeFinder {
public:
    using TPair = std::pair<std::size_t, std::size_t>; // (index in plus side, index in minus side)

    // tight[k] is the tight set of vertex k; plus and minus are vertex indices. Appends to out
    // every (p, m) with p from plus, m from minus that span an edge, each pair once.
    void find(const std::vector<TTightSet>& tight, const std::vector<std::size_t>& plus,
              const std::vector<std::size_t>& minus, int n, std::vector<TPair>& out);

private:
    struct TEntry {
        TTightSet Key;
        std::size_t Vertex;
        int Next;
    };
    std::vector<int> m_Heads;
    std::vector<std::uint64_t> m_Filter;
    std::vector<TEntry> m_Entries;
    std::vector<std::size_t> m_SimplePlus;
    std::vector<std::size_t> m_OtherPlus;
    std::vector<std::size_t> m_SimpleMinus;
    std::vector<std::size_t> m_OtherMinus;
};
