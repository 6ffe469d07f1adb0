#pragma once
// Workload generators shared by the benchmarks: dense interval ratio statements derived from a
// hidden weight vector, the worst case known for ten children, drag sessions on the pairwise
// scale and the largest legal model.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

constexpr int MaxItems = 10;
constexpr double NoBound = 10000.0;
constexpr double FiniteLimit = 9999.999;

// Ratio statements of one criterion with n children, 1-based like the engine's matrices:
// s[j][i] = v states w_i <= v * w_j; NoBound where nothing is stated.
struct Statements {
    int n = 0;
    std::array<std::array<double, MaxItems + 1>, MaxItems + 1> s{};

    explicit Statements(int items = 0);
    bool stated(int j, int i) const { return s[j][i] < FiniteLimit; }
    int count() const;
};

// The pairwise scale of the statement window: positions 0..W stand for r = w_J / w_I with 1 in
// the middle and W/18 pixels per ratio unit; W = 400 is the width the drag session uses.
struct PairScale {
    double width = 400.0;
    // Scale position of the ratio r (unrounded).
    double ratioToPixel(double r) const;
    // Bound stored by an edge dropped at pixel p: the left edge gives l (w_I <= l * w_J), the
    // right edge u (w_J <= u * w_I); above 9 means no bound.
    double pixelToValue(double p, bool leftEdge) const;
    // Unrounded pixel of a stored bound, inverse of pixelToValue.
    double valueToPixel(double v, bool leftEdge) const;
};

// One end of one pairwise statement: the pair I < J and the edge.
struct Edge {
    int i = 1;
    int j = 2;
    bool left = true;
};

// A criterion with dense statements: every pair I < J stated on both ends around the true ratio
// of a hidden weight vector, so the feasible set contains that vector in its interior.
struct DenseCriterion {
    Statements st;
    std::array<double, MaxItems + 1> truth{}; // hidden weights, 1-based, sum 1
    std::array<std::array<int, MaxItems + 1>, MaxItems + 1> pixel{}; // [I][J] left, [J][I] right
    PairScale scale;

    // Bound the edge holds now, in the engine's orientation: (a, v, b) means w_a <= v * w_b.
    void edgeStatement(const Edge& e, int& a, double& v, int& b) const;
    // Moves the edge by one pixel, inwards (tighten) or outwards (loosen); returns false when a
    // tightening move would cut the hidden weight vector off. Updates st.
    bool moveEdge(const Edge& e, bool tighten);
};

// Dense criterion with n children. Band edges lie on whole pixels, between minGap and maxGap
// pixels outside the true ratio's position.
DenseCriterion makeDense(int n, std::uint64_t seed, int minGap, int maxGap);

// Ten children, every ordered pair bounded by w_i <= v_ij * w_j with the 90 values
// 2.00, 2.01, ..., 2.99 in a seeded random order (all different).
Statements makeWorstCase(std::uint64_t seed);

// One drag step: which edge moves and in which direction.
struct DragStep {
    Edge edge;
    bool tighten = true;
};

// A drag session of `steps` steps that alternately tightens an edge by one pixel and loosens it
// back; each pair of steps takes a random edge whose tightening keeps the hidden vector feasible.
std::vector<DragStep> makeDragSession(const DenseCriterion& c, int steps, std::uint64_t seed);

} // namespace bench
