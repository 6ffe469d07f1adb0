// Unit and regression tests of TWeightPolytope against hand-worked sets and the brute force.

#include "support_bruteforce.h"

#include "engine/tweightpolytope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace EngineTest;

namespace {

struct Step {
    int I;
    int J;
    double V;
};

TWeightPolytope run(int n, const std::vector<Step>& steps,
                    TVertexRoute route = TVertexRoute::DoubleDescription) {
    TWeightPolytope p(route);
    p.Rebuild(n);
    for (const Step& s : steps) {
        setConstraint(p, s.I, s.J, s.V);
    }
    return p;
}

bool contains(const TWeightPolytope& p, const Point& x, double tol) {
    const auto pts = vertexPoints(p);
    return std::any_of(pts.begin(), pts.end(), [&](const Point& q) {
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (std::fabs(q[k] - x[k]) > tol) {
                return false;
            }
        }
        return true;
    });
}

} // namespace

TEST(TWeightPolytope, ConstructionAndRebuildGiveTheFreeSimplex) {
    TWeightPolytope p;
    EXPECT_EQ(p.ItemCount(), 0);
    EXPECT_TRUE(p.Vertices().empty());
    for (int r = 1; r <= MaxItems; ++r) {
        for (int c = 1; c <= MaxItems; ++c) {
            EXPECT_EQ(p.UpperRatio(r, c), NoBound);
            EXPECT_EQ(p.Statement(r, c), NoBound);
            EXPECT_EQ(p.LowerRatio(r, c), 0.0);
        }
    }
    p.Rebuild(4);
    ASSERT_EQ(p.Vertices().size(), 4U);
    for (int k = 0; k < 4; ++k) { // listed e_4 .. e_1
        for (int c = 1; c <= MaxItems; ++c) {
            EXPECT_EQ(p.Vertices()[k].Coord[c], c == 4 - k ? 1.0 : 0.0);
        }
    }
    p.FreeVertices();
    EXPECT_TRUE(p.Vertices().empty());
}

TEST(TWeightPolytope, BruteForceMatchesHandWorkedSet) {
    // w1 <= 2 w2 and w3 <= 2 w2.
    const std::vector<Point> hand = {
        {0, 1, 0}, {2.0 / 3, 1.0 / 3, 0}, {0, 1.0 / 3, 2.0 / 3}, {0.4, 0.2, 0.4}};
    EXPECT_EQ(compareSets(bruteForceVertices(3, {{1, 2, 2}, {3, 2, 2}}), hand), "");
    // w1 <= 2 w2 on two items: e2 and (2/3, 1/3).
    EXPECT_EQ(compareSets(bruteForceVertices(2, {{1, 2, 2}}), {{0, 1}, {2.0 / 3, 1.0 / 3}}), "");
}

TEST(TWeightPolytope, AdmissionAndLoosening) {
    TWeightPolytope p;
    p.Rebuild(3);
    setConstraint(p, 1, 2, 2.0); // w1 <= 2 w2
    EXPECT_EQ(p.UpperRatio(2, 1), 2.0);
    EXPECT_EQ(p.LowerRatio(1, 2), 0.5);
    EXPECT_EQ(p.LowerRatio(2, 1), 0.0); // no bound the other way
    struct Case {
        int I, J;
        double V;
        bool admitted, loosens;
    } cases[] = {
        {1, 2, 2.0, true, false},          {1, 2, 1.5, true, false},
        {1, 2, 3.0, false, true},          {2, 1, 0.5, true, false},
        {2, 1, 0.4999, false, false},      {2, 1, 0.5 * (1 - 1e-12), true, false},
        {1, 1, 1.0, false, false},         {0, 2, 1.0, false, false},
        {1, 4, 1.0, false, false},         {3, 1, NoBound, false, false},
        {3, 1, FiniteLimit, false, false}, {3, 1, 0.0, false, false},
        {3, 1, -1.0, false, false},        {3, 1, 9999.99, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.CanAddIncrementally(c.I, c.V, c.J), c.admitted)
            << c.I << " " << c.V << " " << c.J;
        EXPECT_EQ(p.LoosensStatement(c.I, c.V, c.J), c.loosens) << c.I << " " << c.V << " " << c.J;
    }
}

TEST(TWeightPolytope, StoredOnlyStatementsChangeNothingButStatement) {
    TWeightPolytope p = run(3, {{1, 2, 1.0}, {3, 1, 2.0}});
    const auto before = vertexPoints(p);
    const TRatioMatrix upper = p.UpperRatioMatrix();
    setConstraint(p, 2, 1, 0.5); // below the implied lower bound 1: contradicts
    setConstraint(p, 3, 2, 5.0); // above the implied upper bound 2: redundant
    EXPECT_EQ(p.Statement(1, 2), 0.5);
    EXPECT_EQ(p.Statement(2, 3), 5.0);
    EXPECT_EQ(p.AppliedBound(1, 2), NoBound);
    EXPECT_EQ(p.AppliedBound(2, 3), NoBound);
    EXPECT_EQ(p.UpperRatioMatrix(), upper);
    EXPECT_EQ(compareSets(vertexPoints(p), before), "");
}

TEST(TWeightPolytope, LooseningReplaysInColumnOrder) {
    // w2 <= 0.5 w1 stated last contradicts w1 <= w2 and is only stored. Loosening a third
    // statement replays column 1 first: Statement[2][1] (w1 <= w2) then column 2:
    // Statement[1][2] (w2 <= 0.5 w1) is refused again.
    TWeightPolytope p = run(3, {{1, 2, 1.0}, {3, 1, 2.0}, {2, 1, 0.5}, {3, 1, 3.0}});
    EXPECT_EQ(p.AppliedBound(2, 1), 1.0);
    EXPECT_EQ(p.AppliedBound(1, 2), NoBound);
    EXPECT_EQ(p.AppliedBound(1, 3), 3.0);
    EXPECT_EQ(p.Statement(1, 2), 0.5);
    // Now the contradicting one comes first in column order: w1 <= w3 and w3 <= 0.5 w1.
    TWeightPolytope q = run(3, {{3, 1, 0.5}, {1, 3, 1.0}, {2, 3, 4.0}, {2, 3, 5.0}});
    // Incrementally w3 <= 0.5 w1 came first; after the rebuild column 1 (i = 1) again holds
    // w1 <= w3 -> Statement[3][1] = 1 applied before column 3's w3 <= 0.5 w1.
    EXPECT_EQ(q.AppliedBound(3, 1), 1.0);
    EXPECT_EQ(q.AppliedBound(1, 3), NoBound);
    EXPECT_EQ(compareSets(vertexPoints(q), bruteForceVertices(3, appliedBounds(q))), "");
}

TEST(TWeightPolytope, ClosureBeyondNoBoundStillRefusesContradictions) {
    // w2 <= 200 w1, w3 <= 200 w2: w1 >= w3 / 40000. The reader shows no bound (NoBound, 0),
    // but w1 <= 1e-5 w3 would empty the set and is refused.
    TWeightPolytope p = run(3, {{2, 1, 200.0}, {3, 2, 200.0}});
    EXPECT_EQ(p.UpperRatio(1, 3), NoBound);
    EXPECT_EQ(p.LowerRatio(3, 1), 0.0);
    EXPECT_FALSE(p.CanAddIncrementally(1, 1e-5, 3));
    EXPECT_TRUE(p.CanAddIncrementally(1, 3e-5, 3));
    setConstraint(p, 1, 3, 1e-5);
    EXPECT_FALSE(p.Vertices().empty());
    EXPECT_EQ(compareSets(vertexPoints(p), bruteForceVertices(3, appliedBounds(p))), "");
}

// Each case once failed: vertices missing, an empty list, or points violating a bound.
struct Regression {
    const char* name;
    int n;
    std::vector<Step> steps;
    std::vector<Point> mustContain; // checked to 1e-4
};

void PrintTo(const Regression& r, std::ostream* os) {
    *os << r.name;
}

class RegressionCases : public ::testing::TestWithParam<Regression> {};

TEST_P(RegressionCases, VertexSetIsExactForTheAppliedBounds) {
    const Regression& c = GetParam();
    for (const TVertexRoute route : {TVertexRoute::DoubleDescription, TVertexRoute::PathTree}) {
        SCOPED_TRACE(route == TVertexRoute::PathTree ? "path tree" : "double description");
        TWeightPolytope p = run(c.n, c.steps, route);
        ASSERT_FALSE(p.Vertices().empty());
        const auto bounds = appliedBounds(p);
        EXPECT_EQ(compareSets(vertexPoints(p), bruteForceVertices(c.n, bounds)), "");
        for (const Point& x : c.mustContain) {
            EXPECT_TRUE(contains(p, x, 1e-4)) << describe({x});
        }
        for (const Point& w : vertexPoints(p)) {
            double sum = 0;
            for (double x : w) {
                sum += x;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12);
            for (const Bound& b : bounds) {
                EXPECT_LE(w[b.I - 1], b.V * w[b.J - 1] * (1 + 1e-9) + 1e-15);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, RegressionCases,
    ::testing::Values(
        Regression{"support_with_no_link", 3, {{1, 2, 2}, {3, 2, 2}}, {{0.4, 0.2, 0.4}}},
        Regression{"typed_equality", 2, {{2, 1, 4.0 / 9}, {1, 2, 2.25}}, {{9.0 / 13, 4.0 / 13}}},
        Regression{"near_equality_then_equality",
                   2,
                   {{2, 1, 2.0004}, {1, 2, 0.5}, {2, 1, 2.0}},
                   {{1.0 / 3, 2.0 / 3}}},
        Regression{"merge_keeps_cut_point",
                   2,
                   {{1, 2, 0.82}, {2, 1, 11.0 / 9}, {1, 2, 9.0 / 11}},
                   {{0.45, 0.55}}},
        // w3 <= 1.5 w1 equals the implied lower bound of w3 / w1: it is applied and fixes
        // the chain w1 = 6/7 w2 = 2/3 w3, one point.
        Regression{"bound_at_implied_lower",
                   3,
                   {{1, 2, 6.0 / 7}, {2, 3, 7.0 / 9}, {3, 1, 1.5}, {3, 2, 8.0 / 3}},
                   {{6.0 / 22, 7.0 / 22, 9.0 / 22}}},
        Regression{
            "stored_only_ignored", 3, {{1, 2, 1}, {2, 1, 0.5}, {3, 1, 2}}, {{0.25, 0.25, 0.5}}},
        Regression{"no_bound_value_not_applied",
                   2,
                   {{2, 1, 2}, {1, 2, 10000.0}},
                   {{1, 0}, {1.0 / 3, 2.0 / 3}}},
        Regression{"rebuild_respects_bound",
                   5,
                   {{2, 4, 1.26},
                    {4, 3, 6},
                    {5, 3, 10},
                    {3, 1, 0.2},
                    {4, 1, 50.0 / 57},
                    {3, 2, 0.18},
                    {4, 3, 8}},
                   {}},
        Regression{"pair_fixed_both_ways", 3, {{1, 2, 3}, {2, 1, 1.0 / 3}}, {{0.75, 0.25, 0}}},
        Regression{"loosen_to_no_bound", 3, {{1, 2, 2}, {2, 3, 1}, {1, 2, NoBound}}, {{1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TWeightPolytope, NoBoundValueCutsNothing) {
    TWeightPolytope p = run(2, {{2, 1, 2}, {1, 2, 10000.0}});
    EXPECT_EQ(p.AppliedBound(2, 1), NoBound);
    EXPECT_FALSE(contains(p, {0, 1}, 1e-12));
    // A loosening to no bound removes the first statement as well.
    setConstraint(p, 2, 1, NoBound);
    EXPECT_EQ(compareSets(vertexPoints(p), {{1, 0}, {0, 1}}), "");
}

TEST(TWeightPolytope, EqualityPairSurvivesFifteenDigitRoundTrip) {
    TWeightPolytope p = run(3, {{1, 2, 3}, {2, 1, 1.0 / 3}, {3, 1, 0.5}});
    TRatioMatrix saved = p.StatementMatrix();
    ASSERT_EQ(saved[1][2], 1.0 / 3);
    saved[1][2] = 0.333333333333333; // what a file with 15 significant digits gives back
    TWeightPolytope reopened;
    reopened.RebuildFrom(3, saved);
    EXPECT_LT(reopened.AppliedBound(1, 2), FiniteLimit);
    EXPECT_EQ(compareSets(vertexPoints(reopened), vertexPoints(p)), "");
    EXPECT_EQ(vertexPoints(p).size(), 2U);
}

TEST(TWeightPolytope, EqualityOnlyCutsAndKeepsTheFace) {
    // w1 <= 2 w2 and w2 <= 3 w3 then w2 <= 0.5 w1: the new set is the face w1 = 2 w2.
    TWeightPolytope p = run(3, {{1, 2, 2}, {2, 3, 3}});
    setConstraint(p, 2, 1, 0.5);
    for (const Point& w : vertexPoints(p)) {
        EXPECT_NEAR(w[0], 2 * w[1], 1e-12);
    }
    EXPECT_EQ(compareSets(vertexPoints(p), bruteForceVertices(3, appliedBounds(p))), "");
}

TEST(TWeightPolytope, AllPairsDistinctBoundsGiveTheFullCount) {
    // All 90 ordered pairs with distinct bounds in 2.00..2.99: a set of C(18, 9) vertices.
    TRatioMatrix s{};
    for (auto& row : s) {
        row.fill(NoBound);
    }
    int k = 0;
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            if (i != j) {
                s[j][i] = 2.0 + 0.01 * k++;
            }
        }
    }
    TWeightPolytope p;
    p.RebuildFrom(10, s);
    ASSERT_EQ(p.Vertices().size(), 48620U);
    auto pts = vertexPoints(p);
    for (const Point& w : pts) {
        for (int i = 1; i <= 10; ++i) {
            for (int j = 1; j <= 10; ++j) {
                if (i != j) {
                    ASSERT_LE(w[i - 1], s[j][i] * w[j - 1] * (1 + 1e-9));
                }
            }
        }
    }
    std::sort(pts.begin(), pts.end());
    for (std::size_t v = 1; v < pts.size(); ++v) {
        double diff = 0;
        for (int c = 0; c < 10; ++c) {
            diff = std::max(diff, std::fabs(pts[v][c] - pts[v - 1][c]));
        }
        ASSERT_GT(diff, 1e-9);
    }
    // Loosening one bound (the slab beyond it is added) and tightening it again give the same
    // sets as building from scratch.
    for (const double v : {2.02, 2.035, 2.03}) {
        s[2][1] = v;
        setConstraint(p, 1, 2, v);
        TWeightPolytope scratch;
        scratch.RebuildFrom(10, s);
        EXPECT_EQ(compareSortedSets(vertexPoints(p), vertexPoints(scratch)), "") << v;
    }
}
