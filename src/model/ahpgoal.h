#pragma once
// A criterion of the value tree: its links, statements, ratings, feasible weights and results.

#include <cstdint>

#include "engine/tweightpolytope.h"
#include "model/ahpobject.h"
#include "model/ahpobjectarray.h"
#include "model/tweightinterval.h"

#include "model/weightingmethod.h"

// Children of a criterion are its SubGoals when there are any (an inner criterion), else the
// model's Alternatives (a leaf criterion). Every per-child table is indexed by the child's
// current position 1..n; when a child leaves, the tables drop its row and column and the
// later children's entries move up with them.
//
// Statement matrices: entry [J][I] = v states w_I <= v * w_J for children I, J; NoBound
// (10000.0) means nothing is stated, an entry counts as stated when below FiniteLimit.
class AhpGoal : public AhpObject {
public:
    explicit AhpGoal(AhpHierarchy* hierarchy = nullptr);
    // Unlinks itself from every sub- and super-criterion (each forgets it) and frees the
    // polytope's vertices.
    ~AhpGoal() override;

    AhpObjectArray<AhpGoal> SuperGoals; // criteria directly above (references)
    AhpObjectArray<AhpGoal> SubGoals;   // criteria directly below, in position order
    TWeightPolytope Polytope;           // feasible local weights; its Statement is the active set
    TRatioMatrix SavedSmartStatements;  // SMART/SWING statements while another method is active
    TRatioMatrix SavedRatioStatements;  // PAIRS/KIVAR ratio statements while SMART is active
    // Per alternative position (1-based): the aggregated value interval (inner criterion), or
    // the local weight interval of the alternative (leaf criterion under KIVAR).
    TIntervalArray ValueIntervals;
    // Per alternative position (1-based): the stated rating; used by leaf criteria under
    // PAIRS and SMART.
    TIntervalArray Ratings;
    bool WeightInvalid = true;        // ValueIntervals and MinDifference are out of date
    std::int16_t ReferenceIndex = 0;  // SMART/SWING reference child, as read from the file
    std::int16_t ReferenceLength = 0; // length of the reference bar in pixels, likewise

    // Marks this criterion and every ancestor out of date.
    void SetWeightInvalid() override;
    // Ratings for a leaf criterion under PAIRS or SMART, else ValueIntervals.
    const TIntervalArray* GetWeightPtr() const override;
    // If out of date: brings the sub-criteria up to date (position order), then ComputeInner,
    // or ComputeLeaf when there are none. Counts one computation in the model.
    void FindWeight() override;
    // Calculation of every sub-criterion (position order), then Recalculate.
    void Calculation() override;
    // Drops item from SubGoals (fromSubGoals true; the statement tables drop its position,
    // see DropChild) or from SuperGoals.
    void RemoveFrom(bool fromSubGoals, AhpObject* item) override;

    // States w_I <= Value * w_J (I, J 1-based child positions) by the admission protocol: an
    // incremental cut when the polytope can take it, else stored, and a rebuild when it
    // loosens a stated bound. Value is made safe first: NaN is ignored (nothing changes),
    // +inf becomes NoBound (removes the statement), anything below 1 / NoBound (0, negative,
    // -inf included) becomes 1 / NoBound. Positions outside 1..MaxItems are ignored. Marks
    // this criterion and its ancestors out of date only when the feasible set changed (or the
    // polytope is not built for the current children): a statement implied by the others
    // leaves every result as it is.
    void SetConstraint(int I, int J, double Value);
    // The active stated bound on w_I / w_J (NoBound outside 1..MaxItems).
    double GetConstraint(int I, int J) const;
    // The implied upper bound of w_I / w_J from the feasible set (NoBound when unbounded).
    double GetRatioBound(int I, int J) const;

    // SubGoals when not empty, else the model's Alternatives (empty without a model).
    AhpObjectArray<AhpObject> GetChildren() const;
    int ChildCount() const;
    bool IsLeaf() const { return SubGoals.Empty(); }

    // Rebuilds the polytope for the current number of children from the active statements
    // (statements at positions above it are dropped) and marks this criterion and its
    // ancestors out of date.
    void Recalculate();

    // ValueIntervals and MinDifference from this criterion's vertices or ratings (leaf) or
    // from its sub-criteria's value arrays (inner; they must be up to date). With no vertices
    // the ValueIntervals keep their previous values.
    void ComputeLeaf();
    void ComputeInner();

    // Entry k of the value array, lower or upper end (0.0 outside 1..MaxItems).
    double GetWeightBound(int k, bool isLower) const;
    // Closed-form local weight bound of child k: fromUpper true gives the lower bound
    // 1 / (1 + sum of UpperRatio), false the upper bound 1 / (1 + sum of LowerRatio).
    // 0.0 outside 1..ChildCount().
    double GetClosureWeightBound(int k, bool fromUpper) const;
    // Mean width left by the statements or ratings, in [0, 1]; 0 for one child. A criterion
    // with no children has nothing left open either: 0.
    double GetAmbiguityIndex() const;

    // Sets one end of rating k (1-based). NaN is ignored; the value is clamped to [0, 1]; if
    // it crosses the other end, that end moves to the same value. Marks out of date.
    void SetRating(int k, bool isLower, double Value);

    // Drops row and column k (1-based) from the active and both saved statement matrices,
    // moving later positions up; the freed last row and column become NoBound. A polytope
    // that was built is rebuilt for the current children (see Recalculate).
    void DropChild(int k);
    // Every statement leaves (all children were replaced: a leaf got its first sub-criterion);
    // the ratings stay, they are indexed by alternative.
    void DropAllChildren();

    // Active matrix -> saved slot of the current method (before a save or a method switch).
    void SaveActiveStatements();
    // Saved slot of the current method -> active matrix, stored only (the polytope is not
    // rebuilt; the next Calculation does that).
    void LoadActiveStatements();
    // Replaces the active matrix by s, stored only (no rebuild).
    void StoreActiveStatements(const TRatioMatrix& s);

    WeightingMethod Method() const; // the model's method; PAIRS without a model

private:
    // Guards against a cycle of links (a malformed file): a criterion already being marked,
    // computed or calculated further up the same walk is not entered again.
    bool m_Marking = false;
    bool m_Busy = false; // a FindWeight or Calculation of this criterion is under way
};
