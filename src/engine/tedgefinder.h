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
    // The sets of simple vertices with one bit dropped, by hash, with a bit filter in front.
    struct TTable {
        std::vector<int> Heads;
        std::vector<std::uint64_t> Filter;
        std::vector<TEntry> Entries;
        void build(const std::vector<TTightSet>& tight, const std::vector<std::size_t>& vertices,
                   int simple);
        // Calls f(vertex) for every entry with this key.
        template <typename F> void probe(const TTightSet& key, F&& f) const;
    };
    // Pairs of the degenerate vertices `degenerate` with the simple ones in `table` (of which
    // there are `simpleCount`); plusSide says which side the degenerate vertices are on.
    void pairDegenerate(const std::vector<TTightSet>& tight,
                        const std::vector<std::size_t>& degenerate, const TTable& table,
                        const std::vector<std::size_t>& simpleSide, bool plusSide, int n,
                        std::vector<TPair>& out);
    TTable m_PlusTable;
    TTable m_MinusTable;
    std::vector<std::size_t> m_SimplePlus;
    std::vector<std::size_t> m_OtherPlus;
    std::vector<std::size_t> m_SimpleMinus;
    std::vector<std::size_t> m_OtherMinus;
};
