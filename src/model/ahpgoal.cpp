#include "model/ahpgoal.h"

#include <cmath>
#include <limits>

#include "model/ahphierarchy.h"

namespace {

// Row and column k dropped, later places moved up, the freed last place NoBound.
TRatioMatrix withoutPosition(const TRatioMatrix& m, int k) {
    TRatioMatrix out = m;
    for (int r = 1; r <= MaxItems; ++r) {
        for (int c = 1; c <= MaxItems; ++c) {
            const int from_r = r < k ? r : r + 1;
            const int from_c = c < k ? c : c + 1;
            out[r][c] = (from_r > MaxItems || from_c > MaxItems) ? NoBound : m[from_r][from_c];
        }
    }
    return out;
}

// A bound the engine can take: NaN and +inf mean no statement, anything below 1 / NoBound
// (0, negative, -inf) is raised to 1 / NoBound, the strongest statement the scales show.
double safeBound(double v) {
    if (std::isnan(v) || v == std::numeric_limits<double>::infinity())
        return NoBound;
    return v >= 1.0 / NoBound ? v : 1.0 / NoBound;
}

TRatioMatrix safeMatrix(TRatioMatrix m) {
    for (auto& row : m)
        for (double& v : row)
            v = safeBound(v);
    return m;
}

void fillNoBound(TRatioMatrix& m) {
    for (auto& row : m)
        row.fill(NoBound);
}

} // namespace

AhpGoal::AhpGoal(AhpHierarchy* hierarchy) {
    Hierarchy = hierarchy;
    fillNoBound(SavedSmartStatements);
    fillNoBound(SavedRatioStatements);
}

AhpGoal::~AhpGoal() {
    const AhpObjectArray<AhpGoal> below = SubGoals;
    const AhpObjectArray<AhpGoal> above = SuperGoals;
    SubGoals.Clear();
    SuperGoals.Clear();
    for (AhpGoal* s : below)
        s->RemoveFrom(false, this);
    for (AhpGoal* p : above)
        p->RemoveFrom(true, this);
    Polytope.FreeVertices();
}

WeightingMethod AhpGoal::Method() const {
    return Hierarchy != nullptr ? Hierarchy->Method : WeightingMethod::PAIRS;
}

AhpObjectArray<AhpObject> AhpGoal::GetChildren() const {
    if (!SubGoals.Empty())
        return SubGoals;
    if (Hierarchy != nullptr)
        return Hierarchy->Alternatives;
    return {};
}

int AhpGoal::ChildCount() const {
    if (!SubGoals.Empty())
        return SubGoals.Count();
    return Hierarchy != nullptr ? Hierarchy->Alternatives.Count() : 0;
}

void AhpGoal::SetWeightInvalid() {
    if (m_Marking)
        return;
    m_Marking = true;
    WeightInvalid = true;
    for (AhpGoal* p : SuperGoals)
        p->SetWeightInvalid();
    m_Marking = false;
}

const TIntervalArray* AhpGoal::GetWeightPtr() const {
    if (IsLeaf() && Method() != WeightingMethod::KIVAR)
        return &Ratings;
    return &ValueIntervals;
}

void AhpGoal::FindWeight() {
    if (!WeightInvalid || m_Busy)
        return;
    m_Busy = true;
    // A polytope built for another number of children (a link or an alternative added since
    // the last calculation) would weigh the wrong children: rebuild it first.
    if (Polytope.ItemCount() != ChildCount())
        Recalculate();
    if (IsLeaf()) {
        ComputeLeaf();
    } else {
        for (AhpGoal* s : SubGoals)
            s->FindWeight();
        ComputeInner();
    }
    if (Hierarchy != nullptr)
        Hierarchy->CountCompute();
    WeightInvalid = false;
    m_Busy = false;
}

void AhpGoal::Calculation() {
    if (m_Busy)
        return;
    m_Busy = true;
    for (AhpGoal* s : SubGoals)
        s->Calculation();
    Recalculate();
    m_Busy = false;
}

void AhpGoal::Recalculate() {
    SetWeightInvalid();
    Polytope.RebuildFrom(ChildCount(), safeMatrix(Polytope.StatementMatrix()));
}

void AhpGoal::RemoveFrom(bool fromSubGoals, AhpObject* item) {
    auto* goal = dynamic_cast<AhpGoal*>(item);
    if (goal == nullptr)
        return;
    if (!fromSubGoals) {
        SuperGoals.Remove(goal);
        return;
    }
    const int k = SubGoals.Remove(goal);
    if (k > 0)
        DropChild(k);
}

void AhpGoal::DropChild(int k) {
    if (k < 1 || k > MaxItems)
        return;
    SavedSmartStatements = withoutPosition(SavedSmartStatements, k);
    SavedRatioStatements = withoutPosition(SavedRatioStatements, k);
    const TRatioMatrix active = safeMatrix(withoutPosition(Polytope.StatementMatrix(), k));
    if (Polytope.ItemCount() > 0) {
        SetWeightInvalid();
        Polytope.RebuildFrom(ChildCount(), active);
    } else {
        // Never built (not below a top criterion yet): keep every statement stored.
        StoreActiveStatements(active);
        SetWeightInvalid();
    }
}

void AhpGoal::DropAllChildren() {
    fillNoBound(SavedSmartStatements);
    fillNoBound(SavedRatioStatements);
    TRatioMatrix none;
    fillNoBound(none);
    if (Polytope.ItemCount() > 0)
        Polytope.RebuildFrom(ChildCount(), none);
    else
        StoreActiveStatements(none);
    SetWeightInvalid();
}

void AhpGoal::SetConstraint(int I, int J, double Value) {
    if (I < 1 || I > MaxItems || J < 1 || J > MaxItems || I == J || std::isnan(Value))
        return;
    // The engine takes reciprocals of bounds: keep them positive and finite.
    Value = safeBound(Value);

    // A bound that is implied by the others (a redundant cut, or loosening one that never
    // bound the set) leaves the feasible set as it was, and with it every result of this
    // criterion and those above it. The closure UpperRatio is the largest ratio w_c / w_r
    // over the set, and a set of these ratio bounds is the set of weights meeting its
    // closure: equal item counts and closures mean equal sets.
    const bool built = Polytope.ItemCount() == ChildCount();
    const TRatioMatrix before = Polytope.UpperRatioMatrix();
    const auto changed = [&] { return !built || Polytope.UpperRatioMatrix() != before; };

    if (Polytope.CanAddIncrementally(I, Value, J)) {
        Polytope.AddRatioBound(I, J, Value);
        if (changed())
            SetWeightInvalid();
        return;
    }
    const bool loosens = Polytope.LoosensStatement(I, Value, J);
    Polytope.StoreStatement(I, J, Value);
    if (loosens) {
        Polytope.RebuildFrom(ChildCount(), safeMatrix(Polytope.StatementMatrix()));
        if (changed())
            SetWeightInvalid();
    }
}

double AhpGoal::GetConstraint(int I, int J) const {
    return Polytope.Statement(J, I);
}

double AhpGoal::GetRatioBound(int I, int J) const {
    return Polytope.UpperRatio(J, I);
}

void AhpGoal::SetRating(int k, bool isLower, double Value) {
    if (k < 1 || k > MaxItems || std::isnan(Value))
        return;
    Value = std::fmin(std::fmax(Value, 0.0), 1.0);
    TWeightInterval& rating = Ratings[k];
    if (isLower) {
        rating.Lower = Value;
        if (rating.Upper < Value)
            rating.Upper = Value;
    } else {
        rating.Upper = Value;
        if (rating.Lower > Value)
            rating.Lower = Value;
    }
    SetWeightInvalid();
}

void AhpGoal::SaveActiveStatements() {
    if (Method() == WeightingMethod::SMART)
        SavedSmartStatements = Polytope.StatementMatrix();
    else
        SavedRatioStatements = Polytope.StatementMatrix();
}

void AhpGoal::LoadActiveStatements() {
    StoreActiveStatements(Method() == WeightingMethod::SMART ? SavedSmartStatements
                                                             : SavedRatioStatements);
}

void AhpGoal::StoreActiveStatements(const TRatioMatrix& s) {
    for (int r = 1; r <= MaxItems; ++r)
        for (int c = 1; c <= MaxItems; ++c)
            if (r != c)
                Polytope.StoreStatement(c, r, safeBound(s[r][c]));
}
