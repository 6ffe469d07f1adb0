/*
 * Builds and edits the value tree over one shared list of alternatives and answers queries by
 * name. Goals and m_AlternativeStore own the objects; Alternatives, TopGoal and the link lists
 * only point at them, so a deletion has to remove those pointers as well. Lookups cut the name
 * first, so an overlong name finds what was stored under its cut form. SetBound and SetValueBound
 * refresh the results under TopGoal themselves, while changes to links, alternatives or the method
 * wait for Calculation or FindWeight.
 */
#include "model/ahphierarchy.h"

#include <algorithm>
#include <vector>

AhpHierarchy::AhpHierarchy(std::string_view name) {
    Name = CutName(name);
}

std::unique_ptr<AhpHierarchy> AhpHierarchy::Create(std::string_view name) {
    return std::make_unique<AhpHierarchy>(name);
}

AhpHierarchy::~AhpHierarchy() {
    // Everything goes: drop the links first so no criterion rebuilds a neighbour that is
    // about to be destroyed as well.
    TopGoal = nullptr;
    for (AhpGoal* g : Goals) {
        g->SubGoals.Clear();
        g->SuperGoals.Clear();
    }
    Goals.Clear();
    Alternatives.Clear();
    m_AlternativeStore.clear();
}

AhpObject* AhpHierarchy::AddAlternative(std::string_view name, std::string_view caption) {
    const std::string key = CutName(name);
    if (Alternatives.FindByName(key) != nullptr || Alternatives.Count() >= MaxItems)
        return nullptr;
    auto alternative = std::make_unique<AhpObject>();
    alternative->Name = key;
    alternative->Caption = CutCaption(caption);
    // This pointer stays valid when m_AlternativeStore grows, since only the unique_ptrs move and
    // not the objects.
    AhpObject* added = alternative.get();
    Alternatives.Add(added);
    m_AlternativeStore.push_back(std::move(alternative));
    // Every leaf criterion has one child more: its results are out of date.
    for (AhpGoal* g : Goals)
        if (g->IsLeaf())
            g->SetWeightInvalid();
    return added;
}

void AhpHierarchy::DeleteAlternative(std::string_view name) {
    AhpObject* alternative = Alternatives.FindByName(CutName(name));
    if (alternative == nullptr)
        return;
    // The count is read before the removal because it is also the last rating position in use.
    const int c = Alternatives.Count();
    const int k = Alternatives.Remove(alternative);
    std::erase_if(m_AlternativeStore, [&](const auto& a) { return a.get() == alternative; });
    for (AhpGoal* g : Goals) {
        // The statements of an inner criterion are about its sub-criteria, so the position of an
        // alternative means nothing in them.
        if (!g->IsLeaf())
            continue;
        // With c = 4 and k = 2, ratings 3 and 4 move to 2 and 3, and position 4 returns to the
        // default interval.
        for (int i = k; i < c; ++i)
            g->Ratings[i] = g->Ratings[i + 1];
        g->Ratings[c] = TWeightInterval{};
        // A built polytope is rebuilt here for the current number of children, so the alternative
        // must already have left Alternatives.
        g->DropChild(k);
    }
}

AhpGoal* AhpHierarchy::AddGoal(std::string_view name, std::string_view caption) {
    const std::string key = CutName(name);
    if (Goals.Find(key) != nullptr)
        return nullptr;
    auto goal = std::make_unique<AhpGoal>(this);
    goal->Name = key;
    goal->Caption = CutCaption(caption);
    return Goals.InsertHead(std::move(goal));
}

// The caption counts only for a new criterion; an existing one keeps its own.
AhpGoal* AhpHierarchy::FindOrCreateGoal(std::string_view name, std::string_view caption) {
    if (AhpGoal* g = FindGoal(name))
        return g;
    return AddGoal(name, caption);
}

AhpGoal* AhpHierarchy::FindGoal(std::string_view name) const {
    return Goals.Find(CutName(name));
}

AhpObject* AhpHierarchy::FindAlternative(std::string_view name) const {
    return Alternatives.FindByName(CutName(name));
}

AhpObject* AhpHierarchy::FindObject(std::string_view name) const {
    // Criteria and alternatives are checked for duplicates separately; when both have the name,
    // the criterion wins.
    if (AhpGoal* g = FindGoal(name))
        return g;
    return FindAlternative(name);
}

void AhpHierarchy::DeleteGoal(std::string_view name) {
    AhpGoal* goal = FindGoal(name);
    if (goal == nullptr)
        return;
    if (TopGoal == goal)
        TopGoal = nullptr;
    // Every criterion forgets it, also where only one side of a link was recorded.
    for (AhpGoal* g : Goals) {
        if (g == goal)
            continue;
        g->RemoveFrom(true, goal);
        g->RemoveFrom(false, goal);
    }
    // With its own lists empty, the destructor finds no neighbour left to unlink from.
    goal->SubGoals.Clear();
    goal->SuperGoals.Clear();
    Goals.Extract(goal->Name).reset();
}

void AhpHierarchy::SetTopGoal(std::string_view name) {
    // An unknown name leaves no top criterion, and Calculation and FindWeight then do nothing.
    TopGoal = FindGoal(name);
}

// Depth-first walk down the SubGoals with an explicit stack. The seen list keeps a shared
// sub-criterion from being expanded twice and ends the walk even if the links contain a cycle.
bool AhpHierarchy::reaches(const AhpGoal* from, const AhpGoal* to) const {
    std::vector<const AhpGoal*> stack{from};
    std::vector<const AhpGoal*> seen;
    while (!stack.empty()) {
        const AhpGoal* g = stack.back();
        stack.pop_back();
        if (g == to)
            return true;
        if (std::find(seen.begin(), seen.end(), g) != seen.end())
            continue;
        seen.push_back(g);
        for (const AhpGoal* s : g->SubGoals)
            stack.push_back(s);
    }
    return false;
}

bool AhpHierarchy::Link(std::string_view parentName, std::string_view childName) {
    AhpGoal* parent = FindGoal(parentName);
    AhpGoal* child = FindGoal(childName);
    if (parent == nullptr || child == nullptr || parent == child)
        return false;
    if (parent->SubGoals.IndexOf(child) != 0 && child->SuperGoals.IndexOf(parent) != 0)
        return true;
    // With A above B above C, linking C as parent of A walks A, B, C, finds the parent and refuses
    // before anything has changed.
    if (reaches(child, parent))
        return false; // the value tree has no cycles
    // A side that already holds the link needs no free place, so a link recorded on one side can
    // be completed at MaxItems too.
    const bool parentHasRoom =
        parent->SubGoals.IndexOf(child) != 0 || parent->SubGoals.Count() < MaxItems;
    const bool childHasRoom =
        child->SuperGoals.IndexOf(parent) != 0 || child->SuperGoals.Count() < MaxItems;
    if (!parentHasRoom || !childHasRoom)
        return false; // a link recorded on one side only would leave a dangling reference
    // Must be read before AddUnique, after which the parent is no longer a leaf.
    const bool wasLeaf = parent->IsLeaf();
    parent->SubGoals.AddUnique(child);
    child->SuperGoals.AddUnique(parent);
    if (wasLeaf)
        parent->DropAllChildren(); // its children were the alternatives
    parent->SetWeightInvalid();
    return true;
}

void AhpHierarchy::Unlink(std::string_view parentName, std::string_view childName) {
    AhpGoal* parent = FindGoal(parentName);
    AhpGoal* child = FindGoal(childName);
    if (parent == nullptr || child == nullptr)
        return;
    parent->RemoveFrom(true, child);
    child->RemoveFrom(false, parent);
    parent->SetWeightInvalid();
}

void AhpHierarchy::Calculation() {
    if (TopGoal == nullptr)
        return;
    // This rebuilds the feasible sets and marks the criteria out of date, so FindWeight has to
    // follow to fill in the results.
    TopGoal->Calculation();
    TopGoal->FindWeight();
}

void AhpHierarchy::FindWeight() {
    if (TopGoal != nullptr)
        TopGoal->FindWeight();
}

void AhpHierarchy::SetMethod(WeightingMethod m) {
    for (AhpGoal* g : Goals) {
        // Must run while Method still names the old method, which selects the slot. From PAIRS to
        // SMART the active matrix goes to SavedRatioStatements; from PAIRS to KIVAR it is saved
        // there and loaded straight back, so the statements carry over.
        g->SaveActiveStatements(); // into the slot of the current method
        g->StoreActiveStatements(m == WeightingMethod::SMART ? g->SavedSmartStatements
                                                             : g->SavedRatioStatements);
    }
    Method = m;
    // A feasible set built from the other method's statements must not outlive the switch.
    for (AhpGoal* g : Goals)
        if (g->Polytope.ItemCount() > 0)
            g->Recalculate();
}

// States w_I <= Value * w_J, with Value between the two positions: I = 1, Value = 2.0, J = 3 means
// w_1 is at most twice w_3.
void AhpHierarchy::SetBound(std::string_view name, int I, double Value, int J) {
    AhpGoal* g = FindGoal(name);
    if (g == nullptr)
        return;
    g->SetConstraint(I, J, Value);
    FindWeight();
}

double AhpHierarchy::GetBound(std::string_view name, int I, int J) const {
    const AhpGoal* g = FindGoal(name);
    return g != nullptr ? g->GetConstraint(I, J) : NoBound;
}

double AhpHierarchy::GetImpliedBound(std::string_view name, int I, int J) const {
    const AhpGoal* g = FindGoal(name);
    return g != nullptr ? g->GetRatioBound(I, J) : NoBound;
}

void AhpHierarchy::SetValueBound(std::string_view name, int k, bool isLower, double Value) {
    AhpGoal* g = FindGoal(name);
    if (g == nullptr)
        return;
    g->SetRating(k, isLower, Value);
    FindWeight();
}

double AhpHierarchy::GetValueBound(std::string_view name, int k, bool isLower) const {
    const AhpGoal* g = FindGoal(name);
    if (g == nullptr || k < 1 || k > MaxItems)
        return isLower ? 0.0 : 1.0;
    return isLower ? g->Ratings[k].Lower : g->Ratings[k].Upper;
}

double AhpHierarchy::GetWeightBound(std::string_view name, int k, bool isLower) const {
    const AhpGoal* g = FindGoal(name);
    // Checked here because the criterion itself answers 0.0 for both ends outside the range; this
    // way the caller gets the widest interval, 0 to 1.
    if (g == nullptr || k < 1 || k > MaxItems)
        return isLower ? 0.0 : 1.0;
    return g->GetWeightBound(k, isLower);
}

double AhpHierarchy::GetClosureWeightBound(std::string_view name, int k, bool fromUpper) const {
    const AhpGoal* g = FindGoal(name);
    if (g == nullptr)
        return fromUpper ? 0.0 : 1.0;
    return g->GetClosureWeightBound(k, fromUpper);
}

double AhpHierarchy::GetAmbiguityIndex(std::string_view name) const {
    const AhpGoal* g = FindGoal(name);
    return g != nullptr ? g->GetAmbiguityIndex() : 1.0;
}

bool AhpHierarchy::Dominates(int r, int k) const {
    const int A = Alternatives.Count();
    if (TopGoal == nullptr || r < 1 || r > A || k < 1 || k > A)
        return false;
    // The least difference must be strictly positive. For a rated leaf on top, ratings 0.6 to 0.8
    // against 0.3 to 0.5 give 0.6 - 0.5 = 0.1, so r dominates; ranges that just touch give 0 and
    // do not. The value is the last one computed, as nothing is refreshed here.
    return TopGoal->MinDifference[r][k] > 0.0;
}
