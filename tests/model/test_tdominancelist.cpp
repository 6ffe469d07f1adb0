// The dominance list: full and incremental refresh, counts and the alternative that
// dominates all others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ahphierarchy.h"
#include "model/tdominancelist.h"

namespace {

using Pairs = std::vector<TDominanceList::Pair>;

// A top criterion with one rated leaf below it: the top's MinDifference is the leaf's
// Lower(r) - Upper(k), so ratings set the dominance relation directly.
struct RatedModel {
    std::unique_ptr<AhpHierarchy> m = AhpHierarchy::Create("M");
    explicit RatedModel(int n) {
        for (int i = 1; i <= n; ++i)
            m->AddAlternative("A" + std::to_string(i), "");
        m->AddGoal("T", "");
        m->AddGoal("L", "");
        m->Link("T", "L");
        m->SetTopGoal("T");
        m->Calculation();
    }
    void rate(int k, double lower, double upper) {
        m->SetValueBound("L", k, false, upper);
        m->SetValueBound("L", k, true, lower);
    }
};

} // namespace

TEST(TDominanceList, OneDominatesAllInListOrder) {
    RatedModel t(3);
    t.rate(1, 0.7, 0.9);
    t.rate(2, 0.1, 0.5);
    t.rate(3, 0.2, 0.6);
    TDominanceList list;
    EXPECT_TRUE(list.Reset(*t.m));
    EXPECT_EQ(list.Pairs(), (Pairs{{1, 2}, {1, 3}}));
    EXPECT_EQ(list.DominatingCount(1), 2);
    EXPECT_EQ(list.DominatesAll(), 1);
    EXPECT_FALSE(list.Update(*t.m, false)); // nothing changed
}

TEST(TDominanceList, TouchingPairStaysUntilAFullRefresh) {
    RatedModel t(2);
    t.rate(1, 0.6, 0.8);
    t.rate(2, 0.1, 0.5);
    TDominanceList list;
    list.Reset(*t.m);
    ASSERT_EQ(list.Pairs(), (Pairs{{1, 2}}));
    EXPECT_EQ(list.DominatesAll(), 1);

    t.rate(1, 0.5, 0.8); // entry exactly 0
    EXPECT_EQ(t.m->TopGoal->MinDifference[1][2], 0.0);
    EXPECT_FALSE(list.Update(*t.m, false));
    EXPECT_EQ(list.Pairs(), (Pairs{{1, 2}}));
    EXPECT_TRUE(list.Update(*t.m, true));
    EXPECT_TRUE(list.Pairs().empty());
    EXPECT_EQ(list.DominatesAll(), 0);

    list.Reset(*t.m);
    t.rate(1, 0.6, 0.8);
    list.Update(*t.m, false);
    t.rate(1, 0.4, 0.8); // below 0: removed incrementally
    EXPECT_TRUE(list.Update(*t.m, false));
    EXPECT_TRUE(list.Pairs().empty());
    EXPECT_EQ(list.DominatingCount(1), 0);
}

TEST(TDominanceList, DominatesAllNamesTheHighestAndNeedsTwoAlternatives) {
    // Two identical point ratings above a third: 1 and 2 each dominate 3 only.
    RatedModel t(3);
    t.rate(1, 0.8, 0.8);
    t.rate(2, 0.8, 0.8);
    t.rate(3, 0.1, 0.2);
    TDominanceList list;
    list.Reset(*t.m);
    EXPECT_EQ(list.Pairs(), (Pairs{{1, 3}, {2, 3}}));
    EXPECT_EQ(list.DominatesAll(), 0);

    RatedModel one(1);
    one.rate(1, 0.9, 0.9);
    list.Reset(*one.m);
    EXPECT_TRUE(list.Pairs().empty());
    EXPECT_EQ(list.DominatesAll(), 0);
}

TEST(TDominanceList, PairsOfDeletedAlternativesAndAMissingTopGoalGo) {
    RatedModel t(3);
    t.rate(1, 0.1, 0.2);
    t.rate(2, 0.3, 0.4);
    t.rate(3, 0.8, 0.9);
    TDominanceList list;
    list.Reset(*t.m);
    EXPECT_EQ(list.Pairs(), (Pairs{{2, 1}, {3, 1}, {3, 2}}));
    EXPECT_EQ(list.DominatesAll(), 3);
    t.m->DeleteAlternative("A1");
    t.m->Calculation();
    list.Update(*t.m, false);
    // Old (3, 2) is now (2, 1); nothing may name a third alternative.
    EXPECT_EQ(list.Pairs(), (Pairs{{2, 1}}));
    EXPECT_EQ(list.DominatingCount(3), 0);
    EXPECT_EQ(list.DominatesAll(), 2);

    t.m->ClearTopGoal();
    EXPECT_TRUE(list.Update(*t.m, false));
    EXPECT_TRUE(list.Pairs().empty());
    EXPECT_EQ(list.DominatesAll(), 0);
}
