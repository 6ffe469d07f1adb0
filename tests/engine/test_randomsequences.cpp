// Seeded random statement sequences: after every statement the vertex list must be the exact
// vertex set of the applied bounds, the closure the exact largest ratio, and every way of
// rebuilding must agree with the plain replay.

#include "support_bruteforce.h"

#include "engine/tweightpolytope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

using namespace EngineTest;

namespace {

struct Generator {
    std::mt19937 rng;
    explicit Generator(unsigned seed) : rng(seed) {}
    int item(int n) { return std::uniform_int_distribution<int>(1, n)(rng); }
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
    // Half the values have two decimals from 0.1 to 4, the rest are fractions from 1/9 to 9, so
    // none is zero and equal or reciprocal values can recur.
    double typed() {
        if (unit() < 0.5) {
            return std::round(std::uniform_real_distribution<double>(0.1, 4.0)(rng) * 100) / 100;
        }
        const int p = std::uniform_int_distribution<int>(1, 9)(rng);
        const int q = std::uniform_int_distribution<int>(1, 9)(rng);
        return static_cast<double>(p) / q;
    }
};

// Means w_I <= V * w_J. I = 0 marks that nothing has been stated yet; nextStatement tests for it
// before it reads p at these indices.
struct Statement {
    int I;
    int J;
    double V;
};

// One statement of a drag, a typed value, an equality, a removal or a contradiction.
Statement nextStatement(Generator& g, const TWeightPolytope& p, const Statement& last) {
    const int n = p.ItemCount();
    if (last.I != 0 && p.Statement(last.J, last.I) < FiniteLimit && g.unit() < 0.3) {
        // The next pixel of a drag on the same bar end, mostly outwards.
        const double factors[] = {1.05, 1.2, 1.02, 0.97};
        const double f = factors[std::uniform_int_distribution<int>(0, 3)(g.rng)];
        return {last.I, last.J, p.Statement(last.J, last.I) * f};
    }
    int i = g.item(n);
    // Draws from n - 1 values and steps over i, so the other items are equally likely: with n = 4
    // and i = 2, draws 1, 2, 3 become 1, 3, 4. This needs n >= 2.
    int j = g.item(n - 1);
    if (j >= i) {
        ++j;
    }
    const double stated = p.Statement(j, i);
    const double opposite = p.Statement(i, j);
    // One draw is held against rising limits, and a branch whose condition fails leaves it to a
    // later one. For a pair already stated, 0.35 gives an equality if the opposite pair is stated
    // too, otherwise a tightening.
    const double kind = g.unit();
    if (kind < 0.30 || (stated >= FiniteLimit && kind < 0.75)) {
        return {i, j, g.typed()};
    }
    if (kind < 0.42 && opposite < FiniteLimit) {
        // The reciprocal of the opposite bound fixes the ratio; sometimes as a file keeps it.
        double v = 1.0 / opposite;
        if (g.unit() < 0.5) {
            std::ostringstream s;
            // 1/3 comes back as 0.333333333333333, just under the reciprocal of 3, so taken
            // literally the two bounds contradict each other.
            s.precision(15);
            s << v;
            v = std::stod(s.str());
        }
        return {i, j, v};
    }
    if (kind < 0.55 && stated < FiniteLimit) {
        return {i, j, stated * (g.unit() < 0.5 ? 0.9 : 0.99)};
    }
    if (kind < 0.70 && stated < FiniteLimit) {
        return {i, j, stated * (g.unit() < 0.5 ? 1.1 : 1.01)};
    }
    if (kind < 0.80 && stated < FiniteLimit) {
        return {i, j, NoBound};
    }
    // A lower ratio of 0 leaves nothing to undercut. With w1 <= 2 w2 in force, w2 / w1 is at least
    // 0.5 and the result is w2 <= 0.4 w1.
    if (kind < 0.90 && p.LowerRatio(j, i) > 0) {
        return {i, j, p.LowerRatio(j, i) * 0.8}; // contradicts the bounds in force
    }
    if (p.UpperRatio(j, i) < FiniteLimit) {
        return {i, j, p.UpperRatio(j, i) * (g.unit() < 0.5 ? 1.0 : 1.5)}; // implied, redundant
    }
    return {i, j, g.typed()};
}

bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

::testing::AssertionResult closureIsLargestRatio(const TWeightPolytope& p,
                                                 const std::vector<Point>& exact) {
    const int n = p.ItemCount();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (r == c) {
                continue;
            }
            // The largest w_c / w_r over the set is reached at a vertex, so checking the vertices
            // is enough. A vertex where only w_r is zero leaves the ratio unlimited; one where
            // both are zero says nothing about it.
            double largest = 0;
            for (const Point& w : exact) {
                const double wr = w[r - 1];
                const double wc = w[c - 1];
                if (wc > 1e-12) {
                    largest = wr > 1e-12 ? std::max(largest, wc / wr) : INFINITY;
                }
            }
            const double upper = p.UpperRatio(r, c);
            // A large ratio such as 200 * 200 is reported as no bound and is skipped here. Below
            // 9000 the values must match even then, which catches a bound missing from the
            // closure.
            if ((upper < FiniteLimit || largest < 9000) && !near(upper, largest)) {
                return ::testing::AssertionFailure()
                       << "UpperRatio(" << r << ", " << c << ") = " << upper << ", largest ratio "
                       << largest;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The order decides which of two contradicting statements wins: w1 <= w2 comes at i = 1 and is
// applied, then w2 <= 0.5 w1 at i = 2 is refused and only stored.
void plainReplay(TWeightPolytope& p, int n, const TRatioMatrix& s) {
    p.Rebuild(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (s[j][i] < FiniteLimit) {
                if (p.CanAddIncrementally(i, s[j][i], j)) {
                    p.AddRatioBound(i, j, s[j][i]);
                } else {
                    p.StoreStatement(i, j, s[j][i]);
                }
            }
        }
    }
}

struct SizeCase {
    int n;
    int sequences;
    int steps;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << "n = " << c.n;
}

class RandomSequences : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RandomSequences, EveryStepIsExact) {
    const SizeCase c = GetParam();
    const bool crossCheckTree = c.n <= 5;
    for (int seq = 0; seq < c.sequences; ++seq) {
        // The seed depends on n and seq alone (n = 4, seq = 7 gives 4007), so a failing sequence
        // can be repeated exactly.
        Generator g(static_cast<unsigned>(1000 * c.n + seq));
        TWeightPolytope p;
        TWeightPolytope tree(TVertexRoute::PathTree);
        p.Rebuild(c.n);
        tree.Rebuild(c.n);
        std::ostringstream history;
        Statement last{0, 0, 0};
        for (int step = 0; step < c.steps; ++step) {
            const Statement s = nextStatement(g, p, last);
            last = s;
            // Follows the branches of setConstraint and has to run before it, while p still holds
            // the old statement.
            const bool loosens =
                !p.CanAddIncrementally(s.I, s.V, s.J) && p.LoosensStatement(s.I, s.V, s.J);
            history << "(" << s.I << "," << s.J << "," << s.V << ") ";
            SCOPED_TRACE("n=" + std::to_string(c.n) + " seq=" + std::to_string(seq) + ": " +
                         history.str());
            setConstraint(p, s.I, s.J, s.V);
            ASSERT_FALSE(p.Vertices().empty());

            const std::vector<Point> exact = bruteForceVertices(c.n, appliedBounds(p));
            ASSERT_EQ(compareSets(vertexPoints(p), exact), "");
            ASSERT_TRUE(closureIsLargestRatio(p, exact));

            // The applied bounds are consistent: rebuilt in any order all of them apply.
            TWeightPolytope fromApplied;
            fromApplied.RebuildFrom(c.n, p.AppliedMatrix());
            ASSERT_EQ(compareSets(vertexPoints(fromApplied), exact), "");

            // Rebuilding from the statements: the plain replay, the same from scratch, and the
            // same starting from the current set all agree exactly.
            TWeightPolytope plain;
            plainReplay(plain, c.n, p.StatementMatrix());
            TWeightPolytope scratch;
            scratch.RebuildFrom(c.n, p.StatementMatrix());
            TWeightPolytope reused = p;
            reused.RebuildFrom(c.n, p.StatementMatrix());
            // Only a loosening rebuilds p in the replay's order. Otherwise p keeps what was
            // admitted as it was stated, which can differ: w3 <= 0.5 w1 stated first keeps w1 <=
            // w3 out of p, while the replay applies w1 <= w3 first.
            if (loosens) {
                ASSERT_EQ(p.AppliedMatrix(), plain.AppliedMatrix());
                ASSERT_EQ(p.UpperRatioMatrix(), plain.UpperRatioMatrix());
            }
            for (const TWeightPolytope* q : {&scratch, &reused}) {
                ASSERT_EQ(q->AppliedMatrix(), plain.AppliedMatrix());
                ASSERT_EQ(q->StatementMatrix(), plain.StatementMatrix());
                ASSERT_EQ(q->UpperRatioMatrix(), plain.UpperRatioMatrix());
                ASSERT_EQ(compareSets(vertexPoints(*q), vertexPoints(plain)), "");
            }

            // The tree carries its state from step to step like p, so it has to receive every
            // statement of the sequence.
            if (crossCheckTree) {
                setConstraint(tree, s.I, s.J, s.V);
                ASSERT_EQ(tree.AppliedMatrix(), p.AppliedMatrix());
                ASSERT_EQ(compareSets(vertexPoints(tree), exact), "") << "path tree route";
            }
        }
    }
}

// The test names come from n alone and must be unique, so each n can appear only once here.
INSTANTIATE_TEST_SUITE_P(Engine, RandomSequences,
                         ::testing::Values(SizeCase{2, 80, 12}, SizeCase{3, 80, 12},
                                           SizeCase{4, 80, 12}, SizeCase{5, 60, 12},
                                           SizeCase{6, 50, 10}, SizeCase{7, 40, 9}),
                         [](const auto& info) { return "n" + std::to_string(info.param.n); });

} // namespace
