/*
 * Produces reference results for the polytope tests and states bounds the way the model does. A
 * test feeds setConstraint, reads the bounds in force with appliedBounds and passes them to
 * bruteForceVertices, which solves small linear systems without the polytope's own vertex code.
 * vertexPoints puts the polytope's list into the same 0-based form. The compare functions return
 * an empty string on a match, so a failed ASSERT_EQ against "" prints the difference.
 */
#include "support_bruteforce.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace EngineTest {

namespace {

constexpr double FeasibleSlack = 1e-9;

// Solves a * x = b (size s) by Gaussian elimination with partial pivoting; false if singular.
bool solveSquare(std::vector<std::vector<double>> a, std::vector<double> b,
                 std::vector<double>& x) {
    const std::size_t s = b.size();
    for (std::size_t col = 0; col < s; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < s; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return false;
        }
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        // Rows above the pivot are cleared too, so the matrix ends up diagonal and needs no back
        // substitution. Rows 1 -2 | 0 and 1 1 | 1 become 1 0 | 2/3 and 0 3 | 1, which gives x =
        // (2/3, 1/3).
        for (std::size_t r = 0; r < s; ++r) {
            if (r == col) {
                continue;
            }
            const double factor = a[r][col] / a[col][col];
            for (std::size_t c = col; c < s; ++c) {
                a[r][c] -= factor * a[col][c];
            }
            b[r] -= factor * b[col];
        }
    }
    x.resize(s);
    for (std::size_t r = 0; r < s; ++r) {
        x[r] = b[r] / a[r][r];
    }
    return true;
}

bool feasible(const Point& w, const std::vector<Bound>& bounds) {
    for (const double x : w) {
        if (x < -FeasibleSlack) {
            return false;
        }
    }
    for (const Bound& b : bounds) {
        const double lhs = w[b.I - 1];
        const double rhs = b.V * w[b.J - 1];
        // The slack grows with the two sides, so rounding in a solved equation passes: 0.4 against
        // 0.4 - 1e-10 is over by 1e-10, and about 8e-10 is allowed.
        if (lhs - rhs > FeasibleSlack * (std::fabs(lhs) + std::fabs(rhs) + 1e-300)) {
            return false;
        }
    }
    return true;
}

bool close(const Point& a, const Point& b, double tol) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::fabs(a[k] - b[k]) > tol * std::max(1.0, std::fabs(a[k]))) {
            return false;
        }
    }
    return true;
}

// A vertex turns up again when more bounds are tight there than the system needs, or when a larger
// support solves to a zero weight. The first copy stays.
void addUnique(std::vector<Point>& list, const Point& p) {
    for (const Point& q : list) {
        if (close(p, q, 1e-9)) {
            return;
        }
    }
    list.push_back(p);
}

} // namespace

std::vector<Point> bruteForceVertices(int n, const std::vector<Bound>& bounds) {
    std::vector<Point> result;
    // Bit k - 1 stands for item k, so mask 5 means items 1 and 3. Mask 0 is left out because
    // weights that are all zero cannot sum to 1.
    for (unsigned support = 1; support < (1U << n); ++support) {
        std::vector<int> items;
        for (int k = 1; k <= n; ++k) {
            if ((support >> (k - 1)) & 1U) {
                items.push_back(k);
            }
        }
        const std::size_t s = items.size();
        auto column = [&](int item) {
            return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) -
                                            items.begin());
        };
        std::vector<Bound> inside;
        // A bound with one end outside the support gives no equation, but feasible still checks it
        // on the full point, where it reads w_I <= 0 or 0 <= V * w_J.
        for (const Bound& b : bounds) {
            if (((support >> (b.I - 1)) & 1U) && ((support >> (b.J - 1)) & 1U)) {
                inside.push_back(b);
            }
        }
        // The sum fills the last row. For a single item this is 0, so the loop below runs once
        // with nothing picked and tests the corner where that weight is 1.
        const std::size_t need = s - 1;
        if (inside.size() < need) {
            continue;
        }
        // Every subset of `need` equations, as a bit selection over `inside`.
        std::vector<bool> pick(inside.size(), false);
        // With the true values in front, prev_permutation visits each selection once: 110, 101,
        // 011 for two out of three.
        std::fill(pick.begin(), pick.begin() + static_cast<std::ptrdiff_t>(need), true);
        do {
            std::vector<std::vector<double>> a(s, std::vector<double>(s, 0.0));
            std::vector<double> rhs(s, 0.0);
            std::size_t row = 0;
            for (std::size_t e = 0; e < inside.size(); ++e) {
                if (pick[e]) {
                    a[row][column(inside[e].I)] += 1.0;
                    a[row][column(inside[e].J)] -= inside[e].V;
                    ++row;
                }
            }
            std::fill(a[row].begin(), a[row].end(), 1.0);
            rhs[row] = 1.0;
            std::vector<double> x;
            if (!solveSquare(a, rhs, x)) {
                // In a do-while this jumps to the condition, so the next selection is still tried.
                // Dependent equations, such as w1 = 2 w2 with w2 = 0.5 w1, end here.
                continue;
            }
            Point w(static_cast<std::size_t>(n), 0.0);
            for (std::size_t c = 0; c < s; ++c) {
                w[static_cast<std::size_t>(items[c] - 1)] = x[c];
            }
            if (feasible(w, bounds)) {
                for (double& v : w) {
                    v = std::max(v, 0.0);
                }
                addUnique(result, w);
            }
        } while (std::prev_permutation(pick.begin(), pick.end()));
    }
    return result;
}

std::vector<Bound> appliedBounds(const TWeightPolytope& p) {
    std::vector<Bound> out;
    for (int i = 1; i <= p.ItemCount(); ++i) {
        for (int j = 1; j <= p.ItemCount(); ++j) {
            // The polytope takes the denominator first: AppliedBound(j, i) limits w_i / w_j.
            if (i != j && p.AppliedBound(j, i) < FiniteLimit) {
                out.push_back({i, j, p.AppliedBound(j, i)});
            }
        }
    }
    return out;
}

std::vector<Point> vertexPoints(const TWeightPolytope& p) {
    std::vector<Point> out;
    for (const TVertex& v : p.Vertices()) {
        out.emplace_back(v.Coord.begin() + 1, v.Coord.begin() + 1 + p.ItemCount());
    }
    return out;
}

std::string describe(const std::vector<Point>& points) {
    std::ostringstream s;
    s.precision(12);
    for (const Point& p : points) {
        s << "(";
        for (std::size_t k = 0; k < p.size(); ++k) {
            s << (k ? ", " : "") << p[k];
        }
        s << ") ";
    }
    return s.str();
}

std::string compareSets(const std::vector<Point>& a, const std::vector<Point>& b, double tol) {
    auto missing = [&](const std::vector<Point>& from, const std::vector<Point>& in) {
        for (const Point& p : from) {
            if (std::none_of(in.begin(), in.end(),
                             [&](const Point& q) { return close(p, q, tol); })) {
                return describe({p});
            }
        }
        return std::string();
    };
    if (const std::string m = missing(a, b); !m.empty()) {
        return "only in the first: " + m + "| first: " + describe(a) + "| second: " + describe(b);
    }
    if (const std::string m = missing(b, a); !m.empty()) {
        return "only in the second: " + m + "| first: " + describe(a) + "| second: " + describe(b);
    }
    // Both searches found a partner for every point, so a difference in size means repeats, as in
    // {p, p} against {p}.
    if (a.size() != b.size()) {
        return "duplicates: " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) +
               " points | first: " + describe(a) + "| second: " + describe(b);
    }
    return {};
}

std::string compareSortedSets(std::vector<Point> a, std::vector<Point> b, double tol) {
    if (a.size() != b.size()) {
        return std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " points";
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (!close(a[k], b[k], tol)) {
            return "first difference: " + describe({a[k]}) + "vs " + describe({b[k]});
        }
    }
    return {};
}

void setConstraint(TWeightPolytope& p, int i, int j, double v) {
    if (p.CanAddIncrementally(i, v, j)) {
        p.AddRatioBound(i, j, v);
        return;
    }
    // Asked before storing, because v is compared with the statement it replaces. With w1 <= 2 w2
    // stated, 3.0 loosens it and causes a rebuild; a bound neither admitted nor loosening is only
    // stored and cuts nothing.
    const bool loosens = p.LoosensStatement(i, v, j);
    p.StoreStatement(i, j, v);
    if (loosens) {
        const TRatioMatrix s = p.StatementMatrix();
        p.RebuildFrom(p.ItemCount(), s);
    }
}

} // namespace EngineTest
