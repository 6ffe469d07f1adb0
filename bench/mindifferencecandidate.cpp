/*
 * Two ways to compute the least value difference of every pair of alternatives under a criterion.
 * Both rely on a linear function reaching its minimum over a polytope at a vertex, so they
 * evaluate the weighted sums at each vertex and keep the smallest. The first accepts children of
 * any kind through their MinDifference; the second is cheaper but needs rated leaves, and tells
 * the caller by its result whether it applied.
 */
#include "mindifferencecandidate.h"

#include <algorithm>
#include <vector>

namespace bench {

void candidateMinDifference(const AhpGoal& goal, int A, double none, TDifferenceMatrix& out) {
    const int m = goal.SubGoals.Count();
    const int pairs = A * A;
    std::vector<double> d(static_cast<std::size_t>(m * pairs));
    for (int c = 0; c < m; ++c) {
        const TDifferenceMatrix& sub = goal.SubGoals[c + 1]->MinDifference;
        // Copies the matrices into one flat block per child, so the inner loop below runs over
        // contiguous memory. With A = 10, pair (2, 3) of child c is at c * 100 + 12.
        for (int r = 1; r <= A; ++r)
            for (int k = 1; k <= A; ++k)
                d[c * pairs + (r - 1) * A + (k - 1)] = sub[r][k];
    }
    // none is the starting minimum: it stays in the result when there are no vertices, and it must
    // not be below a real difference, or it would hide it.
    std::vector<double> best(pairs, none);
    std::vector<double> s(pairs);
    for (const TVertex& w : goal.Polytope.Vertices()) {
        std::fill(s.begin(), s.end(), 0.0);
        for (int c = 0; c < m; ++c) {
            const double wc = w.Coord[c + 1];
            const double* dc = d.data() + c * pairs;
            for (int p = 0; p < pairs; ++p)
                s[p] += wc * dc[p];
        }
        for (int p = 0; p < pairs; ++p)
            best[p] = std::min(best[p], s[p]);
    }
    for (int r = 1; r <= A; ++r)
        for (int k = 1; k <= A; ++k)
            out[r][k] = best[(r - 1) * A + (k - 1)];
}

bool separableMinDifference(const AhpGoal& goal, int A, double none, TDifferenceMatrix& out) {
    const int m = goal.SubGoals.Count();
    std::vector<double> lower(static_cast<std::size_t>(m * A));
    std::vector<double> upper(static_cast<std::size_t>(m * A));
    for (int c = 0; c < m; ++c) {
        const AhpGoal& sub = *goal.SubGoals[c + 1];
        // Leaves out untouched on false, so the caller can fall back to another method.
        if (!sub.IsLeaf() || sub.Method() == WeightingMethod::KIVAR)
            return false;
        for (int r = 0; r < A; ++r) {
            lower[c * A + r] = sub.Ratings[r + 1].Lower;
            upper[c * A + r] = sub.Ratings[r + 1].Upper;
        }
    }
    std::vector<double> best(static_cast<std::size_t>(A * A), none);
    std::vector<double> lo(A);
    std::vector<double> hi(A);
    for (const TVertex& w : goal.Polytope.Vertices()) {
        std::fill(lo.begin(), lo.end(), 0.0);
        std::fill(hi.begin(), hi.end(), 0.0);
        for (int c = 0; c < m; ++c) {
            const double wc = w.Coord[c + 1];
            for (int r = 0; r < A; ++r) {
                lo[r] += wc * lower[c * A + r];
                hi[r] += wc * upper[c * A + r];
            }
        }
        // For rated leaves the sum of w_c * (lower_cr - upper_ck) splits into lo[r] - hi[k]. With
        // ten children and A = 10 a vertex takes 200 products instead of 1000.
        for (int r = 0; r < A; ++r)
            for (int k = 0; k < A; ++k)
                best[r * A + k] = std::min(best[r * A + k], lo[r] - hi[k]);
    }
    for (int r = 1; r <= A; ++r)
        for (int k = 1; k <= A; ++k)
            out[r][k] = best[(r - 1) * A + (k - 1)];
    return true;
}

} // namespace bench
