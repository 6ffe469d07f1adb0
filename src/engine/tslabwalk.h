#pragma once
// The vertices of a thin slab of the weight polytope, found by walking its edges from the face
// the slab starts on.

#include "engine/tweightpolytope.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The slab S = P(others) cut by s <= w_i / w_j <= s', given as one constraint system in the
// engine's layout (slab[J][I] = V for w_I <= V * w_J, infinity where none): the other bounds,
// the upper side w_i <= s' * w_j as the pair (i, j) and the lower side w_j <= w_i / s as the
// pair (j, i). The walk starts on the face F of S on the lower side, from each vertex of F
// along the edges that leave F, and goes on along edges on which w_i / w_j grows. At a simple
// vertex (n - 1 tight constraints) each edge drops one of them; at a degenerate one the edges
// are found from the item sets the tight bounds allow to grow together, which needs every item
// positive there: otherwise the walk gives up.
class TSlabWalk {
public:
    void reset(int n, int i, int j, const TRatioMatrix& slab);
    // x is a vertex of F with tight set z (in the slab's system, so with the pair (j, i)).
    // False when the walk cannot follow the edges from x.
    bool leaveFace(const TVertex& x, const TTightSet& z);
    // Follows every edge on which w_i / w_j grows from the vertices found strictly inside the
    // slab, until no new vertex appears. False when a vertex is met whose edges the walk
    // cannot follow.
    bool walk();

    // Every vertex of S off F found, each once, with its tight set.
    const std::vector<TVertex>& Vertices() const { return m_Vertices; }
    const std::vector<TTightSet>& TightSets() const { return m_Tight; }

private:
    // The edge from u (tight set z) on which the ratio bound (a, b) of z becomes slack: the items
    // linked to b grow against those linked to a. Records its other end. Edges along which
    // w_i / w_j does not grow are skipped (true).
    bool follow(const TVertex& u, const TTightSet& z, int a, int b);
    // Every edge from the degenerate vertex u (tight set z, all items positive) on which
    // w_i / w_j grows. False at zero items.
    bool followAll(const TVertex& u, const TTightSet& z);
    // Every bound of the slab tight at w, and the zero items.
    TTightSet tightAt(const TVertex& w) const;
    // Adds y with tight set z unless known; queued when strictly inside the slab.
    void record(const TVertex& y, const TTightSet& z);
    // u with the items in `growing` (bit k for item k) multiplied by factor, rescaled to sum 1.
    TVertex scaled(const TVertex& u, unsigned growing, double factor) const;
    // Index of the vertex with tight set z, or -1; insert adds it.
    std::ptrdiff_t find(const TTightSet& z) const;
    void insert(const TVertex& w, const TTightSet& z);

    int m_N = 0;
    int m_I = 0;
    int m_J = 0;
    TRatioMatrix m_Slab{};
    std::vector<TVertex> m_Vertices;
    std::vector<TTightSet> m_Tight;
    std::vector<std::size_t> m_Pending; // found strictly inside the slab, edges not yet followed
    std::vector<std::int64_t> m_Table;  // open addressing over m_Tight, -1 free
};
