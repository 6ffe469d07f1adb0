// Random value trees under all three methods: every value interval and every least
// difference equals the exact optimum found by an independent linear programme, and random
// feasible points never leave the intervals.
//
// The reference: on a tree, the products of local weights along the paths (the global
// weights g of the nodes) form a polytope with linear constraints - g(top) = 1, the children
// of a criterion sum to its g, and every applied ratio bound w_i <= v * w_j becomes
// g_i <= v * g_j. Values and value differences are linear in g once the rating ends are
// chosen, so each result is one LP, solved with GLPK.
#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/ahphierarchy.h"

namespace {

// An absolute tolerance is enough because ratings and weights, and so all values, lie between 0
// and 1.
constexpr double Eps = 1e-7;

// The criteria are listed in order of creation, the top one first, as plain pointers that this
// struct never deletes.
struct RandomModel {
    std::unique_ptr<AhpHierarchy> m = AhpHierarchy::Create("Random");
    std::vector<AhpGoal*> criteria;
};

// Creates the node first and links each child after its whole subtree is grown. The top branches
// while budget remains, a node at depth 1 does so two times in three, and depth 2 is always a
// leaf. The list size before the push makes the name unique: G0, G1 and so on.
AhpGoal* growCriterion(RandomModel& t, std::mt19937& rng, int depth, int& budget) {
    const std::string name = "G" + std::to_string(t.criteria.size());
    AhpGoal* g = t.m->AddGoal(name, name);
    t.criteria.push_back(g);
    std::uniform_int_distribution<int> coin(0, 2);
    if (depth < 2 && budget > 0 && (depth == 0 || coin(rng) != 0)) {
        const int n = std::uniform_int_distribution<int>(1, std::min(10, budget))(rng);
        // The whole group is taken from the shared budget before any child grows, so descendants
        // cannot use up places already given to later siblings. With 24 left and n = 10, the
        // subtrees below share 14.
        budget -= n;
        for (int c = 0; c < n; ++c) {
            AhpGoal* child = growCriterion(t, rng, depth + 1, budget);
            EXPECT_TRUE(t.m->Link(name, child->Name));
        }
    }
    return g;
}

// Works on whatever method is set. Statements drawn for one criterion can contradict each other,
// which is why the reference reads the applied bounds from the model and not the numbers drawn
// here.
void randomStatements(RandomModel& t, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (AhpGoal* g : t.criteria) {
        const int n = g->ChildCount();
        if (n >= 2) {
            const int count = std::uniform_int_distribution<int>(0, 2 * n)(rng);
            std::uniform_int_distribution<int> pick(1, n);
            for (int s = 0; s < count; ++s) {
                // Both picks are independent, so an item can also be paired with itself.
                const int i = pick(rng);
                const int j = pick(rng);
                // b is at least a, so a single statement never describes an empty range. If both
                // draws are 0.5, a is 1.1 and b is 2.2.
                const double a = 0.2 + 1.8 * unit(rng);
                const double b = a * (1.0 + 2.0 * unit(rng));
                switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
                case 0: // one end only
                    t.m->SetBound(g->Name, i, b, j);
                    break;
                case 1: // remove a statement
                    t.m->SetBound(g->Name, i, NoBound, j);
                    break;
                default: // a <= w_i / w_j <= b
                    t.m->SetBound(g->Name, i, b, j);
                    // A lower bound on one ratio is an upper bound on its inverse: w_i / w_j >=
                    // 0.5 is entered as w_j / w_i <= 2.
                    t.m->SetBound(g->Name, j, 1.0 / a, i);
                }
            }
        }
        if (g->IsLeaf()) {
            for (int k = 1; k <= t.m->Alternatives.Count(); ++k) {
                // Sorting the two draws into upper and lower end means the interval is never
                // reversed.
                const double x = unit(rng), y = unit(rng);
                t.m->SetValueBound(g->Name, k, false, std::max(x, y));
                t.m->SetValueBound(g->Name, k, true, std::min(x, y));
            }
        }
    }
}

// The LP over the subtree of one criterion.
class Reference {
public:
    // The rows and columns are built once here; later queries change just the objective. The
    // method is read first because it decides what addCriterion creates for a leaf.
    Reference(const AhpHierarchy& m, const AhpGoal* root)
        : m_Kivar(m.Method == WeightingMethod::KIVAR) {
        m_A = m.Alternatives.Count();
        m_Lp = glp_create_prob();
        const int rootCol = addColumn();
        // The chosen criterion counts as the top of its own tree, so its weight is fixed at 1 even
        // when it lies deeper in the model.
        glp_set_col_bnds(m_Lp, rootCol, GLP_FX, 1.0, 1.0);
        addCriterion(root, rootCol);
        glp_init_smcp(&m_Parm);
        m_Parm.msg_lev = GLP_MSG_OFF;
    }
    ~Reference() { glp_delete_prob(m_Lp); }
    // A copy would hold the same GLPK problem and delete it a second time.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Extreme of the value of r (maximise) or its least value, and min of value(r) - value(k).
    double value(int r, bool maximise) {
        // GLPK numbers columns from 1, so element 0 stays unused.
        std::vector<double> c(glp_get_num_cols(m_Lp) + 1, 0.0);
        // Weights cannot be negative, so the largest value takes every upper rating and the least
        // value every lower one, whatever the weights turn out to be. The rating ends can
        // therefore be fixed before solving.
        for (const RatedLeaf& l : m_Rated)
            c[l.col] = maximise ? l.goal->Ratings[r].Upper : l.goal->Ratings[r].Lower;
        // Under KIVAR the alternatives have columns of their own, and the value of r is simply the
        // sum of its columns over all leaves.
        for (const auto& cols : m_KivarLeaves)
            c[cols[r]] += 1.0;
        return solve(c, maximise ? GLP_MAX : GLP_MIN);
    }
    // The difference is least with r at its lower and k at its upper ratings: [0.4, 0.6] against
    // [0.1, 0.3] gives 0.1. For k = r a rated leaf contributes minus the width of its rating,
    // while under KIVAR the two additions cancel to 0.
    double minDifference(int r, int k) {
        std::vector<double> c(glp_get_num_cols(m_Lp) + 1, 0.0);
        for (const RatedLeaf& l : m_Rated)
            c[l.col] = l.goal->Ratings[r].Lower - l.goal->Ratings[k].Upper;
        for (const auto& cols : m_KivarLeaves) {
            c[cols[r]] += 1.0;
            c[cols[k]] -= 1.0;
        }
        return solve(c, GLP_MIN);
    }

private:
    struct RatedLeaf {
        const AhpGoal* goal;
        int col;
    };

    int addColumn() {
        const int col = glp_add_cols(m_Lp, 1);
        // GLPK creates a column fixed at zero, so it must be freed upwards. No upper limit is
        // needed because the sum rows tie every weight to its parent.
        glp_set_col_bnds(m_Lp, col, GLP_LO, 0.0, 0.0);
        return col;
    }
    void addRow(const std::vector<std::pair<int, double>>& terms, int type, double rhs) {
        const int row = glp_add_rows(m_Lp, 1);
        // The right side is passed as both limits, and GLPK uses the ones the row type calls for.
        glp_set_row_bnds(m_Lp, row, type, rhs, rhs);
        // GLPK reads both arrays from element 1, hence the dummy first entry, which the count
        // passed below leaves out.
        std::vector<int> ind{0};
        std::vector<double> val{0.0};
        for (auto [col, v] : terms) {
            ind.push_back(col);
            val.push_back(v);
        }
        glp_set_mat_row(m_Lp, row, static_cast<int>(terms.size()), ind.data(), val.data());
    }
    // Children columns summing to the criterion's column, plus its applied ratio bounds.
    std::vector<int> addChildren(const AhpGoal* g, int col, int n) {
        // Element 0 is a filler so that column numbers share the 1-based indices of children,
        // ratings and bounds.
        std::vector<int> cols(n + 1, 0);
        std::vector<std::pair<int, double>> sum{{col, -1.0}};
        for (int c = 1; c <= n; ++c) {
            cols[c] = addColumn();
            sum.emplace_back(cols[c], 1.0);
        }
        addRow(sum, GLP_FX, 0.0);
        // AppliedBound takes the limiting item first, the reverse of SetBound's order. A bound of
        // 2 for (r, c) becomes the row g_c - 2 * g_r <= 0, and pairs without a finite bound get no
        // row.
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c)
                if (r != c && g->Polytope.AppliedBound(r, c) < FiniteLimit) // w_c <= v * w_r
                    addRow({{cols[c], 1.0}, {cols[r], -g->Polytope.AppliedBound(r, c)}}, GLP_UP,
                           0.0);
        return cols;
    }
    // An inner node passes each child its own column to divide further. A KIVAR leaf divides its
    // column among the alternatives, and a rated leaf adds nothing to the constraints because its
    // ratings enter through the objective.
    void addCriterion(const AhpGoal* g, int col) {
        if (!g->IsLeaf()) {
            const std::vector<int> cols = addChildren(g, col, g->SubGoals.Count());
            for (int c = 1; c <= g->SubGoals.Count(); ++c)
                addCriterion(g->SubGoals[c], cols[c]);
        } else if (m_Kivar) {
            m_KivarLeaves.push_back(addChildren(g, col, m_A));
        } else {
            m_Rated.push_back({g, col});
        }
    }
    double solve(const std::vector<double>& c, int direction) {
        glp_set_obj_dir(m_Lp, direction);
        // Every coefficient is written again, zeros included, so nothing of the previous query
        // remains in the objective.
        for (int j = 1; j < static_cast<int>(c.size()); ++j)
            glp_set_obj_coef(m_Lp, j, c[j]);
        // A return of 0 just says that the solver ran; it is also returned for a problem without a
        // solution, so the status must be checked as well.
        EXPECT_EQ(glp_simplex(m_Lp, &m_Parm), 0);
        EXPECT_EQ(glp_get_status(m_Lp), GLP_OPT);
        return glp_get_obj_val(m_Lp);
    }

    bool m_Kivar;
    int m_A = 0;
    glp_prob* m_Lp;
    glp_smcp m_Parm{};
    std::vector<RatedLeaf> m_Rated;
    std::vector<std::vector<int>> m_KivarLeaves;
};

// One feasible resolution of all imprecision: a random convex combination of each
// criterion's vertices and a random point of every rating; values per alternative.
std::vector<double> sampleValues(const AhpHierarchy& m, const AhpGoal* g, std::mt19937& rng) {
    const int A = m.Alternatives.Count();
    std::vector<double> value(A + 1, 0.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::array<double, MaxItems + 1> w{};
    // A leaf rated directly has no weights to draw, so its polytope is not touched.
    if (!(g->IsLeaf() && m.Method != WeightingMethod::KIVAR)) {
        double total = 0.0;
        for (const TVertex& v : g->Polytope.Vertices()) {
            // 1 - unit lies above 0, so the logarithm is finite. Dividing by the total later turns
            // the draws into shares that sum to 1: draws of 1 and 3 become 0.25 and 0.75, and such
            // a mixture of vertices meets every constraint they meet.
            const double lambda = -std::log(1.0 - unit(rng));
            total += lambda;
            for (int c = 1; c <= MaxItems; ++c)
                w[c] += lambda * v.Coord[c];
        }
        for (double& x : w)
            x /= total;
    }
    if (g->IsLeaf()) {
        // A rating of [0.2, 0.6] with a draw of 0.25 gives 0.3; each alternative gets its own
        // draw.
        for (int r = 1; r <= A; ++r)
            value[r] = m.Method == WeightingMethod::KIVAR
                           ? w[r]
                           : g->Ratings[r].Lower + unit(rng) * g->Ratings[r].Width();
        return value;
    }
    // The child values are complete before they are weighted, so the result is one consistent
    // choice for the whole subtree.
    for (int c = 1; c <= g->SubGoals.Count(); ++c) {
        const std::vector<double> child = sampleValues(m, g->SubGoals[c], rng);
        for (int r = 1; r <= A; ++r)
            value[r] += w[c] * child[r];
    }
    return value;
}

} // namespace

class RandomTrees : public ::testing::TestWithParam<WeightingMethod> {};

TEST_P(RandomTrees, IntervalsAndLeastDifferencesAreExact) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Mixing the method into the seed gives each method its own sequence of trees.
        std::mt19937 rng(seed * 7919u + static_cast<unsigned>(GetParam()));
        RandomModel t;
        const int A = std::uniform_int_distribution<int>(1, 10)(rng);
        for (int a = 1; a <= A; ++a)
            t.m->AddAlternative("A" + std::to_string(a), "");
        int budget = 24;
        t.m->SetTopGoal(growCriterion(t, rng, 0, budget)->Name);
        t.m->SetMethod(GetParam());
        t.m->Calculation();
        // No Calculation() follows the last round of statements, so the results checked below have
        // to be kept current by the setters themselves.
        randomStatements(t, rng);
        // Seeds 3, 6, 9 and 12 take this path. The last round of statements comes after the return
        // to the tested method, so the checks always see that method.
        if (seed % 3 == 0) { // through a method switch and back, then once more statements
            const WeightingMethod other = GetParam() == WeightingMethod::SMART
                                              ? WeightingMethod::PAIRS
                                              : WeightingMethod::SMART;
            t.m->SetMethod(other);
            t.m->Calculation();
            randomStatements(t, rng);
            t.m->SetMethod(GetParam());
            t.m->Calculation();
            randomStatements(t, rng);
        }
        // Checked for the whole tree first, since a criterion without valid weights would leave
        // the linear programme with no optimum to compare.
        for (const AhpGoal* g : t.criteria)
            ASSERT_FALSE(g->WeightInvalid) << "seed " << seed << " " << g->Name;

        // Each criterion serves in turn as the root of its own reference, so inner nodes and
        // leaves are checked as closely as the top.
        for (const AhpGoal* g : t.criteria) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " criterion " + g->Name);
            Reference lp(*t.m, g);
            const TIntervalArray& values = *g->GetWeightPtr();
            for (int r = 1; r <= A; ++r) {
                EXPECT_NEAR(values[r].Lower, lp.value(r, false), Eps) << "alternative " << r;
                EXPECT_NEAR(values[r].Upper, lp.value(r, true), Eps) << "alternative " << r;
                for (int k = 1; k <= A; ++k)
                    EXPECT_NEAR(g->MinDifference[r][k], lp.minDifference(r, k), Eps)
                        << r << " over " << k;
            }
            // Samples can expose an interval that is too narrow but not one that is too wide. They
            // need no solver, so they also guard against an error shared by model and reference.
            for (int sample = 0; sample < 8; ++sample) {
                const std::vector<double> v = sampleValues(*t.m, g, rng);
                for (int r = 1; r <= A; ++r) {
                    EXPECT_GE(v[r], values[r].Lower - Eps);
                    EXPECT_LE(v[r], values[r].Upper + Eps);
                    for (int k = 1; k <= A; ++k)
                        EXPECT_GE(v[r] - v[k], g->MinDifference[r][k] - Eps);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, RandomTrees,
                         ::testing::Values(WeightingMethod::KIVAR, WeightingMethod::PAIRS,
                                           WeightingMethod::SMART),
                         [](const auto& info) {
                             // GoogleTest would otherwise number the variants; these names show
                             // the method in the test name.
                             switch (info.param) {
                             case WeightingMethod::KIVAR:
                                 return std::string("KIVAR");
                             case WeightingMethod::PAIRS:
                                 return std::string("PAIRS");
                             default:
                                 return std::string("SMART");
                             }
                         });
