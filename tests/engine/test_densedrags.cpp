// Drags on criteria where every pair is bounded on both ends: loosening a bound that limits the
// set moves a large face outwards, and the vertices that appear beyond it must be exactly those
// of the loosened set, whether the slab between the old and new bound holds vertices of its
// own or not, and whether the bounds lie on a pixel grid (many vertices then have more than
// n - 1 tight bounds) or not.

#include "support_bruteforce.h"

#include "engine/tweightpolytope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

using namespace EngineTest;

namespace {

// One pixel of a 400 pixel bar on a logarithmic ratio scale over [1/9, 9].
const double Pixel = std::pow(81.0, 1.0 / 400.0);

struct DragCase {
    const char* Name;
    int N;
    bool PixelGrid; // bounds are whole pixels: products of bounds along cycles coincide
    int Criteria;
    int Drags;
    bool BruteForce; // otherwise checked against a rebuild from the unit simplex
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.Name;
}

// Every ordered pair bounded around a hidden weight vector: w_i <= (w*_i / w*_j)(1 + u) w_j.
TRatioMatrix denseStatements(std::mt19937& rng, int n, bool pixelGrid) {
    std::uniform_real_distribution<double> weight(1.0, 4.0);
    std::uniform_real_distribution<double> slack(0.05, 0.6);
    std::vector<double> truth(n + 1);
    for (int k = 1; k <= n; ++k) {
        truth[k] = weight(rng);
    }
    TRatioMatrix s{};
    for (auto& row : s) {
        row.fill(NoBound);
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) {
                continue;
            }
            double v = truth[i] / truth[j] * (1.0 + slack(rng));
            if (pixelGrid) {
                v = std::pow(Pixel, std::ceil(std::log(v) / std::log(Pixel)));
            }
            s[j][i] = v;
        }
    }
    return s;
}

class DenseDrags : public ::testing::TestWithParam<DragCase> {};

TEST_P(DenseDrags, EveryStepIsExact) {
    const DragCase c = GetParam();
    for (int criterion = 0; criterion < c.Criteria; ++criterion) {
        std::mt19937 rng(
            static_cast<unsigned>(7919 * c.N + 31 * criterion + (c.PixelGrid ? 1 : 0)));
        TWeightPolytope p;
        p.Rebuild(c.N);
        const TRatioMatrix initial = denseStatements(rng, c.N, c.PixelGrid);
        for (int i = 1; i <= c.N; ++i) {
            for (int j = 1; j <= c.N; ++j) {
                if (i != j) {
                    setConstraint(p, i, j, initial[j][i]);
                }
            }
        }
        std::ostringstream history;
        for (int drag = 0; drag < c.Drags; ++drag) {
            const int i = std::uniform_int_distribution<int>(1, c.N)(rng);
            int j = std::uniform_int_distribution<int>(1, c.N - 1)(rng);
            j += j >= i ? 1 : 0;
            // One pixel out and back, then wider: a few pixels out in one step, back in
            // single pixels, so that some slabs hold vertices of the set without the bound.
            const int moves[] = {1, -1, 1, 3, -1, -1, -1, 8, -8};
            for (const int pixels : moves) {
                const double v = p.Statement(j, i) * std::pow(Pixel, pixels);
                history << "(" << i << "," << j << "," << pixels << ") ";
                SCOPED_TRACE("criterion " + std::to_string(criterion) + ": " + history.str());
                setConstraint(p, i, j, v);
                ASSERT_FALSE(p.Vertices().empty());
                ASSERT_EQ(p.StatementMatrix()[j][i], v);
                if (c.BruteForce) {
                    ASSERT_EQ(compareSortedSets(vertexPoints(p),
                                                bruteForceVertices(c.N, appliedBounds(p))),
                              "");
                } else {
                    // The same bounds, cut into the unit simplex one by one.
                    TWeightPolytope scratch;
                    scratch.RebuildFrom(c.N, p.AppliedMatrix());
                    ASSERT_EQ(compareSortedSets(vertexPoints(p), vertexPoints(scratch)), "");
                }
                // Every tight set the next step starts from is the true one: cuts on the dragged
                // pair and its opposite end rely on them.
                TWeightPolytope reused = p;
                reused.AddRatioBound(i, j, v / Pixel);
                const double opposite = reused.UpperRatio(i, j) / Pixel;
                if (reused.CanAddIncrementally(j, opposite, i)) {
                    reused.AddRatioBound(j, i, opposite);
                }
                TWeightPolytope cut;
                cut.RebuildFrom(c.N, reused.AppliedMatrix());
                ASSERT_EQ(compareSortedSets(vertexPoints(reused), vertexPoints(cut)), "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, DenseDrags,
                         ::testing::Values(DragCase{"n4", 4, false, 12, 8, true},
                                           DragCase{"n5", 5, false, 6, 6, true},
                                           DragCase{"n5_pixels", 5, true, 6, 6, true},
                                           DragCase{"n6", 6, false, 1, 2, true},
                                           DragCase{"n8", 8, false, 3, 6, false},
                                           DragCase{"n8_pixels", 8, true, 3, 6, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// A bound through a vertex of the set the other bounds leave: that vertex has one tight bound
// more than it needs, stays a vertex when the bound is loosened, and its edges beyond the
// bound are found from it.
TEST(DenseDrags, LooseningABoundThroughAVertexKeepsIt) {
    int cases = 0;
    for (int n = 3; n <= 5; ++n) {
        for (int criterion = 0; criterion < 2; ++criterion) {
            std::mt19937 rng(static_cast<unsigned>(104729 * n + criterion));
            const TRatioMatrix all = denseStatements(rng, n, false);
            const int i = 1;
            const int j = 2;
            TRatioMatrix others = all;
            others[j][i] = NoBound;
            TWeightPolytope without;
            without.RebuildFrom(n, others);
            const double lowest = without.LowerRatio(j, i);
            const double highest = without.UpperRatio(j, i);
            for (const TVertex& v : without.Vertices()) {
                const double r = v.Coord[i] / v.Coord[j];
                if (!(r > lowest * 1.01 && r < highest / 1.01)) {
                    continue;
                }
                SCOPED_TRACE("n " + std::to_string(n) + " criterion " + std::to_string(criterion) +
                             " ratio " + std::to_string(r));
                TRatioMatrix through = others;
                through[j][i] = r;
                TWeightPolytope p;
                p.RebuildFrom(n, through);
                ASSERT_EQ(p.AppliedBound(j, i), r);
                for (const int pixels : {1, 5}) {
                    TWeightPolytope loosened = p;
                    setConstraint(loosened, i, j, r * std::pow(Pixel, pixels));
                    const std::vector<Point> exact = bruteForceVertices(n, appliedBounds(loosened));
                    ASSERT_EQ(compareSortedSets(vertexPoints(loosened), exact), "");
                    TWeightPolytope cut = loosened;
                    cut.AddRatioBound(i, j, r);
                    ASSERT_EQ(compareSortedSets(vertexPoints(cut), vertexPoints(p)), "");
                }
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 10);
}
