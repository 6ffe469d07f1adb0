#pragma once
// The model: its alternatives, its criteria, the top criterion, the weighting method, the
// name-based statement operations and result queries, and the recalculation driver.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/ahpgoal.h"
#include "model/ahpgoalchain.h"
#include "model/ahpobject.h"
#include "model/ahpobjectarray.h"
#include "model/weightingmethod.h"

struct ModelFileError; // defined in model/modelfile.h
class IModelLayout;    // defined in model/modelfile.h: node positions / reference bars

// Every name argument is cut to its first NameLength characters and compared exactly.
// Operations given an unknown name change nothing and return none (nullptr) or the documented
// neutral value. Child and alternative positions are 1-based.
class AhpHierarchy : public AhpObject {
public:
    explicit AhpHierarchy(std::string_view name = {});
    static std::unique_ptr<AhpHierarchy> Create(std::string_view name);
    // Destroys every alternative and criterion.
    ~AhpHierarchy() override;

    AhpObjectArray<AhpObject> Alternatives; // positions 1..10 are the alternative indices
    AhpGoalChain Goals;                     // all criteria, newest first; owned
    AhpGoal* TopGoal = nullptr;             // a member of Goals, or nullptr
    WeightingMethod Method = WeightingMethod::PAIRS;

    // --- structure ---
    // nullptr when an alternative of that name exists or ten alternatives are already held.
    AhpObject* AddAlternative(std::string_view name, std::string_view caption);
    // Removes the alternative: every leaf criterion's ratings and statement matrices drop its
    // position (later alternatives move up, the freed last rating becomes [0, 1]). The caller
    // then runs Calculation.
    void DeleteAlternative(std::string_view name);
    // nullptr when a criterion of that name exists.
    AhpGoal* AddGoal(std::string_view name, std::string_view caption);
    AhpGoal* FindOrCreateGoal(std::string_view name, std::string_view caption);
    AhpGoal* FindGoal(std::string_view name) const;
    AhpObject* FindAlternative(std::string_view name) const;
    // The criterion of that name, else the alternative, else nullptr.
    AhpObject* FindObject(std::string_view name) const;
    // Removes the criterion from every link (its parents' statement tables drop its position)
    // and destroys it; clears TopGoal when it was the top.
    void DeleteGoal(std::string_view name);
    void SetTopGoal(std::string_view name);
    void ClearTopGoal() { TopGoal = nullptr; }
    // Makes child a sub-criterion of parent. Refused (false, nothing changes) when either is
    // unknown, parent == child, the link would close a cycle, or either side is full; true
    // when the link exists afterwards (also when it existed already).
    bool Link(std::string_view parentName, std::string_view childName);
    void Unlink(std::string_view parentName, std::string_view childName);

    // --- driver ---
    // With a top criterion: its Calculation, then its FindWeight.
    void Calculation() override;
    // Every criterion keeps its active statements in the saved slot of the current method
    // and takes those of m; PAIRS and KIVAR share one slot. Polytopes that were built are
    // rebuilt from the new statements at once, so none is left describing the other
    // method's; results are brought up to date by the caller's Calculation.
    void SetMethod(WeightingMethod m);
    // FindWeight of the top criterion, if any.
    void FindWeight() override;

    // --- statements (criterion named; unknown criterion: nothing happens / NoBound) ---
    // w_I <= Value * w_J on the criterion's children, then FindWeight of the top criterion.
    void SetBound(std::string_view name, int I, double Value, int J);
    double GetBound(std::string_view name, int I, int J) const;        // NoBound if unknown
    double GetImpliedBound(std::string_view name, int I, int J) const; // NoBound if unknown
    // One end of rating k (see AhpGoal::SetRating), then FindWeight of the top criterion.
    void SetValueBound(std::string_view name, int k, bool isLower, double Value);
    // Unknown criterion: 0.0 for the lower end, 1.0 for the upper end (a new rating).
    double GetValueBound(std::string_view name, int k, bool isLower) const;

    // --- results ---
    // Entry k of the criterion's value array. Unknown criterion: 0.0 / 1.0 (lower / upper).
    double GetWeightBound(std::string_view name, int k, bool isLower) const;
    // Closed-form local weight bound of child k. Unknown criterion: 0.0 / 1.0.
    double GetClosureWeightBound(std::string_view name, int k, bool fromUpper) const;
    // 1.0 when no criterion has that name.
    double GetAmbiguityIndex(std::string_view name) const;
    // Alternative r dominates k: the top criterion's MinDifference[r][k] > 0 (strictly).
    // False without a top criterion or outside 1..Alternatives.Count().
    bool Dominates(int r, int k) const;

    // How many criteria FindWeight has computed since the last reset.
    long ComputeCount() const { return m_ComputeCount; }
    void ResetComputeCount() { m_ComputeCount = 0; }
    void CountCompute() { ++m_ComputeCount; }

    // --- file (model/modelfile.cpp) ---
    static std::unique_ptr<AhpHierarchy> LoadFromFile(const std::string& path,
                                                      ModelFileError* error = nullptr);
    bool SaveToFile(const std::string& path, const IModelLayout* layout = nullptr,
                    ModelFileError* error = nullptr);

private:
    bool reaches(const AhpGoal* from, const AhpGoal* to) const;

    long m_ComputeCount = 0;
    // Owns the alternatives; Alternatives holds them in position order.
    std::vector<std::unique_ptr<AhpObject>> m_AlternativeStore;
};
