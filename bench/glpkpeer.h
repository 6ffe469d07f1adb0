#pragma once
// Reference weight and value intervals by linear programming (GLPK simplex), two LPs per
// interval.

#include "workload.h"

#include <vector>

namespace bench {

struct Range {
    double lower = 0.0;
    double upper = 0.0;
};

class GlpkPeer {
public:
    // [min w_k, max w_k] over {w >= 0, sum w = 1, stated bounds} for k = 1..n, returned 0-based.
    // Throws std::runtime_error when an LP does not solve to optimality.
    std::vector<Range> weightIntervals(const Statements& st) const;

    // Value intervals of the alternatives under a criterion whose child c (0-based) gives
    // alternative r the interval child[c][r]: [min sum w_c lower_cr, max sum w_c upper_cr].
    std::vector<Range> valueIntervals(const Statements& st,
                                      const std::vector<std::vector<Range>>& child) const;

    // min sum_c w_c * objective[c] (0-based c) over the same set, one LP per objective.
    std::vector<double> minima(const Statements& st,
                               const std::vector<std::vector<double>>& objectives) const;
};

} // namespace bench
