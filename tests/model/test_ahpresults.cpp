// Results: worked examples of intervals, least differences, ambiguity, and the out-of-date
// marks that confine recomputation to the changed path.
#include <gtest/gtest.h>

#include <string>

#include "model/ahphierarchy.h"

namespace {

// One criterion "G" over n alternatives, as the top.
std::unique_ptr<AhpHierarchy> flat(int n, WeightingMethod method) {
    // With no sub-criteria, "G" is both top and leaf, so its items are the alternatives
    // themselves, numbered from 1. Calling it with n = 0 skips the loop and leaves a criterion
    // without items, which the ambiguity test relies on.
    auto m = AhpHierarchy::Create("M");
    for (int i = 1; i <= n; ++i)
        m->AddAlternative("A" + std::to_string(i), "");
    m->AddGoal("G", "");
    m->SetTopGoal("G");
    // The method is chosen before Calculation, so the first results the tests read already belong
    // to it.
    m->SetMethod(method);
    m->Calculation();
    return m;
}

} // namespace

TEST(AhpResults, TwoItemsWithAndWithoutAFixedRatio) {
    auto m = flat(2, WeightingMethod::KIVAR);
    // No statements: closed form [1/10001, 1], vertices [0, 1], ambiguity 1/(1 + 0.0001).
    for (int k = 1; k <= 2; ++k) {
        // Without statements the other item may weigh up to 10000 times as much, which leaves this
        // one at least 1/(1 + 10000). The vertex bound below is exactly 0 instead, so the two
        // queries differ until statements tie the pair.
        EXPECT_DOUBLE_EQ(m->GetClosureWeightBound("G", k, true), 1.0 / 10001.0);
        EXPECT_DOUBLE_EQ(m->GetClosureWeightBound("G", k, false), 1.0);
        EXPECT_DOUBLE_EQ(m->GetWeightBound("G", k, true), 0.0);
        EXPECT_DOUBLE_EQ(m->GetWeightBound("G", k, false), 1.0);
    }
    EXPECT_DOUBLE_EQ(m->GetAmbiguityIndex("G"), 1.0 / (1.0 + 0.0001));

    // SetBound(name, i, b, j) states w_i <= b * w_j. The two statements together leave w1 = 2 w2
    // as the one possible ratio.
    m->SetBound("G", 1, 2.0, 2); // w1 <= 2 w2
    m->SetBound("G", 2, 0.5, 1); // w2 <= 0.5 w1
    // Row 0 is padding because items count from 1. With w1 = 2 w2 and w1 + w2 = 1 the weights are
    // 2/3 and 1/3, and lower and upper ends coincide.
    const double expected[3][2] = {{}, {2.0 / 3.0, 2.0 / 3.0}, {1.0 / 3.0, 1.0 / 3.0}};
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(m->GetClosureWeightBound("G", k, true), expected[k][0], 1e-12);
        EXPECT_NEAR(m->GetClosureWeightBound("G", k, false), expected[k][1], 1e-12);
        EXPECT_NEAR(m->GetWeightBound("G", k, true), expected[k][0], 1e-12);
        EXPECT_NEAR(m->GetWeightBound("G", k, false), expected[k][1], 1e-12);
    }
    // A pair whose ratio is fixed has no width left, so the index falls from nearly 1 to 0.
    EXPECT_NEAR(m->GetAmbiguityIndex("G"), 0.0, 1e-12);
    // KIVAR leaf: least difference of the scores over the single vertex (2/3, 1/3).
    EXPECT_NEAR(m->TopGoal->MinDifference[1][2], 1.0 / 3.0, 1e-12);
    // MinDifference[r][k] is the least value of score r minus score k, here 1/3 - 2/3. The matrix
    // is antisymmetric here because there is a single vertex; with a wider range both entries can
    // be negative.
    EXPECT_NEAR(m->TopGoal->MinDifference[2][1], -1.0 / 3.0, 1e-12);
    // Under KIVAR an item is compared with itself at the same vertex, so the diagonal is exactly
    // 0, unlike that of a rated leaf.
    EXPECT_EQ(m->TopGoal->MinDifference[1][1], 0.0);
    EXPECT_TRUE(m->Dominates(1, 2));
    EXPECT_FALSE(m->Dominates(2, 1));
}

TEST(AhpResults, RatedLeafUnderAParentWeightedHalfToOne) {
    // P over L (ratings [0.2, 0.4], [0.5, 0.9]) and Z (both [0, 0]), with w_Z <= w_L, so the
    // weight of L ranges over [0.5, 1].
    auto m = AhpHierarchy::Create("M");
    m->AddAlternative("A1", "");
    m->AddAlternative("A2", "");
    m->AddGoal("P", "");
    m->AddGoal("L", "");
    m->AddGoal("Z", "");
    // Link order sets the item positions within P: L becomes 1 and Z becomes 2. The statement on P
    // and the weight queries below depend on that order.
    m->Link("P", "L");
    m->Link("P", "Z");
    m->SetTopGoal("P");
    m->Calculation();
    // This is w_Z <= 1 * w_L. As the two weights sum to 1, w_L cannot fall below 0.5. No further
    // Calculation follows, since the setters bring the results up to date themselves.
    m->SetBound("P", 2, 1.0, 1);
    m->SetValueBound("L", 1, true, 0.2);
    m->SetValueBound("L", 1, false, 0.4);
    m->SetValueBound("L", 2, true, 0.5);
    m->SetValueBound("L", 2, false, 0.9);
    for (int k = 1; k <= 2; ++k) {
        // Z contributes 0 to both alternatives, so the values at P are w_L times the ratings of L,
        // which keeps the expected numbers easy to work out.
        m->SetValueBound("Z", k, false, 0.0);
        m->SetValueBound("Z", k, true, 0.0);
    }
    EXPECT_NEAR(m->GetClosureWeightBound("P", 1, true), 0.5, 1e-12);
    // Lower ends come from w_L = 0.5 and upper ends from w_L = 1: 0.5 * 0.2 = 0.1 and 1 * 0.4 =
    // 0.4 for A1, 0.5 * 0.5 = 0.25 and 1 * 0.9 = 0.9 for A2.
    EXPECT_NEAR(m->GetWeightBound("P", 1, true), 0.1, 1e-12);
    EXPECT_NEAR(m->GetWeightBound("P", 1, false), 0.4, 1e-12);
    EXPECT_NEAR(m->GetWeightBound("P", 2, true), 0.25, 1e-12);
    EXPECT_NEAR(m->GetWeightBound("P", 2, false), 0.9, 1e-12);
    // r = 2 over k = 1: min over w_L in [0.5, 1] of w_L * (0.5 - 0.4) = 0.05.
    EXPECT_NEAR(m->TopGoal->MinDifference[2][1], 0.05, 1e-12);
    // The worst case sits at the other end of the range when the difference is negative: w_L *
    // (0.2 - 0.9) is least at w_L = 1, not at 0.5.
    EXPECT_NEAR(m->TopGoal->MinDifference[1][2], -0.7, 1e-12);
    EXPECT_TRUE(m->Dominates(2, 1));
    // The leaf hands its ratings up; switching to KIVAR hands its local weights instead.
    EXPECT_EQ(m->GetWeightBound("L", 1, true), 0.2);
    m->SetMethod(WeightingMethod::KIVAR);
    m->Calculation();
    // L has no statements, so its local weights for the two alternatives span [0, 1] and its
    // ratings no longer count. P reaches 1 for A1 when L carries the whole weight and gives all of
    // it to A1.
    EXPECT_DOUBLE_EQ(m->GetWeightBound("L", 1, true), 0.0);
    EXPECT_DOUBLE_EQ(m->GetWeightBound("L", 1, false), 1.0);
    EXPECT_DOUBLE_EQ(m->GetWeightBound("P", 1, false), 1.0);
}

TEST(AhpResults, DisjointAndTouchingRatingsUnderASingleCriterion) {
    struct Case {
        TWeightInterval a1, a2;
        // Expected least lead of A1 over A2, the lower end of a1 minus the upper end of a2: 0.6 -
        // 0.5 = 0.1 in the first case, 0.5 - 0.5 = 0 in the second.
        double diff12;
        // Dominance needs a lead strictly above 0, so intervals that merely touch do not count.
        bool dominates;
    };
    for (const Case& c :
         {Case{{0.6, 0.8}, {0.1, 0.5}, 0.1, true}, Case{{0.5, 0.8}, {0.1, 0.5}, 0.0, false}}) {
        auto m = AhpHierarchy::Create("M");
        m->AddAlternative("A1", "");
        m->AddAlternative("A2", "");
        m->AddGoal("T", "");
        m->AddGoal("L", "");
        m->Link("T", "L");
        m->SetTopGoal("T");
        m->Calculation();
        // Ratings start at [0, 1]. Both writes stay within the current interval, so neither drags
        // the opposite end along.
        m->SetValueBound("L", 1, false, c.a1.Upper);
        m->SetValueBound("L", 1, true, c.a1.Lower);
        m->SetValueBound("L", 2, false, c.a2.Upper);
        m->SetValueBound("L", 2, true, c.a2.Lower);
        // A single sub-criterion passes its intervals through unchanged (weight 1).
        EXPECT_NEAR(m->GetWeightBound("T", 1, true), c.a1.Lower, 1e-15);
        EXPECT_NEAR(m->GetWeightBound("T", 2, false), c.a2.Upper, 1e-15);
        EXPECT_NEAR(m->TopGoal->MinDifference[1][2], c.diff12, 1e-15);
        EXPECT_EQ(m->Dominates(1, 2), c.dominates);
        EXPECT_FALSE(m->Dominates(2, 1));
        // Rated leaf: the diagonal is Lower - Upper of the rating.
        EXPECT_NEAR(m->FindGoal("L")->MinDifference[1][1], c.a1.Lower - c.a1.Upper, 1e-15);
    }
}

TEST(AhpResults, AmbiguityIndexByKindOfCriterion) {
    auto rated = flat(3, WeightingMethod::PAIRS);
    EXPECT_DOUBLE_EQ(rated->GetAmbiguityIndex("G"), 1.0); // all ratings [0, 1]
    // The ratings become [0.5, 1], [0, 0.2] and the untouched [0, 1], with widths 0.5, 0.2 and 1.
    // For a rated leaf the index is their mean, about 0.567.
    rated->SetValueBound("G", 1, true, 0.5);
    rated->SetValueBound("G", 2, false, 0.2);
    EXPECT_NEAR(rated->GetAmbiguityIndex("G"), (0.5 + 0.2 + 1.0) / 3.0, 1e-15);

    // A lone item always has weight 1, so nothing is ambiguous. The case without items must
    // likewise give 0, although there is no pair to average over.
    auto one = flat(1, WeightingMethod::KIVAR);
    EXPECT_EQ(one->GetAmbiguityIndex("G"), 0.0);
    auto none = flat(0, WeightingMethod::KIVAR);
    EXPECT_EQ(none->GetAmbiguityIndex("G"), 0.0);

    // Three items, w1 in [1, 2] * w2, nothing else: pair (1, 2) has width
    // (2 - 1) / (3 * 2); pairs (1, 3) and (2, 3) are unbounded above, 1 / (1 + 0.0001).
    auto ratio = flat(3, WeightingMethod::KIVAR);
    ratio->SetBound("G", 1, 2.0, 2);
    ratio->SetBound("G", 2, 1.0, 1);
    // A ratio in [L, U] has width (U - L) / ((1 + U)(1 + L)). With U unlimited this tends to 1 /
    // (1 + L), and L = 0.0001 gives the value here.
    const double open = 1.0 / (1.0 + 0.0001);
    // The factor 2 / (3 * 2) averages over the three pairs of three items: (1/6 + 2 * 0.9999) / 3
    // is about 0.722.
    EXPECT_NEAR(ratio->GetAmbiguityIndex("G"), 2.0 * (1.0 / 6.0 + 2 * open) / 3.0 / 2.0, 1e-12);
}

TEST(AhpResults, ClosedFormBoundsMatchTheVerticesWhenEveryPairIsBounded) {
    auto m = flat(4, WeightingMethod::KIVAR);
    // A chain w1 <= 2 w2 <= ... with reverse bounds: every pair bounded in the closure.
    const double up[] = {0, 2.0, 1.5, 3.0};
    // Index 0 is padding in both arrays. Each product up[i] * down[i] exceeds 1 (2.4, 3.75 and
    // 3.3), so the statements are consistent and leave a real range. The closure links distant
    // items too: w1 <= 2 * 1.5 * 3 = 9 w4.
    const double down[] = {0, 1.2, 2.5, 1.1};
    for (int i = 1; i <= 3; ++i) {
        m->SetBound("G", i, up[i], i + 1);
        m->SetBound("G", i + 1, down[i], i);
    }
    const AhpGoal* g = m->TopGoal;
    for (int k = 1; k <= 4; ++k) {
        // The start values are the wrong way round on purpose, so the first vertex replaces both.
        // If there were no vertices, lo = 1 and hi = 0 would remain and the comparisons would
        // fail.
        double lo = 1.0, hi = 0.0;
        for (const TVertex& v : g->Polytope.Vertices()) {
            lo = std::min(lo, v.Coord[k]);
            hi = std::max(hi, v.Coord[k]);
        }
        // The closed form works from the implied pair bounds alone, for instance 1 / (1 + 1/2 +
        // 1/3 + 1/9) as the largest w1, while lo and hi come from enumerated vertices. The test
        // holds the two independent routes against each other.
        EXPECT_NEAR(m->GetClosureWeightBound("G", k, true), lo, 1e-12) << k;
        EXPECT_NEAR(m->GetClosureWeightBound("G", k, false), hi, 1e-12) << k;
        EXPECT_NEAR(m->GetWeightBound("G", k, true), lo, 1e-12);
    }
}

TEST(AhpResults, OneStatementRecomputesOnlyItsPath) {
    // T over X and Y; X over X1, X2; Y over Y1. Two alternatives.
    auto m = AhpHierarchy::Create("M");
    m->AddAlternative("A1", "");
    m->AddAlternative("A2", "");
    for (const char* g : {"T", "X", "Y", "X1", "X2", "Y1"})
        m->AddGoal(g, "");
    m->Link("T", "X");
    m->Link("T", "Y");
    m->Link("X", "X1");
    m->Link("X", "X2");
    m->Link("Y", "Y1");
    m->SetTopGoal("T");
    m->SetMethod(WeightingMethod::KIVAR);
    // Resetting here keeps any work done while building the model out of the count, so the 6 below
    // means one computation for each of the six criteria.
    m->ResetComputeCount();
    m->Calculation();
    EXPECT_EQ(m->ComputeCount(), 6);

    struct Step {
        const char* what;
        void (*run)(AhpHierarchy&);
        // Number of criteria the step may recompute: the changed one and those above it, or 0 if
        // nothing changes.
        long computed;
    };
    // The steps run in order on one model, and the third undoes the first. A change on X1 costs
    // X1, X and T; one on Y1 costs Y1, Y and T; one on T costs T alone. The bound 20000 lies above
    // the implied one and so costs nothing.
    const Step steps[] = {
        {"tighten two levels down", [](AhpHierarchy& h) { h.SetBound("X1", 1, 2.0, 2); }, 3},
        {"tighten one level down", [](AhpHierarchy& h) { h.SetBound("Y", 1, 3.0, 1); }, 0},
        {"loosen the only statement", [](AhpHierarchy& h) { h.SetBound("X1", 1, NoBound, 2); }, 3},
        {"rating of a leaf", [](AhpHierarchy& h) { h.SetValueBound("Y1", 1, true, 0.3); }, 3},
        {"redundant bound", [](AhpHierarchy& h) { h.SetBound("X2", 1, 20000.0, 2); }, 0},
        {"top statement", [](AhpHierarchy& h) { h.SetBound("T", 1, 2.0, 2); }, 1},
    };
    for (const Step& s : steps) {
        m->ResetComputeCount();
        s.run(*m);
        EXPECT_EQ(m->ComputeCount(), s.computed) << s.what;
        // Each setter must finish its recomputation itself: there is no Calculation in this loop,
        // yet no criterion may stay marked as out of date.
        for (const AhpGoal* g : m->Goals)
            EXPECT_FALSE(g->WeightInvalid) << s.what << " " << g->Name;
    }
    // Y has one child: a statement about positions 1 and 1 is ignored, nothing recomputes.
    EXPECT_EQ(m->GetBound("Y", 1, 1), NoBound);
    // After the loosening X1 has no statements: its local weights are [0, 1] again.
    EXPECT_DOUBLE_EQ(m->GetWeightBound("X1", 1, true), 0.0);
    EXPECT_DOUBLE_EQ(m->GetWeightBound("X1", 1, false), 1.0);
}

TEST(AhpResults, StructureChangesSinceTheLastCalculationAreRebuiltBeforeUse) {
    auto m = flat(2, WeightingMethod::PAIRS);
    // Linking S1 and S2 below G turns the former leaf into a parent, so its items change from two
    // alternatives to two sub-criteria.
    m->AddGoal("S1", "");
    m->AddGoal("S2", "");
    m->Link("G", "S1");
    m->Link("G", "S2");
    for (int k = 1; k <= 2; ++k) {
        // Both ends get the same product, so the ratings are points: 0.1 and 0.2 under S1, 0.3 and
        // 0.6 under S2.
        m->SetValueBound("S1", k, true, 0.1 * k);
        m->SetValueBound("S1", k, false, 0.1 * k);
        m->SetValueBound("S2", k, true, 0.3 * k);
        m->SetValueBound("S2", k, false, 0.3 * k);
    }
    m->Calculation();
    // No statement limits the weights of S1 and S2, so A2 ranges from its value under S1 alone,
    // 0.2, to that under S2 alone, 0.6.
    EXPECT_NEAR(m->GetWeightBound("G", 2, true), 0.2, 1e-12);
    EXPECT_NEAR(m->GetWeightBound("G", 2, false), 0.6, 1e-12);
    // A third alternative added without a calculation: every leaf is rebuilt and recomputed
    // for it before its results are used.
    m->AddAlternative("A3", "");
    m->SetValueBound("S1", 3, true, 0.5);
    EXPECT_EQ(m->FindGoal("S1")->Polytope.ItemCount(), 3);
    // S1 now rates A3 in [0.5, 1], but S2 still has the default [0, 1]. With all weight on S2 the
    // value can be 0, so the new lower end does not show at G.
    EXPECT_NEAR(m->GetWeightBound("G", 3, true), 0.0, 1e-12);
    EXPECT_NEAR(m->GetWeightBound("G", 3, false), 1.0, 1e-12);
}

TEST(AhpResults, CriteriaNotBelowTheTopStoreStatementsUntilConnected) {
    auto m = flat(3, WeightingMethod::PAIRS);
    m->AddGoal("H", "");
    m->AddGoal("H1", "");
    m->AddGoal("H2", "");
    m->Link("H", "H1");
    m->Link("H", "H2");
    // H is not connected to the top G, so these statements are recorded without a feasible set to
    // apply them to.
    m->SetBound("H", 1, 2.0, 2);
    m->SetBound("H", 2, 1.0, 1);
    m->Calculation();
    const AhpGoal* h = m->FindGoal("H");
    // Calculation passes H by: it has no items, its implied bounds stay open and its mark stays
    // set, while the stated bound can still be read back.
    EXPECT_EQ(h->Polytope.ItemCount(), 0);
    EXPECT_EQ(m->GetBound("H", 1, 2), 2.0);
    EXPECT_EQ(m->GetImpliedBound("H", 1, 2), NoBound);
    EXPECT_TRUE(h->WeightInvalid);

    // Making H the top brings it into the calculation, and the stored statements take effect
    // without being entered again. They put w1/w2 in [1, 2], hence w1 between 1/(1 + 1) and 2/(2 +
    // 1).
    m->SetTopGoal("H");
    m->Calculation();
    EXPECT_EQ(h->Polytope.ItemCount(), 2);
    EXPECT_DOUBLE_EQ(m->GetImpliedBound("H", 1, 2), 2.0);
    EXPECT_DOUBLE_EQ(m->GetClosureWeightBound("H", 1, true), 0.5);
    EXPECT_DOUBLE_EQ(m->GetClosureWeightBound("H", 1, false), 2.0 / 3.0);
    EXPECT_FALSE(h->WeightInvalid);
}

namespace {

// T over the leaves L1 and L2 under KIVAR: the leaves weigh the alternatives by statements.
std::unique_ptr<AhpHierarchy> twoLeaves(int alternatives) {
    // No Calculation is made here, so callers can enter statements first and have the first
    // calculation take them all in together.
    auto m = AhpHierarchy::Create("M");
    for (int i = 1; i <= alternatives; ++i)
        m->AddAlternative("A" + std::to_string(i), "");
    for (const char* g : {"T", "L1", "L2"})
        m->AddGoal(g, "");
    m->Link("T", "L1");
    m->Link("T", "L2");
    m->SetTopGoal("T");
    m->SetMethod(WeightingMethod::KIVAR);
    return m;
}

// Every result of m equals that of a model built afresh from m's statements.
void expectResultsAsIfBuiltAfresh(const AhpHierarchy& m, const std::string& what) {
    const int A = m.Alternatives.Count();
    auto fresh = twoLeaves(A);
    for (const char* name : {"T", "L1", "L2"})
        fresh->FindGoal(name)->StoreActiveStatements(m.FindGoal(name)->Polytope.StatementMatrix());
    // The statements are copied before this first calculation, so the fresh model has no history
    // of cuts and loosenings behind it and can serve as the reference.
    fresh->Calculation();
    for (const char* name : {"T", "L1", "L2"}) {
        const AhpGoal& g = *m.FindGoal(name);
        const AhpGoal& f = *fresh->FindGoal(name);
        // The comparison allows 1e-12 because cutting step by step and building in one go may
        // round differently.
        for (int r = 1; r <= A; ++r) {
            EXPECT_NEAR(g.ValueIntervals[r].Lower, f.ValueIntervals[r].Lower, 1e-12)
                << what << " " << name << " " << r;
            EXPECT_NEAR(g.ValueIntervals[r].Upper, f.ValueIntervals[r].Upper, 1e-12)
                << what << " " << name << " " << r;
            for (int k = 1; k <= A; ++k)
                EXPECT_NEAR(g.MinDifference[r][k], f.MinDifference[r][k], 1e-12)
                    << what << " " << name << " " << r << " " << k;
        }
    }
}

} // namespace

TEST(AhpResults, StatementsImpliedByTheOthersRecomputeNothing) {
    auto m = twoLeaves(3);
    // L2 gets a statement of its own, so the comparison would notice if work on L1 disturbed its
    // sibling.
    m->SetBound("L2", 2, 0.5, 1);
    m->Calculation();

    struct Step {
        const char* what;
        void (*run)(AhpHierarchy&);
        long computed;
    };
    // On L1: w1 <= 2 w2 and w2 <= w3 imply w1 <= 2 w3.
    const Step steps[] = {
        {"binding cut", [](AhpHierarchy& h) { h.SetBound("L1", 1, 2.0, 2); }, 2},
        {"second binding cut", [](AhpHierarchy& h) { h.SetBound("L1", 2, 1.0, 3); }, 2},
        {"implied bound cut in", [](AhpHierarchy& h) { h.SetBound("L1", 1, 2.0, 3); }, 0},
        {"implied bound loosened", [](AhpHierarchy& h) { h.SetBound("L1", 1, 3.0, 3); }, 0},
        {"implied bound tightened", [](AhpHierarchy& h) { h.SetBound("L1", 1, 2.5, 3); }, 0},
        {"implied bound removed", [](AhpHierarchy& h) { h.SetBound("L1", 1, NoBound, 3); }, 0},
        {"binding bound loosened", [](AhpHierarchy& h) { h.SetBound("L1", 1, 2.5, 2); }, 2},
        {"binding bound tightened", [](AhpHierarchy& h) { h.SetBound("L1", 1, 1.5, 2); }, 2},
        {"binding bound removed", [](AhpHierarchy& h) { h.SetBound("L1", 2, NoBound, 3); }, 2},
        {"alternative added, then a statement",
         [](AhpHierarchy& h) {
             // Adding the alternative alone leaves the leaves with too few items. The statement
             // that follows has both rebuilt, hence 3 computations: L1, L2 and T.
             h.AddAlternative("A4", "");
             h.SetBound("L1", 1, 5.0, 3);
         },
         3},
        {"first bound on the new alternative",
         [](AhpHierarchy& h) { h.SetBound("L2", 4, 9000.0, 1); }, 2},
    };
    // The steps build on each other. A bound that changes L1 costs L1 and T; w1 <= 3 w3 or 2.5 w3
    // costs nothing while 2 * 1 = 2 is already implied.
    for (const Step& s : steps) {
        m->ResetComputeCount();
        s.run(*m);
        EXPECT_EQ(m->ComputeCount(), s.computed) << s.what;
        for (const AhpGoal* g : m->Goals)
            EXPECT_FALSE(g->WeightInvalid) << s.what << " " << g->Name;
        expectResultsAsIfBuiltAfresh(*m, s.what);
    }
    // The implied bounds are kept as statements all the same.
    EXPECT_EQ(m->GetBound("L1", 1, 3), 5.0);
    // The 1.5 was stated before A4 was added, so this also checks that enlarging the leaf keeps
    // earlier statements.
    EXPECT_EQ(m->GetBound("L1", 1, 2), 1.5);
}
