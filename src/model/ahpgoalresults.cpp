// The results of a criterion: value intervals, least differences, closed-form local weight
// bounds and the ambiguity index.
#include <algorithm>
#include <array>
#include <vector>

#include "model/ahpgoal.h"
#include "model/ahphierarchy.h"

namespace {

constexpr double NoVertexDifference = 9999999.0; // inner criterion without vertices
constexpr double NoVertexLeafDifference = 99.0;  // KIVAR leaf without vertices

int alternativeCount(const AhpGoal& goal) {
    return goal.Hierarchy != nullptr ? std::min(goal.Hierarchy->Alternatives.Count(), MaxItems) : 0;
}

// The columns of an inner criterion's pass over its vertices for A alternatives: A negated
// upper value ends, A lower value ends, then the A * A least differences [r][k] row by row;
// padded with zero columns to whole blocks. Positions are 1-based as everywhere else.
class InnerColumns {
public:
    static constexpr int Block = 8;
    static constexpr int Capacity =
        (2 * MaxItems + MaxItems * MaxItems + Block - 1) / Block * Block;

    explicit InnerColumns(int A) : m_A(A) {}
    int upper(int r) const { return r - 1; }
    int lower(int r) const { return m_A + r - 1; }
    int difference(int r, int k) const { return 2 * m_A + (r - 1) * m_A + (k - 1); }
    int used() const { return 2 * m_A + m_A * m_A; }
    int padded() const { return (used() + Block - 1) / Block * Block; }

private:
    int m_A;
};

using InnerTable = std::array<std::array<double, InnerColumns::Capacity>, MaxItems>;

// For every vertex, in list order, with weights w = Coord[1..m]: every column q of the table
// gets the sum w[1] * table[0][q] + ... + w[m] * table[m-1][q], added from 0.0 in that order,
// and least[q] becomes the sum when the sum is smaller (else it stays). Each sum is formed
// exactly as a plain loop over the sub-criteria forms it (no fused multiply-add), so the
// results do not depend on the blocking, on the grouping of vertices or on the instruction
// set. A group short of vertices repeats the last one: a second minimum with the same sums
// changes nothing. columns is a multiple of InnerColumns::Block; table and least are aligned
// to 32 bytes (their blocks are read as whole vectors).
#if defined(__GNUC__)
// Read and written in place of the doubles of the (aligned) table and least arrays.
typedef double Vec2 __attribute__((vector_size(2 * sizeof(double)), may_alias));
typedef double Vec4 __attribute__((vector_size(4 * sizeof(double)), may_alias));

// Group vertices share each load of the table: Group * InnerColumns::Block / Lanes sums are
// held in registers.
template <class Vec, int Group>
__attribute__((always_inline)) inline void
accumulateLeastVector(const std::vector<TVertex>& vertices, int m, const InnerTable& table,
                      int columns, double* least) {
    constexpr int Lanes = sizeof(Vec) / sizeof(double);
    constexpr int PerBlock = InnerColumns::Block / Lanes; // vectors per block of columns
    static_assert(PerBlock * Lanes == InnerColumns::Block);
    const std::size_t count = vertices.size();
    for (std::size_t v0 = 0; v0 < count; v0 += Group) {
        // The group's weights, each spread over a whole vector: [c][g].
        Vec w[MaxItems][Group];
        for (int c = 0; c < m; ++c)
#pragma GCC unroll 8
            for (int g = 0; g < Group; ++g)
#pragma GCC unroll 8
                for (int l = 0; l < Lanes; ++l)
                    w[c][g][l] = vertices[std::min(v0 + g, count - 1)].Coord[c + 1];
        for (int b = 0; b < columns; b += InnerColumns::Block) {
            Vec sum[Group][PerBlock] = {};
            for (int c = 0; c < m; ++c) {
                const Vec* t = reinterpret_cast<const Vec*>(table[c].data() + b);
#pragma GCC unroll 8
                for (int g = 0; g < Group; ++g)
#pragma GCC unroll 8
                    for (int i = 0; i < PerBlock; ++i)
                        sum[g][i] += w[c][g] * t[i];
            }
            Vec* e = reinterpret_cast<Vec*>(least + b);
#pragma GCC unroll 8
            for (int g = 0; g < Group; ++g)
#pragma GCC unroll 8
                for (int i = 0; i < PerBlock; ++i)
                    e[i] = sum[g][i] < e[i] ? sum[g][i] : e[i];
        }
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void accumulateLeastAvx2(const std::vector<TVertex>& vertices,
                                                         int m, const InnerTable& table,
                                                         int columns, double* least) {
    accumulateLeastVector<Vec4, 4>(vertices, m, table, columns, least);
}
#endif

void accumulateLeast(const std::vector<TVertex>& vertices, int m, const InnerTable& table,
                     int columns, double* least) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        accumulateLeastAvx2(vertices, m, table, columns, least);
        return;
    }
#endif
    accumulateLeastVector<Vec2, 3>(vertices, m, table, columns, least);
}
#else
void accumulateLeast(const std::vector<TVertex>& vertices, int m, const InnerTable& table,
                     int columns, double* least) {
    for (const TVertex& v : vertices) {
        for (int q = 0; q < columns; ++q) {
            double s = 0.0;
            for (int c = 0; c < m; ++c)
                s += v.Coord[c + 1] * table[c][q];
            least[q] = s < least[q] ? s : least[q];
        }
    }
}
#endif

} // namespace

void AhpGoal::ComputeLeaf() {
    const int A = alternativeCount(*this);
    if (Method() == WeightingMethod::KIVAR) {
        const std::vector<TVertex>& vertices = Polytope.Vertices();
        if (!vertices.empty())
            for (int r = 1; r <= A; ++r)
                ValueIntervals[r].Init(1.0, 0.0);
        for (int r = 1; r <= A; ++r)
            for (int k = 1; k <= A; ++k)
                MinDifference[r][k] = NoVertexLeafDifference;
        for (const TVertex& v : vertices) {
            for (int r = 1; r <= A; ++r) {
                TWeightInterval& value = ValueIntervals[r];
                value.Upper = std::max(value.Upper, v.Coord[r]);
                value.Lower = std::min(value.Lower, v.Coord[r]);
                for (int k = 1; k <= A; ++k)
                    MinDifference[r][k] = std::min(MinDifference[r][k], v.Coord[r] - v.Coord[k]);
            }
        }
        return;
    }
    // Rated alternatives: the value of alternative r under this criterion is its rating.
    for (int r = 1; r <= A; ++r) {
        ValueIntervals[r] = Ratings[r];
        for (int k = 1; k <= A; ++k)
            MinDifference[r][k] = Ratings[r].Lower - Ratings[k].Upper;
    }
}

void AhpGoal::ComputeInner() {
    const int A = alternativeCount(*this);
    const int m = std::min(SubGoals.Count(), MaxItems);
    const std::vector<TVertex>& vertices = Polytope.Vertices();

    // The value interval of alternative r spans the weighted sums of the sub-criteria's ends
    // over the vertices. The sub-criteria are independent of each other and of this
    // criterion's weights, and the weights are non-negative: the least difference is the
    // least weighted sum of the sub-criteria's least differences over the vertices.
    // One row per sub-criterion c (0-based) holds every column these sums are taken of (see
    // InnerColumns); rounding is symmetric, so the sum of the negated upper ends is exactly
    // the negated sum.
    const InnerColumns columns(A);
    alignas(64) InnerTable table;
    for (int c = 0; c < m; ++c) {
        const AhpGoal& sub = *SubGoals[c + 1];
        const TIntervalArray& value = *sub.GetWeightPtr();
        double* row = table[c].data();
        for (int r = 1; r <= A; ++r) {
            row[columns.upper(r)] = -value[r].Upper;
            row[columns.lower(r)] = value[r].Lower;
            for (int k = 1; k <= A; ++k)
                row[columns.difference(r, k)] = sub.MinDifference[r][k];
        }
        std::fill(row + columns.used(), row + columns.padded(), 0.0);
    }

    // Smallest sum seen per column. The upper ends are kept negated so that every column
    // takes the minimum; -0.0 negates back to the 0.0 a maximum starting at 0.0 gives.
    alignas(64) std::array<double, InnerColumns::Capacity> least;
    for (int r = 1; r <= A; ++r) {
        least[columns.upper(r)] = -0.0;
        least[columns.lower(r)] = 1.0;
        for (int k = 1; k <= A; ++k)
            least[columns.difference(r, k)] = NoVertexDifference;
    }
    std::fill(least.begin() + columns.used(), least.begin() + columns.padded(), 0.0);

    accumulateLeast(vertices, m, table, columns.padded(), least.data());

    if (!vertices.empty())
        for (int r = 1; r <= A; ++r)
            ValueIntervals[r].Init(least[columns.lower(r)], -least[columns.upper(r)]);
    for (int r = 1; r <= A; ++r)
        for (int k = 1; k <= A; ++k)
            MinDifference[r][k] = least[columns.difference(r, k)];
}

double AhpGoal::GetWeightBound(int k, bool isLower) const {
    if (k < 1 || k > MaxItems)
        return 0.0;
    const TWeightInterval& value = (*GetWeightPtr())[k];
    return isLower ? value.Lower : value.Upper;
}

double AhpGoal::GetClosureWeightBound(int k, bool fromUpper) const {
    const int n = Polytope.ItemCount();
    if (k < 1 || k > n)
        return 0.0;
    double sum = 1.0;
    for (int j = 1; j <= n; ++j)
        if (j != k)
            sum += fromUpper ? Polytope.UpperRatio(k, j) : Polytope.LowerRatio(k, j);
    return 1.0 / sum;
}

double AhpGoal::GetAmbiguityIndex() const {
    const int m = ChildCount();
    if (m <= 1)
        return 0.0; // one child has weight 1; without children nothing is left open
    if (IsLeaf() && Method() != WeightingMethod::KIVAR) {
        double sum = 0.0;
        for (int r = 1; r <= m; ++r)
            sum = (sum + Ratings[r].Upper) - Ratings[r].Lower;
        return sum / m;
    }
    double sum = 0.0;
    for (int i = 1; i < m; ++i) {
        for (int k = i + 1; k <= m; ++k) {
            const double a = 1.0 / Polytope.UpperRatio(i, k); // least w_i / w_k
            const double b = Polytope.UpperRatio(k, i);       // largest w_i / w_k
            const double t = b == NoBound ? 1.0 / (1.0 + a) : (b - a) / ((1.0 + b) * (1.0 + a));
            sum += std::max(t, 0.0);
        }
    }
    return 2.0 * sum / m / (m - 1);
}
