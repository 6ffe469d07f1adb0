#include "engine/tightset.h"
#include "engine/tslabwalk.h"
#include "engine/tweightpolytope.h"

#include <algorithm>
#include <array>

// The ways RebuildFrom reaches the vertex set of the replayed statements: keeping the list,
// cutting it, adding the slab beyond a loosened bound, or building from the unit simplex.

namespace {

// Closures of the same bounds reached along different chains of products differ by a few
// units in the last place; two closures closer than this describe the same set.
constexpr double ClosureSlack = 1e-12;

void fill(TRatioMatrix& m, double value) {
    for (auto& row : m) {
        row.fill(value);
    }
}

struct TBound {
    int I; // w_I <= V * w_J
    int J;
    double V;
};

// The applied bounds of items 1..n except the pair `without`, less every bound that the others
// imply, ordered so that items join one at a time with all their bounds to the items before
// them (both ends of a pair after each other). Until item k has joined, items above k are
// free and the set is the join of a k-item set with their unit vectors, so intermediate
// vertex lists stay small.
std::vector<TBound> minimalBounds(const TRatioMatrix& applied, int n, std::pair<int, int> without) {
    std::vector<TBound> bounds;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i != j && applied[j][i] < NoBound && std::pair(i, j) != without) {
                bounds.push_back({i, j, applied[j][i]});
            }
        }
    }
    std::vector<bool> keep(bounds.size(), true);
    TRatioMatrix closure{};
    for (std::size_t b = 0; b < bounds.size(); ++b) {
        fill(closure, TightSet::Infinity);
        for (std::size_t o = 0; o < bounds.size(); ++o) {
            if (o != b && keep[o]) {
                auto& e = closure[bounds[o].J][bounds[o].I];
                e = std::min(e, bounds[o].V);
            }
        }
        TightSet::closeUnder(closure, n);
        if (closure[bounds[b].J][bounds[b].I] <= bounds[b].V * (1.0 + ClosureSlack)) {
            keep[b] = false;
        }
    }
    std::vector<TBound> order;
    for (std::size_t b = 0; b < bounds.size(); ++b) {
        if (keep[b]) {
            order.push_back(bounds[b]);
        }
    }
    // rank[k]: position at which item k joins; the pair `without` (when given) joins first.
    std::array<int, MaxItems + 1> rank{};
    int next = 0;
    if (without.first != 0) {
        rank[without.first] = ++next;
        rank[without.second] = ++next;
    }
    for (int k = 1; k <= n; ++k) {
        if (rank[k] == 0) {
            rank[k] = ++next;
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](const TBound& x, const TBound& y) {
        return std::pair(std::max(rank[x.I], rank[x.J]), std::min(rank[x.I], rank[x.J])) <
               std::pair(std::max(rank[y.I], rank[y.J]), std::min(rank[y.I], rank[y.J]));
    });
    return order;
}

// Whether the applied bounds `applied`, with the pair (i, j) set to v, have the closure
// `upper` (entries within ClosureSlack): then they define the set `upper` is the closure of.
bool sameClosure(const TRatioMatrix& applied, int i, int j, double v, const TRatioMatrix& upper,
                 int n) {
    TRatioMatrix closure{};
    fill(closure, TightSet::Infinity);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (r != c && applied[r][c] < NoBound) {
                closure[r][c] = applied[r][c];
            }
        }
    }
    closure[j][i] = v;
    TightSet::closeUnder(closure, n);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const double a = closure[r][c];
            const double b = upper[r][c];
            if (r != c && a != b &&
                (a == TightSet::Infinity || b == TightSet::Infinity ||
                 a > b * (1.0 + ClosureSlack) || a < b * (1.0 - ClosureSlack))) {
                return false;
            }
        }
    }
    return true;
}

// Whether w is a vertex of the set of `system`: the bounds tight at w together with the zero
// items have rank n - 1, that is the positive items are connected by tight bounds.
bool isVertex(const TVertex& w, int n, const TRatioMatrix& system) {
    std::array<int, MaxItems + 1> parent{};
    int components = 0;
    for (int k = 1; k <= n; ++k) {
        parent[k] = k;
        components += w.Coord[k] != 0.0 ? 1 : 0;
    }
    const auto root = [&](int a) {
        while (parent[a] != a) {
            a = parent[a] = parent[parent[a]];
        }
        return a;
    };
    for (int a = 1; a <= n; ++a) {
        for (int c = 1; c <= n; ++c) {
            const double v = system[c][a];
            if (a == c || v == TightSet::Infinity || w.Coord[a] == 0.0 || w.Coord[c] == 0.0 ||
                TightSet::side(w.Coord[a], v * w.Coord[c]) != 0) {
                continue;
            }
            const int ra = root(a);
            const int rc = root(c);
            if (ra != rc) {
                parent[ra] = rc;
                --components;
            }
        }
    }
    return components == 1;
}

// Tight sets stay valid for every bound both systems share; only the differing ones are
// tested again, against `to`.
void retestBounds(int n, const TRatioMatrix& from, const TRatioMatrix& to,
                  std::vector<TVertex>& vertices, std::vector<TTightSet>& tight) {
    for (int a = 1; a <= n; ++a) {
        for (int c = 1; c <= n; ++c) {
            if (a == c || from[c][a] == to[c][a]) {
                continue;
            }
            const int bit = TightSet::ratioBit(a, c);
            const double v = to[c][a];
            for (std::size_t k = 0; k < vertices.size(); ++k) {
                const auto& w = vertices[k].Coord;
                TightSet::put(tight[k], bit,
                              v != TightSet::Infinity && TightSet::side(w[a], v * w[c]) == 0);
            }
        }
    }
}

// Scratch of loosenAlongEdges, kept between drag steps.
struct TLoosenScratch {
    TSlabWalk Walk;
    std::vector<unsigned char> OnFacet;
};

TLoosenScratch& loosenScratch() {
    thread_local TLoosenScratch scratch;
    return scratch;
}

} // namespace

void TWeightPolytope::RebuildFrom(int n, const TRatioMatrix& stated) {
    const TRatioMatrix s = stated; // the caller may pass StatementMatrix() itself
    n = std::clamp(n, 0, MaxItems);
    if (m_Route == TVertexRoute::PathTree) {
        Rebuild(n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                const double v = s[j][i];
                if (!(v < FiniteLimit)) {
                    continue;
                }
                if (CanAddIncrementally(i, v, j)) {
                    AddRatioBound(i, j, v);
                } else {
                    StoreStatement(i, j, v);
                }
            }
        }
        return;
    }

    // Which statements take effect depends only on the matrices: replay on them first.
    TRatioState next;
    next.reset(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double v = s[j][i];
            if (!(v < FiniteLimit)) {
                continue;
            }
            if (next.canAdd(i, v, j)) {
                next.apply(i, j, v);
            } else {
                next.Statement[j][i] = v;
            }
        }
    }

    // The closure is the exact largest ratio over the set, so two sets are equal (one contains
    // the other) exactly when their closures are equal (one is entrywise at most the other).
    bool looser = false;
    bool tighter = false;
    const bool current = n == m_State.ItemCount && (n == 0 || !m_Vertices.empty());
    if (current) {
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                if (r == c) {
                    continue;
                }
                const double now = m_State.Upper[r][c];
                const double then = next.Upper[r][c];
                if (then > now * (1.0 + ClosureSlack)) {
                    looser = true;
                } else if (then < now * (1.0 - ClosureSlack)) {
                    tighter = true;
                }
            }
        }
    }

    if (current && !looser) {
        const bool cut = tighter && !swapInOrKeep(m_State.Upper, next.Upper, !m_LastChangeCut);
        m_LastChangeCut = m_LastChangeCut || tighter;
        if (cut) {
            TRatioState running = m_State;
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    const double v = next.Applied[j][i];
                    if (v < NoBound && v < running.Upper[j][i]) {
                        running.apply(i, j, v);
                        cutDoubleDescription(i, j, v);
                    }
                }
            }
        }
        m_State = next;
        return;
    }
    // The set grows. If putting one applied bound back to its current value gives the current
    // set, that is the bound being dragged outwards, and only the slab beyond it is new. Other
    // applied values may differ too where they are implied either way (a redundant bar end
    // dragged inwards is only stored, the replay applies it).
    m_LastChangeCut = false;
    if (current && swapInOrKeep(m_State.Upper, next.Upper, true)) {
        m_State = next;
        return;
    }
    std::pair<int, int> changed{0, 0};
    for (int i = 1; i <= n && current && changed.first == 0; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double now = m_State.Applied[j][i];
            if (i != j && now < NoBound && next.Applied[j][i] > now &&
                sameClosure(next.Applied, i, j, now, m_State.Upper, n)) {
                changed = {i, j};
                break;
            }
        }
    }
    const double previous =
        changed.first != 0 ? m_State.Applied[changed.second][changed.first] : NoBound;
    m_State = next;
    if (changed.first != 0 && loosenBySlab(n, changed.first, changed.second, previous)) {
        return;
    }
    rebuildMinimal(n);
}

void TWeightPolytope::rebuildMinimal(int n) {
    fill(m_System, TightSet::Infinity);
    setUnitSimplex(n);
    for (const TBound& b : minimalBounds(m_State.Applied, n, {0, 0})) {
        cutDoubleDescription(b.I, b.J, b.V);
    }
}

// The bound w_i <= s * w_j, in force in the current vertex list, is loosened (m_State already
// holds the replayed bounds, which differ from the current ones in this pair only). The new
// set is the old one joined with the slab s * w_j <= w_i (<= s' * w_j) of the set without the
// bound, and the slab is thin: built from the unit simplex it costs a fraction of a rebuild.
// Vertices of the new set are the old ones strictly inside the bound, the slab's strictly
// beyond it, and those on the old hyperplane that are still vertices.
bool TWeightPolytope::loosenBySlab(int n, int i, int j, double s) {
    const double loosened = m_State.Applied[j][i];
    if (!(s < NoBound) || !(loosened > s) || m_Vertices.empty()) {
        return false;
    }
    const std::vector<TBound> others = minimalBounds(m_State.Applied, n, {i, j});
    TRatioMatrix system{};
    fill(system, TightSet::Infinity);
    for (const TBound& b : others) {
        system[b.J][b.I] = b.V;
    }
    if (loosened < NoBound) {
        system[j][i] = loosened;
        if (loosenAlongEdges(n, i, j, s, system)) {
            return true;
        }
    }

    TWeightPolytope slab;
    slab.m_State.ItemCount = n;
    slab.setUnitSimplex(n);
    slab.cutDoubleDescription(j, i, 1.0 / s);
    if (loosened < NoBound) {
        slab.cutDoubleDescription(i, j, loosened);
    }
    for (const TBound& b : others) {
        // The opposite bound is at least 1 / s (the old set was not empty): the slab's own
        // side w_j <= w_i / s is the tighter one.
        if (b.I != j || b.J != i) {
            slab.cutDoubleDescription(b.I, b.J, b.V);
        }
    }

    std::size_t kept = 0;
    for (std::size_t k = 0; k < m_Vertices.size(); ++k) {
        const TVertex& w = m_Vertices[k];
        const signed char side = TightSet::side(w.Coord[i], s * w.Coord[j]);
        if (side < 0 || (side == 0 && isVertex(w, n, system))) {
            m_Vertices[kept] = w;
            m_Tight[kept] = m_Tight[k];
            ++kept;
        }
    }
    m_Vertices.resize(kept);
    m_Tight.resize(kept);
    retestBounds(n, m_System, system, m_Vertices, m_Tight);
    std::size_t beyond = 0;
    for (std::size_t k = 0; k < slab.m_Vertices.size(); ++k) {
        if (TightSet::side(slab.m_Vertices[k].Coord[i], s * slab.m_Vertices[k].Coord[j]) > 0) {
            slab.m_Vertices[beyond] = slab.m_Vertices[k];
            slab.m_Tight[beyond] = slab.m_Tight[k];
            ++beyond;
        }
    }
    slab.m_Vertices.resize(beyond);
    slab.m_Tight.resize(beyond);
    retestBounds(n, slab.m_System, system, slab.m_Vertices, slab.m_Tight);
    m_Vertices.insert(m_Vertices.end(), slab.m_Vertices.begin(), slab.m_Vertices.end());
    m_Tight.insert(m_Tight.end(), slab.m_Tight.begin(), slab.m_Tight.end());
    m_System = system;
    return true;
}

// The set P of the current vertex list is P(others) cut by c: w_i <= s * w_j, and the new set
// is P(others) cut by c': w_i <= s' * w_j, s' = system[j][i] > s. Its vertices are P's off the
// face F of P on c, those of F that are vertices of P(others), and those of the slab
// S = P(others) cut by s <= r <= s', r = w_i / w_j, off F. When w_i, w_j > 0 at every vertex of
// F, w_j > 0 on S (a point of S with w_j = 0 has w_i = 0, and so would a vertex of F), so r is
// linear-fractional on S, and from every vertex z of S off F a path of edges on which r falls
// leads to F. Walked backwards from F along edges on which r grows, such paths reach every z.
// A vertex of F with n - 1 tight bounds lies inside its edge of P(others) across c; a
// degenerate one may be a vertex of P(others) itself. Returns false, with the vertex list as it
// was, when the walk cannot follow the edges at some vertex (zero items there); m_System then
// holds others with c, which defines the same set as before.
bool TWeightPolytope::loosenAlongEdges(int n, int i, int j, double s, const TRatioMatrix& system) {
    TRatioMatrix before = system;
    before[j][i] = s;
    retestBounds(n, m_System, before, m_Vertices, m_Tight);
    m_System = before;

    const double loosened = system[j][i];
    const double opposite = system[i][j]; // w_j <= opposite * w_i
    if (TightSet::side(s, loosened) >= 0 ||
        (opposite != TightSet::Infinity && TightSet::side(1.0, s * opposite) >= 0)) {
        return false; // a slab thinner than the tolerance, or a ratio fixed from both sides
    }
    TRatioMatrix slab = system;
    slab[i][j] = 1.0 / s;
    const int upper = TightSet::ratioBit(i, j);
    const int lower = TightSet::ratioBit(j, i);

    TLoosenScratch& sc = loosenScratch();
    sc.Walk.reset(n, i, j, slab);
    sc.OnFacet.assign(m_Vertices.size(), 0);
    for (std::size_t k = 0; k < m_Vertices.size(); ++k) {
        const auto& w = m_Vertices[k].Coord;
        const signed char side = TightSet::side(w[i], s * w[j]);
        if (side > 0) {
            return false;
        }
        if (side < 0) {
            continue;
        }
        TTightSet z = m_Tight[k];
        if (!TightSet::has(z, upper) || TightSet::has(z, lower) || !(w[i] > 0.0) || !(w[j] > 0.0) ||
            TightSet::side(w[i], loosened * w[j]) >= 0) {
            return false;
        }
        TightSet::put(z, upper, false);
        TightSet::set(z, lower);
        if (!sc.Walk.leaveFace(m_Vertices[k], z)) {
            return false;
        }
        // A vertex of F with n - 1 tight bounds lies inside its edge across c; a degenerate
        // one stays a vertex where the other bounds tight at it fix it alone.
        sc.OnFacet[k] =
            TightSet::count(m_Tight[k]) == n - 1 || !isVertex(m_Vertices[k], n, system) ? 1 : 2;
    }
    if (!sc.Walk.walk()) {
        return false;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < m_Vertices.size(); ++k) {
        if (sc.OnFacet[k] == 1) {
            continue;
        }
        if (kept != k) {
            m_Vertices[kept] = m_Vertices[k];
            m_Tight[kept] = m_Tight[k];
        }
        TightSet::put(m_Tight[kept], upper, false); // c' is slack on the near side of it
        ++kept;
    }
    m_Vertices.resize(kept);
    m_Tight.resize(kept);
    // Off F the slab's lower side is slack, and so is the opposite bound it stands in for: the
    // walk's tight sets are those of the new system.
    m_Vertices.insert(m_Vertices.end(), sc.Walk.Vertices().begin(), sc.Walk.Vertices().end());
    m_Tight.insert(m_Tight.end(), sc.Walk.TightSets().begin(), sc.Walk.TightSets().end());
    m_System = system;
    return true;
}
