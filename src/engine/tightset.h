#pragma once
// Bit operations on the tight sets of the weight polytope's vertices, and the numeric helpers
// that decide on which side of a ratio hyperplane a vertex lies.

#include "engine/tweightpolytope.h"

#include <bit>
#include <limits>

namespace TightSet {

// The closure's value where no chain of bounds exists.
inline constexpr double Infinity = std::numeric_limits<double>::infinity();

// Item k is 1-based; the ordered pair (i, j) stands for the bound w_i <= v * w_j.
constexpr int zeroBit(int k) {
    return k - 1;
}
constexpr int ratioBit(int i, int j) {
    return MaxItems + (i - 1) * MaxItems + (j - 1);
}

inline bool has(const TTightSet& z, int bit) {
    return bit < 64 ? ((z.Low >> bit) & 1U) != 0 : ((z.High >> (bit - 64)) & 1U) != 0;
}
inline void set(TTightSet& z, int bit) {
    if (bit < 64) {
        z.Low |= std::uint64_t{1} << bit;
    } else {
        z.High |= std::uint64_t{1} << (bit - 64);
    }
}
inline void put(TTightSet& z, int bit, bool on) {
    if (bit < 64) {
        const std::uint64_t mask = std::uint64_t{1} << bit;
        z.Low = on ? (z.Low | mask) : (z.Low & ~mask);
    } else {
        const std::uint64_t mask = std::uint64_t{1} << (bit - 64);
        z.High = on ? (z.High | mask) : (z.High & ~mask);
    }
}
inline TTightSet both(const TTightSet& a, const TTightSet& b) {
    return {a.Low & b.Low, a.High & b.High};
}
inline int count(const TTightSet& z) {
    return std::popcount(z.Low) + std::popcount(z.High);
}

// A tight set as the key of an open-addressing table: equality and a well-mixed hash.
inline bool same(const TTightSet& a, const TTightSet& b) {
    return a.Low == b.Low && a.High == b.High;
}
inline std::size_t hash(const TTightSet& z) {
    std::uint64_t h = z.Low * 0x9E3779B97F4A7C15ULL ^ (z.High + 0x632BE59BD9B4E019ULL);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}

// +1 when lhs > rhs, -1 when lhs < rhs, 0 when they agree within RelativeTolerance of their
// sum (both are >= 0 here: a weight and a bound times a weight).
inline signed char side(double lhs, double rhs) {
    const double f = lhs - rhs;
    const double tol = RelativeTolerance * (lhs + rhs);
    return f > tol ? 1 : (f < -tol ? -1 : 0);
}

// The implied lower bound of w_c / w_r from the closure entry upper = Upper[c][r].
inline double lowerFromUpper(double upper) {
    return upper == Infinity ? 0.0 : 1.0 / upper;
}

// Two vertices whose common tight set is `common` span an edge of the set exactly when the
// items positive at either of them fall into two connected components of the graph whose
// edges are the ratio bounds in `common`. The equations in `common` force every item zero at
// both vertices to 0, and every ratio bound tight at both joins two items of that union (a
// bound tight at both with one end zero at both has its other end zero too). Each component
// leaves one free scale (its internal ratios are fixed by a spanning tree of its bounds; any
// cycle is consistent because both vertices satisfy it), so the solutions form a cone of
// dimension equal to the number of components, and the face through both vertices has
// dimension components - 1. An edge is a face of dimension 1.
bool isEdge(const TTightSet& common, int n);

// The single point with sum 1 whose positive items (those without a zero bit in z) are linked
// by the ratio bounds in z taken as equalities (values in system[j][i] for bit (i, j)).
// False when the bounds in z do not connect those items.
bool solve(const TTightSet& z, int n, const TRatioMatrix& system, TVertex& out);

// The point where the segment p..m crosses w_i = v * w_j; items zero in `common` stay 0.
void interpolate(const TVertex& p, const TVertex& m, int i, int j, double v,
                 const TTightSet& common, int n, TVertex& out);

// Shortest chains (products) over items 1..n, in place; Infinity where no chain exists.
void closeUnder(TRatioMatrix& upper, int n);

} // namespace TightSet
