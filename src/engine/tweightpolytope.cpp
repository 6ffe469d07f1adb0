/*
 * Keeps the set of weight vectors (non-negative, sum 1) that satisfy ratio bounds w_i <= v * w_j,
 * as a vertex list with one tight set per vertex at the same index. Rebuild starts from the unit
 * simplex, and AddRatioBound then narrows the set one bound at a time. The ratio state is updated
 * first, since its closure decides whether a bound is admissible, already implied, or a real cut.
 * A real cut goes either through double description, which may swap in a previously kept set
 * instead, or through the path tree. Matrices are indexed [j][i] for a bound on w_i / w_j.
 */
#include "engine/tweightpolytope.h"

#include "engine/tedgefinder.h"
#include "engine/tightset.h"
#include "engine/tpathtree.h"

#include <algorithm>
#include <cmath>

namespace {

// Scratch of the cut, kept between calls so that drag steps do not reallocate.
struct TCutScratch {
    // Side of the new bound per old vertex: above 0 is cut off, 0 lies on the hyperplane, below 0
    // is strictly inside. Plus and Minus hold the indices of the first and last kind.
    std::vector<signed char> Class;
    std::vector<std::size_t> Plus;
    std::vector<std::size_t> Minus;
    std::vector<TVertex> NewVertices;
    std::vector<TTightSet> NewTight;
    std::vector<TEdgeFinder::TPair> Pairs;
    TEdgeFinder EdgeFinder;
};

// One instance per thread, overwritten by the next cut on that thread, so nothing may hold on to
// its contents after a cut returns.
TCutScratch& cutScratch() {
    thread_local TCutScratch scratch;
    return scratch;
}

bool validItem(int k, int n) {
    return k >= 1 && k <= n;
}
// Tests against the table capacity, not the current item count as validItem does, so entries for
// items not in use yet can still be read and stored.
bool inTable(int r, int c) {
    return r >= 1 && r <= MaxItems && c >= 1 && c <= MaxItems;
}

void fill(TRatioMatrix& m, double value) {
    for (auto& row : m) {
        row.fill(value);
    }
}

} // namespace

// The closure marks a missing chain with infinity, while the other two tables use NoBound; the two
// markers are tested differently and must not be mixed.
void TWeightPolytope::TRatioState::reset(int n) {
    ItemCount = n;
    fill(Upper, TightSet::Infinity);
    fill(Statement, NoBound);
    fill(Applied, NoBound);
}

bool TWeightPolytope::TRatioState::canAdd(int i, double v, int j) const {
    if (!validItem(i, ItemCount) || !validItem(j, ItemCount) || i == j) {
        return false;
    }
    // Written as negations so that a NaN is refused as well.
    if (!(v > 0.0) || !(v < FiniteLimit)) {
        return false;
    }
    // The ratio w_i / w_j already lies between lower and upper. With Upper[j][i] = 4 and
    // Upper[i][j] = 0.5 (w_j <= 0.5 * w_i, so the ratio is at least 2), v = 3 is accepted and v =
    // 1 or v = 5 refused.
    const double upper = Upper[j][i];
    const double lower = TightSet::lowerFromUpper(Upper[i][j]);
    return v <= upper * (1.0 + RelativeTolerance) && v >= lower * (1.0 - RelativeTolerance);
}

// Returns the bound really put in force, which can be slightly above v; Statement keeps v as
// given. Expects canAdd to have accepted the arguments.
double TWeightPolytope::TRatioState::apply(int i, int j, double v) {
    Statement[j][i] = v;
    // A bound a rounding below the implied lower bound fixes the ratio at that lower bound;
    // applying the lower bound itself keeps every cycle of the closure at a product >= 1.
    const double bound = std::max(v, TightSet::lowerFromUpper(Upper[i][j]));
    Applied[j][i] = bound;
    if (bound >= Upper[j][i]) {
        return bound;
    }
    // New edge j -> i (w_i <= bound * w_j): every chain r -> j -> i -> k may now be shorter.
    std::array<double, MaxItems + 1> intoJ{};
    // Copied before the update because the loops below overwrite the same row and column of Upper.
    // The factor 1 stands for the empty chain at j or i, whose diagonal entry in Upper is
    // infinity.
    std::array<double, MaxItems + 1> fromI{};
    for (int k = 1; k <= ItemCount; ++k) {
        intoJ[k] = k == j ? 1.0 : Upper[k][j];
        fromI[k] = k == i ? 1.0 : Upper[i][k];
    }
    for (int r = 1; r <= ItemCount; ++r) {
        if (intoJ[r] == TightSet::Infinity) {
            continue;
        }
        const double head = intoJ[r] * bound;
        for (int k = 1; k <= ItemCount; ++k) {
            if (k == r || fromI[k] == TightSet::Infinity) {
                continue;
            }
            // With w_j <= 2 * w_r, w_i <= 3 * w_j and w_k <= 0.5 * w_i, the chain gives w_k <= 3 *
            // w_r.
            const double chain = head * fromI[k];
            if (chain < Upper[r][k]) {
                Upper[r][k] = chain;
            }
        }
    }
    return bound;
}

TWeightPolytope::TWeightPolytope() : TWeightPolytope(TVertexRoute::DoubleDescription) {}

// With zero items canAdd refuses everything, so bounds are only recorded as statements until the
// item count is set.
TWeightPolytope::TWeightPolytope(TVertexRoute route) : m_Route(route) {
    m_State.reset(0);
    fill(m_System, TightSet::Infinity);
}

double TWeightPolytope::UpperRatio(int r, int c) const {
    if (!inTable(r, c) || r == c) {
        return NoBound;
    }
    return std::min(m_State.Upper[r][c], NoBound);
}

// Both getters describe w_c / w_r. The lower limit comes from the transposed entry: w_r <= 4 * w_c
// gives 0.25, and no finite bound gives 0.
double TWeightPolytope::LowerRatio(int r, int c) const {
    if (!inTable(r, c) || r == c) {
        return 0.0;
    }
    const double upper = m_State.Upper[c][r];
    return upper <= FiniteLimit ? 1.0 / upper : 0.0;
}

double TWeightPolytope::Statement(int r, int c) const {
    return inTable(r, c) ? m_State.Statement[r][c] : NoBound;
}

double TWeightPolytope::AppliedBound(int r, int c) const {
    return inTable(r, c) ? m_State.Applied[r][c] : NoBound;
}

TRatioMatrix TWeightPolytope::UpperRatioMatrix() const {
    TRatioMatrix m{};
    fill(m, NoBound);
    for (int r = 1; r <= MaxItems; ++r) {
        for (int c = 1; c <= MaxItems; ++c) {
            m[r][c] = UpperRatio(r, c);
        }
    }
    return m;
}

TRatioMatrix TWeightPolytope::LowerRatioMatrix() const {
    TRatioMatrix m{};
    for (int r = 1; r <= MaxItems; ++r) {
        for (int c = 1; c <= MaxItems; ++c) {
            m[r][c] = LowerRatio(r, c);
        }
    }
    return m;
}

// Corner k has weight 1 on item k and the other n - 1 items at zero, which are exactly its tight
// constraints. For n = 0 both lists end up empty.
void TWeightPolytope::setUnitSimplex(int n) {
    m_Vertices.clear();
    m_Tight.clear();
    for (int k = n; k >= 1; --k) {
        TVertex e;
        e.Coord[k] = 1.0;
        TTightSet z;
        for (int l = 1; l <= n; ++l) {
            if (l != k) {
                TightSet::set(z, TightSet::zeroBit(l));
            }
        }
        m_Vertices.push_back(e);
        m_Tight.push_back(z);
    }
}

void TWeightPolytope::Rebuild(int n) {
    n = std::clamp(n, 0, MaxItems);
    m_State.reset(n);
    fill(m_System, TightSet::Infinity);
    setUnitSimplex(n);
}

bool TWeightPolytope::CanAddIncrementally(int i, double v, int j) const {
    return m_State.canAdd(i, v, j);
}

// Only a finite earlier statement can be loosened, and an equal value does not count.
bool TWeightPolytope::LoosensStatement(int i, double v, int j) const {
    const int n = m_State.ItemCount;
    if (!validItem(i, n) || !validItem(j, n) || i == j) {
        return false;
    }
    const double stated = m_State.Statement[j][i];
    return stated < FiniteLimit && stated < v;
}

void TWeightPolytope::AddRatioBound(int i, int j, double v) {
    if (!m_State.canAdd(i, v, j)) {
        // Applying a bound outside the implied interval would empty the set or enforce a
        // non-bound; it is recorded like any statement that cannot take effect now.
        StoreStatement(i, j, v);
        return;
    }
    const double before = m_State.Upper[j][i];
    // apply overwrites the closure, but swapInOrKeep needs the old one as the key of the set that
    // is still in m_Vertices.
    const TRatioMatrix upperBefore = m_State.Upper;
    const double bound = m_State.apply(i, j, v);
    if (bound >= before) {
        return; // implied by the bounds in force: the set is unchanged
    }
    if (m_Route == TVertexRoute::DoubleDescription) {
        // The set is copied aside only when the last change was not a cut, so a run of cuts keeps
        // its starting set rather than each intermediate one. A successful swap already yields the
        // set after this bound, so no cut follows.
        if (!swapInOrKeep(upperBefore, m_State.Upper, !m_LastChangeCut)) {
            cutDoubleDescription(i, j, bound);
        }
        m_LastChangeCut = true;
    } else {
        cutPathTree(i, j, bound);
    }
}

void TWeightPolytope::StoreStatement(int i, int j, double v) {
    if (inTable(i, j)) {
        m_State.Statement[j][i] = v;
    }
}

void TWeightPolytope::FreeVertices() {
    m_Vertices.clear();
    m_Vertices.shrink_to_fit();
    m_Tight.clear();
    m_Tight.shrink_to_fit();
    m_Kept = TKeptSet{};
}

// Looks for a kept set whose closure equals upperNext. On a match the two sets trade places and
// the outgoing one is filed under upperNow, so going back and forth between two sets needs no cut.
// Otherwise it returns false, after storing a copy if keep is set.
bool TWeightPolytope::swapInOrKeep(const TRatioMatrix& upperNow, const TRatioMatrix& upperNext,
                                   bool keep) {
    const int n = m_State.ItemCount;
    // Closures of one set reached along different chains differ by a few units in the last
    // place (the same slack RebuildFrom allows).
    constexpr double slack = 1e-12;
    bool same = m_Kept.ItemCount == n;
    for (int r = 1; r <= n && same; ++r) {
        for (int c = 1; c <= n && same; ++c) {
            const double a = m_Kept.Upper[r][c];
            const double b = upperNext[r][c];
            // An infinite entry matches only another infinite one; the relative test is for finite
            // values.
            same = r == c || a == b ||
                   (a != TightSet::Infinity && b != TightSet::Infinity && a <= b * (1.0 + slack) &&
                    a >= b * (1.0 - slack));
        }
    }
    if (same) {
        m_Vertices.swap(m_Kept.Vertices);
        m_Tight.swap(m_Kept.Tight);
        std::swap(m_System, m_Kept.System);
        m_Kept.Upper = upperNow;
        return true;
    }
    if (!keep) {
        return false;
    }
    m_Kept.ItemCount = n;
    m_Kept.Upper = upperNow;
    m_Kept.System = m_System;
    m_Kept.Vertices = m_Vertices;
    m_Kept.Tight = m_Tight;
    return false;
}

void TWeightPolytope::cutDoubleDescription(int i, int j, double v) {
    const int n = m_State.ItemCount;
    const int bit = TightSet::ratioBit(i, j);
    // Must precede solve below, which reads the new bound from the system through its bit in z.
    m_System[j][i] = v;
    TCutScratch& sc = cutScratch();

    const std::size_t count = m_Vertices.size();
    sc.Class.resize(count);
    sc.Plus.clear();
    sc.Minus.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const auto& w = m_Vertices[k].Coord;
        // For v = 2, a vertex with w_i = 0.6 and w_j = 0.2 is cut off, since 0.6 exceeds 0.4.
        const signed char side = TightSet::side(w[i], v * w[j]);
        sc.Class[k] = side;
        if (side > 0) {
            sc.Plus.push_back(k);
        } else if (side < 0) {
            sc.Minus.push_back(k);
        }
    }

    sc.NewVertices.clear();
    sc.NewTight.clear();
    if (!sc.Plus.empty() && !sc.Minus.empty()) {
        // Every edge of the old set from a cut-off vertex p to a kept vertex m meets the
        // hyperplane in exactly one new vertex; there are no others.
        sc.Pairs.clear();
        sc.EdgeFinder.find(m_Tight, sc.Plus, sc.Minus, n, sc.Pairs);
        for (const auto& [pi, mi] : sc.Pairs) {
            // The new vertex lies on the edge between the pair, so it keeps the constraints tight
            // at both ends and gains the new one.
            const TTightSet common = TightSet::both(m_Tight[pi], m_Tight[mi]);
            TTightSet z = common;
            TightSet::set(z, bit);
            TVertex x;
            // Solving from the tight constraints does not use the end points' coordinates, so
            // their rounding is not passed on; interpolation along the edge is the fallback.
            if (!TightSet::solve(z, n, m_System, x)) {
                TightSet::interpolate(m_Vertices[pi], m_Vertices[mi], i, j, v, common, n, x);
            }
            sc.NewVertices.push_back(x);
            sc.NewTight.push_back(z);
        }
    }

    // Compacts both lists in step, preserving order. This has to wait until the pairs are
    // processed, because their indices refer to the old positions.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (sc.Class[k] > 0) {
            continue;
        }
        if (kept != k) {
            m_Vertices[kept] = m_Vertices[k];
            m_Tight[kept] = m_Tight[k];
        }
        // Written in both directions, so the bit describes the new bound even if this pair already
        // had one.
        TightSet::put(m_Tight[kept], bit, sc.Class[k] == 0);
        ++kept;
    }
    m_Vertices.resize(kept);
    m_Tight.resize(kept);
    m_Vertices.insert(m_Vertices.end(), sc.NewVertices.begin(), sc.NewVertices.end());
    m_Tight.insert(m_Tight.end(), sc.NewTight.begin(), sc.NewTight.end());
}

// Relies on zero weights being exactly 0.0, and tests only the bounds entered in m_System; implied
// ones never got there.
void TWeightPolytope::recomputeTightSets() {
    const int n = m_State.ItemCount;
    m_Tight.assign(m_Vertices.size(), TTightSet{});
    for (std::size_t k = 0; k < m_Vertices.size(); ++k) {
        const auto& w = m_Vertices[k].Coord;
        TTightSet& z = m_Tight[k];
        for (int a = 1; a <= n; ++a) {
            if (w[a] == 0.0) {
                TightSet::set(z, TightSet::zeroBit(a));
            }
            for (int c = 1; c <= n; ++c) {
                const double v = m_System[c][a];
                if (a != c && v != TightSet::Infinity && TightSet::side(w[a], v * w[c]) == 0) {
                    TightSet::set(z, TightSet::ratioBit(a, c));
                }
            }
        }
    }
}

void TWeightPolytope::cutPathTree(int i, int j, double v) {
    const int n = m_State.ItemCount;
    m_System[j][i] = v;
    std::erase_if(m_Vertices,
                  [&](const TVertex& w) { return TightSet::side(w.Coord[i], v * w.Coord[j]) > 0; });
    // With the opposite bound w_j <= a * w_i and v * a = 1 the new set is the face
    // w_i = v * w_j of the old one: nothing new appears.
    const double opposite = m_State.Applied[i][j];
    // For example v = 0.5 with w_j <= 2 * w_i already applied: the product is 1, and the vertices
    // left after the erase are the whole face.
    if (!(opposite < NoBound && std::fabs(v * opposite - 1.0) <= RelativeTolerance)) {
        TPathTree(n, m_State.Applied, m_State.Upper).addVerticesOnCut(i, j, m_Vertices);
    }
    // The erase and the path tree change m_Vertices alone, so the tight sets no longer line up by
    // index and are rebuilt.
    recomputeTightSets();
}
