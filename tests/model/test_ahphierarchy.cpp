// The value tree: arrays, chain, names, links, deletions and what they do to per-child tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ahphierarchy.h"

namespace {

std::vector<std::string> chainNames(const AhpHierarchy& m) {
    std::vector<std::string> names;
    for (const AhpGoal* g : m.Goals)
        names.push_back(g->Name);
    return names;
}

std::vector<std::string> names(const AhpObjectArray<AhpGoal>& a) {
    std::vector<std::string> out;
    for (const AhpGoal* g : a)
        out.push_back(g->Name);
    return out;
}

// Distinct, mutually consistent bound for the ordered pair of original positions (I, J):
// every value is above 1, so equal weights stay feasible.
double pairValue(int I, int J, double base) {
    // For example (2, 3) with base 1 gives 3.3 and (3, 2) gives 4.2. Positions go up to 4, so the
    // tenths never run into the next unit, and the bases 1, 20 and 40 keep the three matrices
    // apart: a value found in the wrong cell or matrix shows where it came from.
    return base + I + J / 10.0;
}

} // namespace

TEST(AhpHierarchy, CreationDefaults) {
    auto m = AhpHierarchy::Create("Model");
    EXPECT_EQ(m->Name, "Model");
    EXPECT_EQ(m->Method, WeightingMethod::PAIRS);
    EXPECT_EQ(m->Alternatives.Count(), 0);
    EXPECT_TRUE(m->Goals.Empty());
    EXPECT_EQ(m->TopGoal, nullptr);

    AhpGoal* g = m->AddGoal("G1", "Cost");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Hierarchy, m.get());
    EXPECT_TRUE(g->WeightInvalid);
    EXPECT_EQ(g->ChildCount(), 0); // a leaf in a model without alternatives has no children
    // The tables have a fixed size and are used from index 1 to MaxItems. Every slot must hold its
    // default even without children, because alternatives and links may come later and take up
    // these slots.
    for (int k = 1; k <= MaxItems; ++k) {
        EXPECT_EQ(g->Ratings[k], (TWeightInterval{0.0, 1.0}));
        EXPECT_EQ(g->ValueIntervals[k], (TWeightInterval{0.0, 1.0}));
        for (int j = 1; j <= MaxItems; ++j) {
            EXPECT_EQ(g->SavedRatioStatements[k][j], NoBound);
            EXPECT_EQ(g->SavedSmartStatements[k][j], NoBound);
            EXPECT_EQ(g->GetConstraint(k, j), NoBound);
        }
    }
    EXPECT_EQ(g->Polytope.ItemCount(), 0);
    EXPECT_TRUE(g->Polytope.Vertices().empty());
}

TEST(AhpHierarchy, NamesAreCutTo30CharactersAndComparedExactly) {
    auto m = AhpHierarchy::Create("M");
    const std::string longName(40, 'x');
    AhpGoal* g = m->AddGoal(longName, "c");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Name, std::string(30, 'x'));
    // Lookup cuts its argument the same way as creation, so a longer name with the same first 30
    // characters finds the goal.
    EXPECT_EQ(m->FindGoal(std::string(30, 'x') + "tail"), g);
    // 35 characters are cut to the same 30, so this counts as a duplicate and yields null.
    EXPECT_EQ(m->AddGoal(std::string(35, 'x'), "dup"), nullptr);
    EXPECT_EQ(m->FindGoal("G1"), nullptr);
    ASSERT_NE(m->AddGoal("g1", "lower"), nullptr);
    EXPECT_EQ(m->FindGoal("G1"), nullptr); // case-sensitive
    // A multi-byte character is never split: 29 ASCII + "é" is 30 characters.
    AhpObject* a = m->AddAlternative(std::string(29, 'a') + "\xC3\xA9" + "zz", "");
    ASSERT_NE(a, nullptr);
    // The limit counts characters, not bytes: the name has 29 + 2 = 31 bytes but 30 characters,
    // and the "zz" after it is dropped.
    EXPECT_EQ(a->Name, std::string(29, 'a') + "\xC3\xA9");
    EXPECT_EQ(AhpObject::CutCaption(std::string(300, 'c')).size(), 255u);
}

TEST(AhpHierarchy, AlternativesAreUniqueAndAtMostTen) {
    auto m = AhpHierarchy::Create("M");
    for (int i = 1; i <= 10; ++i)
        ASSERT_NE(m->AddAlternative("A" + std::to_string(i), "alt"), nullptr);
    EXPECT_EQ(m->AddAlternative("A11", "one too many"), nullptr);
    EXPECT_EQ(m->AddAlternative("A3", "duplicate"), nullptr);
    EXPECT_EQ(m->Alternatives.Count(), 10);
    // Positions are 1-based, so the third alternative added has index 3.
    EXPECT_EQ(m->Alternatives.IndexOf(m->FindAlternative("A3")), 3);
    EXPECT_EQ(m->FindObject("A3"), m->FindAlternative("A3"));
    // Names must be unique among criteria and among alternatives, but not across the two.
    m->AddGoal("A3", "criterion named like an alternative");
    EXPECT_EQ(m->FindObject("A3"), m->FindGoal("A3")); // criteria are looked up first
}

TEST(AhpHierarchy, ChainListsNewestFirstAndFindOrCreateReuses) {
    auto m = AhpHierarchy::Create("M");
    m->AddGoal("G1", "a");
    m->AddGoal("G2", "b");
    AhpGoal* g3 = m->FindOrCreateGoal("G3", "c");
    // An existing goal is returned unchanged; the caption passed with the second call is ignored.
    EXPECT_EQ(m->FindOrCreateGoal("G3", "other"), g3);
    EXPECT_EQ(g3->Caption, "c");
    EXPECT_EQ(chainNames(*m), (std::vector<std::string>{"G3", "G2", "G1"}));
    // The deletions take a goal from the middle of the chain, then its head, then an unknown name,
    // which must leave the chain as it is.
    m->DeleteGoal("G2");
    EXPECT_EQ(chainNames(*m), (std::vector<std::string>{"G3", "G1"}));
    m->DeleteGoal("G3");
    EXPECT_EQ(chainNames(*m), (std::vector<std::string>{"G1"}));
    m->DeleteGoal("nothing");
    EXPECT_EQ(m->Goals.Count(), 1);
}

TEST(AhpHierarchy, LinksAreSymmetricUniqueAndAcyclic) {
    auto m = AhpHierarchy::Create("M");
    for (const char* n : {"G1", "G2", "G3", "G4"})
        m->AddGoal(n, n);
    EXPECT_TRUE(m->Link("G1", "G2"));
    // Repeating a link succeeds but adds nothing: G2 appears just once in the list checked below.
    EXPECT_TRUE(m->Link("G1", "G2"));
    EXPECT_TRUE(m->Link("G2", "G3"));
    EXPECT_TRUE(m->Link("G1", "G3"));
    AhpGoal* g1 = m->FindGoal("G1");
    AhpGoal* g3 = m->FindGoal("G3");
    EXPECT_EQ(names(g1->SubGoals), (std::vector<std::string>{"G2", "G3"}));
    // Parents are listed in the order of linking; G2 -> G3 was made before G1 -> G3.
    EXPECT_EQ(names(g3->SuperGoals), (std::vector<std::string>{"G2", "G1"}));

    struct Refused {
        const char* parent;
        const char* child;
    };
    // G3 -> G1 would close the cycle G1 -> G2 -> G3 and G3 -> G2 a direct one; the rest are a goal
    // under itself and an unknown name on either side.
    for (const Refused& r : {Refused{"G3", "G1"}, Refused{"G3", "G2"}, Refused{"G2", "G2"},
                             Refused{"G1", "nope"}, Refused{"nope", "G1"}}) {
        EXPECT_FALSE(m->Link(r.parent, r.child)) << r.parent << " -> " << r.child;
    }
    // A refused link must not leave an entry on one side.
    EXPECT_TRUE(g3->SubGoals.Empty());

    m->Unlink("G1", "G2");
    EXPECT_EQ(names(g1->SubGoals), (std::vector<std::string>{"G3"}));
    EXPECT_EQ(names(m->FindGoal("G2")->SuperGoals), std::vector<std::string>{});
}

TEST(AhpHierarchy, LinkAtCapacityChangesNothing) {
    auto m = AhpHierarchy::Create("M");
    m->AddGoal("C", "child");
    for (int i = 1; i <= 11; ++i)
        m->AddGoal("P" + std::to_string(i), "parent");
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(m->Link("P" + std::to_string(i), "C"));
    // The child already has ten parents. P11 still has room, so the link could be half made; the
    // next check demands that the parent's side is left untouched too.
    EXPECT_FALSE(m->Link("P11", "C"));
    EXPECT_TRUE(m->FindGoal("P11")->SubGoals.Empty());
    // Deleting the child must leave no parent holding it.
    m->DeleteGoal("C");
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(m->FindGoal("P" + std::to_string(i))->SubGoals.Empty());
}

TEST(AhpHierarchy, DeleteGoalClosesGapsOnBothSidesAndClearsTop) {
    auto m = AhpHierarchy::Create("M");
    for (const char* n : {"P1", "P2", "X", "C1", "C2", "S"})
        m->AddGoal(n, n);
    // S is linked before X, so X sits in the middle of P1's list and at the end of P2's. Its
    // deletion has to close a gap in one and shorten the other.
    for (const char* p : {"P1", "P2"}) {
        m->Link(p, "S");
        m->Link(p, "X");
    }
    m->Link("P1", "C1"); // P1: S, X, C1
    m->Link("X", "C1");
    m->Link("X", "C2");
    m->SetTopGoal("X");
    m->DeleteGoal("X");
    EXPECT_EQ(m->TopGoal, nullptr);
    EXPECT_EQ(names(m->FindGoal("P1")->SubGoals), (std::vector<std::string>{"S", "C1"}));
    EXPECT_EQ(names(m->FindGoal("P2")->SubGoals), (std::vector<std::string>{"S"}));
    // X was also a parent of C1 and C2, so it must disappear from their parent lists as well.
    EXPECT_EQ(names(m->FindGoal("C1")->SuperGoals), (std::vector<std::string>{"P1"}));
    EXPECT_TRUE(m->FindGoal("C2")->SuperGoals.Empty());
    m->SetTopGoal("missing");
    EXPECT_EQ(m->TopGoal, nullptr);
}

TEST(AhpHierarchy, DeleteAlternativeShiftsRatingsOfLeafCriteriaOnly) {
    auto m = AhpHierarchy::Create("M");
    for (int i = 1; i <= 4; ++i)
        m->AddAlternative("A" + std::to_string(i), "");
    AhpGoal* top = m->AddGoal("G1", "top");
    AhpGoal* leaf = m->AddGoal("G2", "leaf");
    // With a sub-criterion G1 is no longer a leaf: its children are criteria, so losing an
    // alternative must not shift its table.
    m->Link("G1", "G2");
    // The values differ for each k and between the two goals, so a shift in the wrong table or by
    // the wrong amount would show.
    for (int k = 1; k <= 4; ++k) {
        leaf->Ratings[k].Init(0.1 * k, 0.1 * k + 0.05);
        top->Ratings[k].Init(0.2 * k, 0.2 * k + 0.05);
    }
    const TIntervalArray topBefore = top->Ratings;
    m->DeleteAlternative("A2");
    EXPECT_EQ(m->Alternatives.Count(), 3);
    EXPECT_EQ(m->Alternatives[2]->Name, "A3");
    // A3 moved from position 3 to 2 and took its rating 0.1 * 3 = 0.3 along; A4 follows with 0.4
    // at position 3.
    EXPECT_DOUBLE_EQ(leaf->Ratings[2].Lower, 0.3);
    EXPECT_DOUBLE_EQ(leaf->Ratings[3].Lower, 0.4);
    // The slot freed at the end returns to the default interval instead of keeping A4's old
    // rating.
    EXPECT_EQ(leaf->Ratings[4], (TWeightInterval{0.0, 1.0}));
    EXPECT_EQ(top->Ratings, topBefore);
    // A2 is already gone, so this must change nothing, even though position 2 is occupied again.
    m->DeleteAlternative("A2");
    EXPECT_EQ(m->Alternatives.Count(), 3);
}

// A criterion with four children whose statements name each ordered pair distinctly: when
// one child leaves, every statement about the others follows them to their new positions
// in the active and in both saved matrices, and the feasible set is rebuilt from them.
struct LeaveCase {
    // Selects the operation and also becomes part of the test name, so it may hold only letters,
    // digits and underscores.
    const char* how;
    int leaving; // 1-based position of the child that leaves
};

class ChildLeaves : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ChildLeaves, StatementsMoveWithTheirChildren) {
    const LeaveCase c = GetParam();
    const bool viaAlternative = std::string(c.how) == "DeleteAlternative";
    auto m = AhpHierarchy::Create("M");
    AhpGoal* g = m->AddGoal("G", "criterion");
    m->SetTopGoal("G");
    std::vector<std::string> childNames;
    for (int i = 1; i <= 4; ++i) {
        // The children are alternatives A1..A4 of a leaf, or sub-criteria S1..S4; the statements
        // refer to positions in either case.
        childNames.push_back((viaAlternative ? "A" : "S") + std::to_string(i));
        if (viaAlternative) {
            m->AddAlternative(childNames.back(), "");
        } else {
            m->AddGoal(childNames.back(), "");
            m->Link("G", childNames.back());
        }
    }
    if (!viaAlternative)
        m->AddAlternative("A1", "");
    m->Calculation();
    // Calculation() has to build the four-item set before the bounds are stated, otherwise this
    // would only test stored statements, as the unbuilt case further down does.
    ASSERT_EQ(g->Polytope.ItemCount(), 4);
    for (int I = 1; I <= 4; ++I) {
        for (int J = 1; J <= 4; ++J) {
            if (I == J)
                continue;
            m->SetBound("G", I, pairValue(I, J, 1.0), J);
            // The saved matrices are indexed [J][I], the reverse of the argument order of
            // SetBound() and GetConstraint().
            g->SavedSmartStatements[J][I] = pairValue(I, J, 20.0);
            g->SavedRatioStatements[J][I] = pairValue(I, J, 40.0);
        }
    }

    const std::string leaving = childNames[c.leaving - 1];
    if (viaAlternative)
        m->DeleteAlternative(leaving);
    else if (std::string(c.how) == "Unlink")
        m->Unlink("G", leaving);
    else
        m->DeleteGoal(leaving);

    ASSERT_EQ(g->ChildCount(), 3);
    // Maps a position after the removal to the one before it. If child 2 leaves, 1, 2, 3 map to 1,
    // 3, 4.
    auto original = [&](int p) { return p < c.leaving ? p : p + 1; };
    // Runs to MaxItems and not just to 3, so that the vacated fourth row and column are checked
    // too: they must hold NoBound, or a child added later would inherit old statements.
    for (int I = 1; I <= MaxItems; ++I) {
        for (int J = 1; J <= MaxItems; ++J) {
            if (I == J)
                continue;
            const bool kept = I <= 3 && J <= 3;
            const int oi = original(I), oj = original(J);
            EXPECT_EQ(g->GetConstraint(I, J), kept ? pairValue(oi, oj, 1.0) : NoBound)
                << I << "," << J;
            EXPECT_EQ(g->SavedSmartStatements[J][I], kept ? pairValue(oi, oj, 20.0) : NoBound);
            EXPECT_EQ(g->SavedRatioStatements[J][I], kept ? pairValue(oi, oj, 40.0) : NoBound);
        }
    }

    // The rebuilt feasible set equals one built from scratch with the moved statements.
    auto fresh = AhpHierarchy::Create("F");
    // Alternatives serve as children here even when the tested goal had sub-criteria; the
    // comparison needs only three items under the same bounds.
    AhpGoal* f = fresh->AddGoal("G", "");
    for (int i = 1; i <= 3; ++i)
        fresh->AddAlternative("A" + std::to_string(i), "");
    fresh->SetTopGoal("G");
    fresh->Calculation();
    for (int I = 1; I <= 3; ++I) {
        for (int J = 1; J <= 3; ++J) {
            if (I != J)
                fresh->SetBound("G", I, pairValue(original(I), original(J), 1.0), J);
        }
    }
    EXPECT_EQ(g->Polytope.ItemCount(), 3);
    EXPECT_EQ(g->Polytope.Vertices().size(), f->Polytope.Vertices().size());
    for (int I = 1; I <= 3; ++I) {
        for (int J = 1; J <= 3; ++J) {
            if (I != J) {
                // A tolerance is used because the two sets may be reached by different steps and
                // so round differently.
                EXPECT_NEAR(g->GetRatioBound(I, J), f->GetRatioBound(I, J), 1e-12);
            }
        }
    }
    EXPECT_TRUE(g->WeightInvalid);
}

// Between them the cases take out the first, an inner and the last child. The generator joins
// operation and position, giving names such as Unlink3.
INSTANTIATE_TEST_SUITE_P(, ChildLeaves,
                         ::testing::Values(LeaveCase{"DeleteAlternative", 2},
                                           LeaveCase{"DeleteAlternative", 1},
                                           LeaveCase{"DeleteAlternative", 4},
                                           LeaveCase{"Unlink", 2}, LeaveCase{"Unlink", 3},
                                           LeaveCase{"DeleteGoal", 1}, LeaveCase{"DeleteGoal", 2}),
                         [](const auto& info) {
                             return std::string(info.param.how) +
                                    std::to_string(info.param.leaving);
                         });

TEST(AhpHierarchy, StatementsOfAnUnbuiltCriterionSurviveAChildLeaving) {
    // Not below a top criterion: never rebuilt, so its statements are only stored.
    auto m = AhpHierarchy::Create("M");
    for (int i = 1; i <= 3; ++i)
        m->AddAlternative("A" + std::to_string(i), "");
    AhpGoal* g = m->AddGoal("G", "");
    // Two statements: one involving A1, which is about to leave, and one between A2 and A3, which
    // must survive.
    m->SetBound("G", 3, 2.5, 1);
    m->SetBound("G", 2, 1.5, 3);
    EXPECT_EQ(g->GetConstraint(3, 1), 2.5);
    m->DeleteAlternative("A1");
    EXPECT_EQ(g->Polytope.ItemCount(), 0);
    // A2 and A3 are now at positions 1 and 2, so the bound 1.5 for (2, 3) is found at (1, 2). The
    // 2.5 for (3, 1) went with A1.
    EXPECT_EQ(g->GetConstraint(1, 2), 1.5);
    EXPECT_EQ(g->GetConstraint(2, 1), NoBound);
}

TEST(AhpObject, AbstractOperationsWriteTheirDiagnostic) {
    auto m = AhpHierarchy::Create("M");
    AhpObject* a = m->AddAlternative("A1", "");
    // The alternative does not replace these operations, so each call ends in the base class,
    // which only writes its message and returns.
    AhpObject& base = *a;
    ::testing::internal::CaptureStderr();
    base.SetWeightInvalid();
    EXPECT_EQ(base.GetWeightPtr(), nullptr);
    base.FindWeight();
    base.Calculation();
    base.RemoveFrom(true, nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* op :
         {"SetWeightInvalid", "GetWeightPtr", "FindWeight", "Calculation", "RemoveFrom"}) {
        // The message is matched word for word, including the operation's name, so rewording it in
        // the model breaks this test.
        EXPECT_NE(err.find(std::string("** AhpObject.") + op + ": I should NEVER be called ! **"),
                  std::string::npos)
            << op;
    }
}

TEST(AhpHierarchy, DestructionWithSharedAndCyclicLinksIsClean) {
    // Links filled in from one side only, as a malformed file could leave them, and a cycle
    // made behind Link's back: calculation terminates and destruction frees everything
    // (run under AddressSanitizer to see the leak / use-after-free checks).
    auto m = AhpHierarchy::Create("M");
    m->AddAlternative("A1", "");
    m->AddAlternative("A2", "");
    AhpGoal* g1 = m->AddGoal("G1", "");
    AhpGoal* g2 = m->AddGoal("G2", "");
    AhpGoal* g3 = m->AddGoal("G3", "");
    m->Link("G1", "G2");
    m->Link("G2", "G3");
    // Entries are added straight to the arrays because Link() would refuse the cycle.
    g3->SubGoals.Add(g1); // the cycle G1 -> G2 -> G3 -> G1
    g1->SuperGoals.Add(g3);
    // G1 does not list G2 as a parent in return, so the two sides disagree.
    g2->SubGoals.Add(g1); // one side only
    m->SetTopGoal("G1");
    m->Calculation();
    m->SetBound("G3", 1, 2.0, 2);
    EXPECT_FALSE(g1->WeightInvalid);
    m->DeleteGoal("G1");
    // 0 means not found, as positions start at 1. Since G1 never listed G2 as a parent, following
    // G1's own parent list would miss this entry and leave G2 pointing at a deleted goal.
    EXPECT_EQ(g2->SubGoals.IndexOf(g1), 0);
    EXPECT_EQ(g3->SubGoals.Count(), 0);
}

TEST(AhpHierarchy, ALeafGettingSubCriteriaForgetsItsStatementsAboutAlternatives) {
    auto m = AhpHierarchy::Create("M");
    m->AddAlternative("A1", "");
    m->AddAlternative("A2", "");
    AhpGoal* g = m->AddGoal("G", "");
    m->AddGoal("S1", "");
    m->AddGoal("S2", "");
    m->SetTopGoal("G");
    m->SetMethod(WeightingMethod::KIVAR);
    m->Calculation();
    m->SetBound("G", 1, 0.5, 2); // about A1 and A2
    // A saved matrix is filled as well, because stale entries there would have to go along with
    // the active ones.
    g->SavedSmartStatements[1][2] = 3.0;
    m->SetValueBound("G", 1, true, 0.4);
    m->Link("G", "S1");
    m->Link("G", "S2");
    m->Calculation();
    // Positions 1 and 2 now mean S1 and S2, so the old 0.5 about A1 and A2 would be read as a
    // statement about the wrong items.
    EXPECT_EQ(m->GetBound("G", 1, 2), NoBound); // not a statement about S1 and S2
    EXPECT_EQ(g->SavedSmartStatements[1][2], NoBound);
    EXPECT_EQ(m->GetImpliedBound("G", 1, 2), NoBound);
    // Only the pairwise statements are dropped; the rating of A1 stays stored.
    EXPECT_EQ(g->Ratings[1].Lower, 0.4);
    // Further statements among the sub-criteria stay when another one joins.
    m->SetBound("G", 1, 2.0, 2);
    m->AddGoal("S3", "");
    m->Link("G", "S3");
    // S3 joins at position 3 and the children are still sub-criteria, so positions 1 and 2 keep
    // their meaning and the bound 2.0 stays.
    EXPECT_EQ(m->GetBound("G", 1, 2), 2.0);
}
