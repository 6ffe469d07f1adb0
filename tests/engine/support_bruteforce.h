#pragma once
// Independent references for the weight polytope tests: a brute-force vertex enumerator, set
// comparison of vertex lists, and the statement protocol the model follows.

#include "engine/tweightpolytope.h"

#include <string>
#include <vector>

namespace EngineTest {

using Point = std::vector<double>; // weights of items 1..n at [0..n-1]

struct Bound {
    int I; // w_I <= V * w_J
    int J;
    double V;
};

// Every vertex of {w >= 0, sum w = 1, w_I <= V * w_J for each bound}: for every zero set and
// every choice of |support| - 1 bound equations inside the support, solve the square system
// with the sum and keep the feasible solutions; duplicates (1e-9) merged.
std::vector<Point> bruteForceVertices(int n, const std::vector<Bound>& bounds);

// The bounds in force in p (AppliedBound below FiniteLimit).
std::vector<Bound> appliedBounds(const TWeightPolytope& p);

std::vector<Point> vertexPoints(const TWeightPolytope& p);

// Empty when a and b are equal as sets (every point of one within tol of a point of the other,
// coordinatewise relative to max(1, |x|)); otherwise a description of the first difference.
std::string compareSets(const std::vector<Point>& a, const std::vector<Point>& b,
                        double tol = 1e-9);

// compareSets for large lists: both sorted, then compared in order (no quadratic search).
std::string compareSortedSets(std::vector<Point> a, std::vector<Point> b, double tol = 1e-9);

// What the model's statement setter does with w_i <= v * w_j.
void setConstraint(TWeightPolytope& p, int i, int j, double v);

std::string describe(const std::vector<Point>& points);

} // namespace EngineTest
