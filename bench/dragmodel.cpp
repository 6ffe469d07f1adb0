/*
 * Builds the hierarchies the benchmarks measure and converts between the engine's 1-based tables
 * and the 0-based vectors used for comparison. A goal is linked to its children before it receives
 * statements, and a calculation comes last, so a model is ready when handed over. Random draws
 * start from the given seed, which makes a model repeatable. A separate helper applies one
 * statement to a bare polytope.
 */
#include "dragmodel.h"

#include <algorithm>
#include <random>

namespace bench {

// A bound that can be added incrementally is cut in directly. Otherwise the statement is stored,
// and the polytope is rebuilt only if it loosens. LoosensStatement must be asked first, while the
// old statement is still in place. Mind the argument order: a, v, b for the queries but a, b, v
// for the updates.
void applyToPolytope(TWeightPolytope& p, int a, double v, int b) {
    if (p.CanAddIncrementally(a, v, b)) {
        p.AddRatioBound(a, b, v);
        return;
    }
    const bool loosens = p.LoosensStatement(a, v, b);
    p.StoreStatement(a, b, v);
    if (loosens)
        p.RebuildFrom(p.ItemCount(), p.StatementMatrix());
}

// Coord is 1-based, so the copy skips element 0: for three items it takes Coord[1] to Coord[3].
std::vector<Point> vertexPoints(const TWeightPolytope& p) {
    std::vector<Point> out;
    out.reserve(p.Vertices().size());
    for (const auto& v : p.Vertices())
        out.emplace_back(v.Coord.begin() + 1, v.Coord.begin() + 1 + p.ItemCount());
    return out;
}

std::vector<Range> vertexWeightIntervals(const TWeightPolytope& p) {
    // Starting from the reversed range 1 to 0 lets the first vertex set both ends; with no
    // vertices it stays reversed. Vertices suffice, since a weight is linear and takes its
    // extremes there: 0.2, 0.5 and 0.35 give 0.2 to 0.5.
    std::vector<Range> out(p.ItemCount(), Range{1.0, 0.0});
    for (const auto& v : p.Vertices())
        for (int k = 1; k <= p.ItemCount(); ++k) {
            out[k - 1].lower = std::min(out[k - 1].lower, v.Coord[k]);
            out[k - 1].upper = std::max(out[k - 1].upper, v.Coord[k]);
        }
    return out;
}

Statements toStatements(const TRatioMatrix& m, int n) {
    Statements st(n);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            st.s[r][c] = m[r][c];
    return st;
}

namespace {

TRatioMatrix toMatrix(const Statements& st) {
    TRatioMatrix m;
    // Row 0, column 0, the diagonal and positions beyond st.n all keep NoBound.
    for (auto& row : m)
        row.fill(NoBound);
    for (int r = 1; r <= st.n; ++r)
        for (int c = 1; c <= st.n; ++c)
            if (r != c)
                m[r][c] = st.s[r][c];
    return m;
}

// Ratings around a random centre, half widths 0.02..0.15, inside [0, 1].
void rate(AhpGoal& leaf, int alternatives, std::mt19937_64& rng) {
    // The extremes, 0.2 - 0.15 = 0.05 and 0.8 + 0.15 = 0.95, stay inside the range, so no clamping
    // is needed.
    std::uniform_real_distribution<double> centre(0.2, 0.8);
    std::uniform_real_distribution<double> half(0.02, 0.15);
    for (int a = 1; a <= alternatives; ++a) {
        const double c = centre(rng);
        const double h = half(rng);
        leaf.Ratings[a].Init(c - h, c + h);
    }
}

std::string numbered(const char* prefix, int k) {
    std::string s(prefix);
    s += std::to_string(k);
    return s;
}

AhpGoal* addGoal(AhpHierarchy& m, int key) {
    return m.AddGoal(numbered("G", key), numbered("Criterion ", key));
}

void addAlternatives(AhpHierarchy& m, int alternatives) {
    for (int a = 1; a <= alternatives; ++a)
        m.AddAlternative(numbered("A", a), numbered("Alternative ", a));
}

} // namespace

DragModel::DragModel(const Statements& dragged, int alternatives, std::uint64_t seed)
    : m_Model(AhpHierarchy::Create("Drag")), m_Alternatives(alternatives) {
    std::mt19937_64 rng(seed);
    AhpHierarchy& m = *m_Model;
    addAlternatives(m, alternatives);
    AhpGoal* top = addGoal(m, 1);
    m.SetTopGoal("G1");
    int key = 2;
    // The dragged criterion is the first child, G2. With n = 10 its leaves are G3 to G12, and the
    // two other children are G13 and G17 with three leaves each.
    const int childCounts[3] = {dragged.n, 3, 3};
    for (int c = 0; c < 3; ++c) {
        AhpGoal* mid = addGoal(m, key++);
        m.Link("G1", mid->Name);
        for (int l = 0; l < childCounts[c]; ++l) {
            AhpGoal* leaf = addGoal(m, key++);
            m.Link(mid->Name, leaf->Name);
            rate(*leaf, alternatives, rng);
        }
        mid->StoreActiveStatements(toMatrix(c == 0 ? dragged : makeDense(3, seed + c, 0, 8).st));
        if (c == 0)
            m_Dragged = mid;
    }
    top->StoreActiveStatements(toMatrix(makeDense(3, seed + 7, 0, 8).st));
    m.Calculation();
}

std::vector<std::vector<Range>> DragModel::childIntervals(const AhpGoal& goal) const {
    std::vector<std::vector<Range>> out;
    for (int c = 1; c <= goal.SubGoals.Count(); ++c) {
        // out[2][0] is the interval of the third child for the first alternative; both engine
        // tables count from 1.
        const TIntervalArray& a = *goal.SubGoals[c]->GetWeightPtr();
        std::vector<Range> col;
        for (int r = 1; r <= m_Alternatives; ++r)
            col.push_back({a[r].Lower, a[r].Upper});
        out.push_back(std::move(col));
    }
    return out;
}

std::vector<Range> DragModel::valueIntervals(const AhpGoal& goal) const {
    std::vector<Range> out;
    for (int r = 1; r <= m_Alternatives; ++r)
        out.push_back({goal.GetWeightBound(r, true), goal.GetWeightBound(r, false)});
    return out;
}

std::unique_ptr<AhpHierarchy> makeLargestModel(int b, int alternatives, bool kivar,
                                               std::uint64_t seed) {
    auto model = AhpHierarchy::Create("Largest");
    AhpHierarchy& m = *model;
    m.Method = kivar ? WeightingMethod::KIVAR : WeightingMethod::PAIRS;
    std::mt19937_64 rng(seed);
    addAlternatives(m, alternatives);
    // The structure first: linking rebuilds a criterion for its new number of children, which
    // drops statements on positions it does not have yet.
    int key = 1;
    AhpGoal* top = addGoal(m, key++);
    m.SetTopGoal(top->Name);
    std::vector<AhpGoal*> inner{top};
    std::vector<AhpGoal*> leaves;
    for (int c = 0; c < b; ++c) {
        AhpGoal* mid = addGoal(m, key++);
        m.Link(top->Name, mid->Name);
        inner.push_back(mid);
        for (int l = 0; l < b; ++l) {
            AhpGoal* leaf = addGoal(m, key++);
            m.Link(mid->Name, leaf->Name);
            leaves.push_back(leaf);
        }
    }
    // Seeds count up from seed * 1000, so each matrix has its own. With b = 10 there are 1 + 10 +
    // 100 = 111 criteria: the 11 inner ones get statements in either mode, the 100 leaves only
    // with kivar, where the matrix size is the number of alternatives.
    std::uint64_t k = seed * 1000;
    for (AhpGoal* g : inner)
        g->StoreActiveStatements(toMatrix(makeDense(b, ++k, 0, 8).st));
    for (AhpGoal* leaf : leaves) {
        rate(*leaf, alternatives, rng);
        if (kivar)
            leaf->StoreActiveStatements(toMatrix(makeDense(alternatives, ++k, 0, 8).st));
    }
    m.Calculation();
    return model;
}

} // namespace bench
