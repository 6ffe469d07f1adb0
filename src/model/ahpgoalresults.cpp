// The results of a criterion: value intervals, least differences, closed-form local weight
// bounds and the ambiguity index.
#include <algorithm>

#include "model/ahpgoal.h"
#include "model/ahphierarchy.h"

namespace {

constexpr double NoVertexDifference = 9999999.0; // inner criterion without vertices
constexpr double NoVertexLeafDifference = 99.0;  // KIVAR leaf without vertices

int alternativeCount(const AhpGoal& goal) {
    return goal.Hierarchy != nullptr ? std::min(goal.Hierarchy->Alternatives.Count(), MaxItems) : 0;
}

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
    const int m = SubGoals.Count();
    const std::vector<TVertex>& vertices = Polytope.Vertices();

    std::array<const TIntervalArray*, MaxItems + 1> child{};
    for (int c = 1; c <= m; ++c)
        child[c] = SubGoals[c]->GetWeightPtr();

    if (!vertices.empty())
        for (int r = 1; r <= A; ++r)
            ValueIntervals[r].Init(1.0, 0.0);
    for (const TVertex& w : vertices) {
        for (int r = 1; r <= A; ++r) {
            double hi = 0.0;
            double lo = 0.0;
            for (int c = 1; c <= m; ++c) {
                hi += w.Coord[c] * (*child[c])[r].Upper;
                lo += w.Coord[c] * (*child[c])[r].Lower;
            }
            ValueIntervals[r].Upper = std::max(ValueIntervals[r].Upper, hi);
            ValueIntervals[r].Lower = std::min(ValueIntervals[r].Lower, lo);
        }
    }

    // The sub-criteria are independent of each other and of this criterion's weights, and
    // the weights are non-negative: the least difference is the least weighted sum of the
    // sub-criteria's least differences over the vertices.
    for (int r = 1; r <= A; ++r) {
        for (int k = 1; k <= A; ++k) {
            double best = NoVertexDifference;
            for (const TVertex& w : vertices) {
                double s = 0.0;
                for (int c = 1; c <= m; ++c)
                    s += w.Coord[c] * SubGoals[c]->MinDifference[r][k];
                best = std::min(best, s);
            }
            MinDifference[r][k] = best;
        }
    }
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
