// Statements: the admission protocol, unsafe bounds and ratings, the method switch and
// queries for names that do not exist.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/ahphierarchy.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Top G1 over G2 (three alternatives below it) and G3; every criterion calculated.
struct ThreeCriteria {
    // Members are initialised in the order they are declared, so m has to stand before the
    // pointers that are obtained from it. The model owns the criteria; g1, g2 and g3 must not
    // outlive it.
    std::unique_ptr<AhpHierarchy> m = AhpHierarchy::Create("M");
    AhpGoal* g1 = m->AddGoal("G1", "top");
    AhpGoal* g2 = m->AddGoal("G2", "left");
    AhpGoal* g3 = m->AddGoal("G3", "right");
    // G2 and G3 end up as leaves over the three alternatives, and G1 has G2 as item 1 and G3 as
    // item 2. The tests start from valid results.
    ThreeCriteria() {
        for (const char* a : {"A1", "A2", "A3"})
            m->AddAlternative(a, a);
        m->Link("G1", "G2");
        m->Link("G1", "G3");
        m->SetTopGoal("G1");
        m->Calculation();
    }
};

} // namespace

TEST(AhpStatements, TighteningCutsLooseningRebuildsRedundantIsStored) {
    ThreeCriteria t;
    AhpGoal* g = t.g2;
    EXPECT_FALSE(g->WeightInvalid);
    // With three items and no statements the corners are the three points where one item takes all
    // the weight.
    EXPECT_EQ(g->Polytope.Vertices().size(), 3u);

    g->SetConstraint(1, 2, 2.0); // incremental cut; marks G2 and G1
    // SetConstraint on a criterion marks results as out of date but does not recompute them,
    // unlike SetBound on the model. Marks travel upwards to G1 and leave the sibling G3 alone.
    EXPECT_TRUE(g->WeightInvalid);
    EXPECT_TRUE(t.g1->WeightInvalid);
    EXPECT_FALSE(t.g3->WeightInvalid);
    // GetConstraint returns what was stated and GetRatioBound what is in force. They agree here
    // but part further down.
    EXPECT_EQ(g->GetConstraint(1, 2), 2.0);
    EXPECT_DOUBLE_EQ(g->GetRatioBound(1, 2), 2.0);
    // AppliedBound takes its positions the other way round: the bound in w1 <= 2 w2 is found under
    // (2, 1).
    EXPECT_EQ(g->Polytope.AppliedBound(2, 1), 2.0);
    // FindWeight clears the marks, so a mark seen after the next statement must come from that
    // statement.
    t.m->FindWeight();

    g->SetConstraint(1, 2, 3.0); // looser: rebuilt from scratch with 3.0
    EXPECT_EQ(g->GetConstraint(1, 2), 3.0);
    EXPECT_DOUBLE_EQ(g->GetRatioBound(1, 2), 3.0);
    EXPECT_TRUE(t.g1->WeightInvalid);
    t.m->FindWeight();

    g->SetConstraint(2, 3, 20000.0); // above the implied bound: stored only
    EXPECT_EQ(g->GetConstraint(2, 3), 20000.0);
    EXPECT_EQ(g->GetRatioBound(2, 3), NoBound);
    EXPECT_FALSE(g->WeightInvalid);

    // Below the implied lower bound: contradicts what is in force, stored but not applied.
    g->SetConstraint(2, 1, 0.5); // w2 <= 0.5 w1, with w1 <= 3 w2: consistent, cut
    // Both statements could hold together only with w1 = w2 = 0. Applying the new one would spoil
    // the set, so 3.0 stays in force while 1.0 is remembered.
    g->SetConstraint(1, 2, 1.0); // w1 <= w2 contradicts w2 <= 0.5 w1
    EXPECT_EQ(g->GetConstraint(1, 2), 1.0);
    EXPECT_DOUBLE_EQ(g->GetRatioBound(1, 2), 3.0);

    // The rebuild starts again from the stored statements. With the conflict gone, the 1.0 that
    // was held back now takes effect.
    g->SetConstraint(2, 1, NoBound); // removing a statement rebuilds; now 1.0 applies
    EXPECT_EQ(g->GetConstraint(2, 1), NoBound);
    EXPECT_DOUBLE_EQ(g->GetRatioBound(1, 2), 1.0);
}

TEST(AhpStatements, UnsafeBoundsNeverReachTheEngine) {
    struct Case {
        double value;
        double stored; // NaN: the earlier statement stays
    };
    // The smallest ratio bound that is stored, the reciprocal of NoBound.
    const double strongest = 1.0 / NoBound;
    // NaN changes nothing. Zero, negative and tiny values are raised to the strongest bound, and
    // values that are too large become NoBound, which also removes the earlier 4.0.
    const Case cases[] = {
        {kNaN, kNaN},      {kInf, NoBound},   {-kInf, strongest},     {0.0, strongest},
        {-3.0, strongest}, {1e-9, strongest}, {strongest, strongest}, {0.25, 0.25},
        {1e300, NoBound}, // loosens 4.0: rebuilt without it
    };
    for (const Case& c : cases) {
        ThreeCriteria t;
        // This first statement gives every case something to keep or replace; otherwise an ignored
        // NaN would look the same as a stored NoBound.
        t.m->SetBound("G2", 1, 4.0, 2);
        t.m->SetBound("G2", 1, c.value, 2);
        const double expected = std::isnan(c.stored) ? 4.0 : c.stored;
        EXPECT_EQ(t.m->GetBound("G2", 1, 2), expected) << c.value;
        // The feasible set is sound: vertices are finite, non-negative and sum to 1.
        for (const TVertex& v : t.g2->Polytope.Vertices()) {
            double sum = 0.0;
            for (int k = 1; k <= 3; ++k) {
                EXPECT_TRUE(std::isfinite(v.Coord[k]));
                EXPECT_GE(v.Coord[k], 0.0);
                sum += v.Coord[k];
            }
            EXPECT_NEAR(sum, 1.0, 1e-9);
        }
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(std::isfinite(t.m->GetWeightBound("G1", k, true)));
            EXPECT_TRUE(std::isfinite(t.m->GetClosureWeightBound("G2", k, true)));
        }
        EXPECT_TRUE(std::isfinite(t.m->GetAmbiguityIndex("G2")));
    }
    // Positions outside the tables and the diagonal are ignored.
    ThreeCriteria t;
    for (auto [i, j] : {std::pair{0, 1}, {1, 11}, {-1, 2}, {2, 2}})
        t.m->SetBound("G2", i, 2.0, j);
    // Reading the whole table shows that the ignored positions did not land in some other entry
    // either.
    for (int i = 1; i <= MaxItems; ++i)
        for (int j = 1; j <= MaxItems; ++j)
            EXPECT_EQ(t.g2->GetConstraint(i, j), NoBound);
}

TEST(AhpStatements, StoredGarbageIsMadeSafeBeforeARebuild) {
    ThreeCriteria t;
    // What a hand-edited file could put into a saved matrix.
    t.g2->SavedRatioStatements[2][1] = 0.0;
    t.g2->SavedRatioStatements[3][1] = kNaN;
    t.g2->SavedRatioStatements[1][3] = -kInf;
    // Saved entry [j][i] holds the bound for w_i <= b * w_j. Loading takes the matrix as it is
    // written above, past the checks of SetBound, so the values must be made usable before
    // Calculation builds from them.
    t.g2->LoadActiveStatements();
    t.m->Calculation();
    EXPECT_EQ(t.g2->GetConstraint(1, 2), 1.0 / NoBound);
    // NaN turns into NoBound here, as there is no earlier statement to fall back on. In SetBound
    // it leaves the previous value alone.
    EXPECT_EQ(t.g2->GetConstraint(1, 3), NoBound);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(std::isfinite(t.m->GetWeightBound("G1", k, false)));
}

TEST(AhpStatements, RatingsAreClampedAndKeptOrdered) {
    struct Case {
        bool isLower;
        double value;
        TWeightInterval expected; // from [0.2, 0.6]
    };
    // Values are first clamped to [0, 1], then the opposite end follows if the order would break:
    // a lower end of 0.8 lifts the upper end from 0.6 to 0.8, and an upper end of 0.1 pulls the
    // lower down to 0.1. NaN leaves both ends alone.
    const Case cases[] = {
        {true, 0.3, {0.3, 0.6}},    {false, 0.5, {0.2, 0.5}}, {true, kNaN, {0.2, 0.6}},
        {false, kNaN, {0.2, 0.6}},  {true, -1.0, {0.0, 0.6}}, {false, 7.0, {0.2, 1.0}},
        {true, 0.8, {0.8, 0.8}},    {false, 0.1, {0.1, 0.1}}, {true, kInf, {1.0, 1.0}},
        {false, -kInf, {0.0, 0.0}},
    };
    for (const Case& c : cases) {
        ThreeCriteria t;
        t.m->SetValueBound("G2", 2, true, 0.2);
        t.m->SetValueBound("G2", 2, false, 0.6);
        t.m->SetValueBound("G2", 2, c.isLower, c.value);
        EXPECT_EQ(t.g2->Ratings[2], c.expected) << c.isLower << " " << c.value;
        EXPECT_EQ(t.m->GetValueBound("G2", 2, true), c.expected.Lower);
        EXPECT_EQ(t.m->GetValueBound("G2", 2, false), c.expected.Upper);
    }
}

TEST(AhpStatements, UnknownNamesAndPositionsGiveNeutralValues) {
    ThreeCriteria t;
    // Statements for an unknown criterion are dropped. Queries then give the widest answer there
    // is: no ratio bound, the interval [0, 1] and ambiguity 1.
    t.m->SetBound("nope", 1, 2.0, 2);
    t.m->SetValueBound("nope", 1, true, 0.5);
    EXPECT_EQ(t.m->GetBound("nope", 1, 2), NoBound);
    EXPECT_EQ(t.m->GetImpliedBound("nope", 1, 2), NoBound);
    EXPECT_EQ(t.m->GetValueBound("nope", 1, true), 0.0);
    EXPECT_EQ(t.m->GetValueBound("nope", 1, false), 1.0);
    EXPECT_EQ(t.m->GetWeightBound("nope", 1, true), 0.0);
    EXPECT_EQ(t.m->GetWeightBound("nope", 1, false), 1.0);
    EXPECT_EQ(t.m->GetClosureWeightBound("nope", 1, true), 0.0);
    EXPECT_EQ(t.m->GetClosureWeightBound("nope", 1, false), 1.0);
    EXPECT_EQ(t.m->GetAmbiguityIndex("nope"), 1.0);
    // Position 11 is beyond the tables, 0 is below the first item, and 4 fits the tables but
    // exceeds the three alternatives in use.
    EXPECT_EQ(t.m->GetValueBound("G2", 11, true), 0.0);
    EXPECT_EQ(t.m->GetWeightBound("G2", 0, false), 1.0);
    EXPECT_EQ(t.m->GetClosureWeightBound("G2", 4, true), 0.0);
    EXPECT_FALSE(t.m->Dominates(0, 1));
    EXPECT_FALSE(t.m->Dominates(1, 4));
}

TEST(AhpStatements, MethodSwitchSwapsStatementSets) {
    ThreeCriteria t;
    t.m->SetBound("G1", 1, 2.0, 2);
    t.m->SetBound("G1", 2, 1.5, 1);
    t.m->SetBound("G2", 3, 4.0, 1);
    // These are copies, not references, so the later switches cannot alter what the checks compare
    // against.
    const TRatioMatrix ratioG1 = t.g1->Polytope.StatementMatrix();
    const TRatioMatrix ratioG2 = t.g2->Polytope.StatementMatrix();

    t.m->SetMethod(WeightingMethod::KIVAR); // shares the ratio statements
    t.m->Calculation();
    EXPECT_EQ(t.g1->Polytope.StatementMatrix(), ratioG1);

    t.m->SetMethod(WeightingMethod::SMART);
    t.m->Calculation();
    EXPECT_EQ(t.m->Method, WeightingMethod::SMART);
    // SMART has a set of its own, still empty, so no ratio statement may show through, neither as
    // stated nor as implied.
    EXPECT_EQ(t.m->GetBound("G1", 1, 2), NoBound);
    EXPECT_EQ(t.m->GetImpliedBound("G1", 1, 2), NoBound); // the feasible set follows
    t.m->SetBound("G1", 1, 3.0, 2);
    // The 3.0 entered under SMART must not leak into the ratio set that was put aside at the
    // switch.
    EXPECT_EQ(t.g1->SavedRatioStatements, ratioG1);

    t.m->SetMethod(WeightingMethod::PAIRS);
    t.m->Calculation();
    EXPECT_EQ(t.g1->Polytope.StatementMatrix(), ratioG1);
    EXPECT_EQ(t.g2->Polytope.StatementMatrix(), ratioG2);
    EXPECT_DOUBLE_EQ(t.m->GetImpliedBound("G1", 1, 2), 2.0);
    EXPECT_EQ(t.g1->SavedSmartStatements[2][1], 3.0);

    // The stated bounds change with SetMethod itself; no Calculation is needed before reading
    // them.
    t.m->SetMethod(WeightingMethod::SMART);
    EXPECT_EQ(t.m->GetBound("G1", 1, 2), 3.0);
    EXPECT_EQ(t.m->GetBound("G2", 3, 1), NoBound);
}

TEST(AhpStatements, SaveActiveStatementsFillsTheCurrentMethodsSlot) {
    ThreeCriteria t;
    t.m->SetBound("G1", 1, 2.0, 2);
    // While a method is active its statements live with the feasible set. The saved slot is filled
    // by SaveActiveStatements or on a method switch, so code that reads it directly must save
    // first.
    EXPECT_EQ(t.g1->SavedRatioStatements[2][1], NoBound); // not kept current while active
    t.g1->SaveActiveStatements();
    EXPECT_EQ(t.g1->SavedRatioStatements[2][1], 2.0);
    EXPECT_EQ(t.g1->SavedSmartStatements[2][1], NoBound);
}
