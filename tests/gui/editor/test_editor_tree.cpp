// Building, connecting, disconnecting, renaming and removing with the mouse; saving and
// reopening what was built.
#include "app/tdocuments.h"
#include "exchange/tddereal.h"
#include "exchange/tnoderow.h"
#include "exchange/tweightconstraint.h"
#include "model/ahphierarchy.h"
#include "support_editor_fixture.h"

#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {
// Number of unordered pairs among n children.
int pairs(int n) {
    return n * (n - 1) / 2;
}
} // namespace

class TreeTest : public EditorTest {
protected:
    // Top criterion T, sub-criteria S1, S2 in a second column, four alternatives.
    void build() {
        top = addCriterion(QPoint(60, 100), "Top");
        s1 = addCriterion(QPoint(230, 60), "Cost");
        s2 = addCriterion(QPoint(230, 160), "Quality");
        for (int i = 0; i < 4; ++i)
            alts[i] = addAlternative(40 + 50 * i, QString("Alt%1").arg(i + 1));
        ASSERT_TRUE(top && s1 && s2 && alts[0] && alts[3]);
        connect(top, s1);
        connect(s2, top); // the order of the clicks does not matter, the left one is the parent
        connect(s1, alts[2]);
        connect(alts[0], s2);
    }
    TGoal* top = nullptr;
    TGoal* s1 = nullptr;
    TGoal* s2 = nullptr;
    TAlternative* alts[4] = {};
};

TEST_F(TreeTest, KeysCounterAndLinkItemNames) {
    TGoal* g = addCriterion(QPoint(60, 100), "c");
    TAlternative* a = addAlternative(60, "a");
    ASSERT_TRUE(g && a);
    EXPECT_EQ(g->key(), "G0");
    EXPECT_EQ(a->key(), "A1");
    EXPECT_EQ(net->NodeCounter(), 3);
    EXPECT_EQ(g->NameItem()->GetName(), "NameG0");
    EXPECT_EQ(g->LowerItem()->GetName(), "LowerG0");
    EXPECT_EQ(a->UpperItem()->GetName(), "Upper2");
    EXPECT_EQ(a->NameItem()->GetText(), "a");
    EXPECT_EQ(net->model()->FindGoal("G0")->Caption, "c");
    // A lower end not above the kind's threshold is published as 0.
    g->SetLowerValue(0.0005);
    a->SetLowerValue(0.0005);
    EXPECT_EQ(g->LowerItem()->GetValue(), 0.0);
    EXPECT_EQ(a->LowerItem()->GetValue(), 0.0005);
}

TEST_F(TreeTest, NamesAreAskedAgainWhenTooLongAndCancelCreatesNothing) {
    mode(tmCriterion);
    {
        ModalAnswers answers({"name:NineChars", "ok", "name:EightChr"});
        clickAt(net, QPoint(60, 100));
        EXPECT_EQ(answers.seen(),
                  (QStringList{"Name of the Criterion", "Maximum length of the name is 8 !",
                               "Name of the Criterion"}));
    }
    ASSERT_EQ(net->GoalControls().size(), 1);
    EXPECT_EQ(net->GoalControls().first()->DisplayName(), "EightChr");
    {
        ModalAnswers answers({"cancel"});
        clickAt(net, QPoint(300, 100));
    }
    EXPECT_EQ(net->GoalControls().size(), 1);
    EXPECT_EQ(net->GoalLevels().size(), 1); // the column made for it went again
    {
        ModalAnswers answers({"name:"});
        mode(tmAlternative);
        clickAt(net, QPoint(3, 100));
    }
    EXPECT_TRUE(net->AlternativeControls().isEmpty());
    EXPECT_EQ(net->AlternativeLevel(), nullptr);
}

TEST_F(TreeTest, ConnectionsMakeTheTreeAndItsRecords) {
    build();
    EXPECT_EQ(net->TopGoal(), top);
    EXPECT_EQ(net->model()->TopGoal, net->model()->FindGoal(top->key()));
    EXPECT_EQ(top->Children(), (QList<TGraf*>{s1, s2}));
    EXPECT_EQ(s1->SuperGoal(), top);
    // s1 connected to all four alternatives at once; s2 as well.
    ASSERT_EQ(s1->ChildCount(), 4);
    ASSERT_EQ(s2->ChildCount(), 4);
    EXPECT_EQ(alts[3]->Parents(), (QList<TGoal*>{s1, s2}));
    EXPECT_EQ(net->ValueLinks().count(), 8);
    EXPECT_EQ(net->RatioLinks().count(), 1 + 2 * pairs(4));
    EXPECT_NE(net->RatioLinks().find(top->key() + s2->key() + s1->key()), nullptr);
    // A new alternative joins every criterion of the first one, with all its records.
    TAlternative* fifth = addAlternative(250, "Alt5");
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->Parents(), (QList<TGoal*>{s1, s2}));
    EXPECT_EQ(net->ValueLinks().count(), 10);
    EXPECT_EQ(net->RatioLinks().count(), 1 + 2 * pairs(5));

    // Results: two equal sub-criteria without statements, their local weights [0, 1]
    // within closure bounds 1/(1 + 10000) ... 10000/(1 + 10000).
    const double lo = s1->GetIntervalEnd(true);
    EXPECT_NEAR(lo, 1.0 / 10001.0, 1e-9);
    EXPECT_EQ(s1->IntervalBar()->x(), 0);
    EXPECT_EQ(s1->IntervalBar()->width(), 90);
    EXPECT_EQ(s1->AmbiguityLabel()->text(),
              QString::number(net->model()->GetAmbiguityIndex(s1->key()), 'f', 1));
}

TEST_F(TreeTest, RefusedConnectionsChangeNothing) {
    build();
    TGoal* lone = addCriterion(QPoint(400, 240), "Lone");
    TGoal* sameColumn = addCriterion(QPoint(230, 230), "Same");
    ASSERT_TRUE(lone && sameColumn);
    const int ratios = net->RatioLinks().count();
    struct Case {
        const char* what;
        TGraf* a;
        TGraf* b;
    } cases[] = {
        {"itself", s1, s1},
        {"same column", s1, sameColumn},
        {"child with a parent", sameColumn, s1},
        {"two alternatives", alts[0], alts[1]},
        {"criterion that has children, with an alternative", top, alts[1]},
        {"criterion rating alternatives gets a sub-criterion", s1, lone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connect(c.a, c.b);
        EXPECT_EQ(net->SelectedNode(), nullptr);
        EXPECT_EQ(net->RatioLinks().count(), ratios);
        EXPECT_EQ(lone->SuperGoal(), nullptr);
        EXPECT_EQ(sameColumn->SuperGoal(), nullptr);
    }
    // A cycle after dragging: the top criterion dragged right of its grandchild's column
    // cannot become the child of its own descendant.
    mode(tmConnect);
    TGoal* leaf = addCriterion(QPoint(60, 220), "Leaf"); // the column of Top
    ASSERT_NE(leaf, nullptr);
    connect(s1, leaf); // refused: s1 rates alternatives
    EXPECT_EQ(leaf->SuperGoal(), nullptr);
}

TEST_F(TreeTest, DisconnectAndRemoveKeepTopGoalRecordsAndResultsCurrent) {
    build();
    TGoal* s3 = addCriterion(QPoint(230, 250), "Third");
    ASSERT_NE(s3, nullptr);
    connect(top, s3);
    ASSERT_EQ(top->ChildCount(), 3);
    ASSERT_EQ(net->RatioLinks().count(), pairs(3) + 2 * pairs(4));
    // A statement on (s2, s3) so the records must follow s3 when s1 leaves: Cost is child 1.
    net->model()->SetBound(top->key(), 3, 2.0, 2); // w_s3 <= 2 w_s2
    auto* row =
        static_cast<TWeightConstraint*>(net->RatioLinks().find(top->key() + s3->key() + s2->key()));
    ASSERT_NE(row, nullptr);
    row->Refresh();
    const std::string before = row->V1()->GetText() + "/" + row->V2()->GetText();

    // Disconnect click on a sub-criterion of the top: it leaves, and becomes the top.
    mode(tmDisconnect);
    clickAt(net, centre(s1));
    EXPECT_EQ(s1->SuperGoal(), nullptr);
    EXPECT_EQ(s1->ChildCount(), 0); // and lost its alternatives
    EXPECT_EQ(top->Children(), (QList<TGraf*>{s2, s3}));
    EXPECT_EQ(net->TopGoal(), s1);
    EXPECT_EQ(net->RatioLinks().count(), 1 + pairs(4));
    EXPECT_EQ(net->ValueLinks().count(), 4);
    // The statement now is between children 2 and 1 and the row still shows it.
    EXPECT_DOUBLE_EQ(net->model()->GetBound(top->key(), 2, 1), 2.0);
    row->Refresh();
    EXPECT_EQ(row->V1()->GetText() + "/" + row->V2()->GetText(), before);
    EXPECT_EQ(row->PositionA(), 2);
    EXPECT_EQ(row->PositionB(), 1);

    // Back under Top (which is further left, so the top again), then a Disconnect click on
    // the top criterion: its first child becomes the top criterion.
    connect(top, s1);
    ASSERT_EQ(net->TopGoal(), top);
    mode(tmDisconnect);
    clickAt(net, centre(top));
    EXPECT_EQ(net->TopGoal(), s2);
    EXPECT_EQ(net->model()->TopGoal, net->model()->FindGoal(s2->key()));
    EXPECT_EQ(top->ChildCount(), 0);
    EXPECT_EQ(net->RatioLinks().count(), pairs(4));
    // Results follow at once: s2 alone rates four alternatives.
    for (int k = 1; k <= 4; ++k)
        EXPECT_DOUBLE_EQ(alts[k - 1]->UpperItem()->GetValue(),
                         net->model()->GetWeightBound(s2->key(), k, false));

    // Remove the second alternative: No first, then Yes; the rest moves up one number.
    mode(tmRemove);
    {
        ModalAnswers no({"no"});
        clickAt(net, centre(alts[1]));
    }
    EXPECT_TRUE(alts[1]->isVisible());
    {
        ModalAnswers yes({"yes"});
        clickAt(net, centre(alts[1]));
    }
    moveOver(net, QPoint(5, 5));
    processDeferred();
    ASSERT_EQ(net->AlternativeControls().size(), 3);
    EXPECT_EQ(net->AlternativeAt(2), alts[2]);
    EXPECT_EQ(net->model()->Alternatives.Count(), 3);
    EXPECT_EQ(net->ValueLinks().count(), 3);
    EXPECT_EQ(net->RatioLinks().count(), pairs(3));
    EXPECT_EQ(net->AlternativeLinks().count(), 3);

    // Remove the top criterion: gone from the window, the model and the link lists.
    {
        ModalAnswers yes({"yes"});
        clickAt(net, centre(s2));
    }
    moveOver(net, QPoint(5, 5));
    processDeferred();
    EXPECT_EQ(net->model()->FindGoal("G2"), nullptr);
    EXPECT_EQ(net->GoalControls().size(), 3);
    EXPECT_EQ(net->CriterionLinks().count(), 3);
    EXPECT_EQ(net->TopGoal(), nullptr);
    EXPECT_EQ(net->model()->TopGoal, nullptr);
    EXPECT_TRUE(net->ValueLinks().empty());
}

TEST_F(TreeTest, RenameAndTheEleventhChild) {
    build();
    mode(tmRename);
    {
        ModalAnswers answers({"name:Price"});
        clickAt(net, centre(s1));
    }
    EXPECT_EQ(s1->DisplayName(), "Price");
    EXPECT_EQ(s1->TextLabel()->text(), "Price");
    EXPECT_EQ(net->model()->FindGoal(s1->key())->Caption, "Price");
    EXPECT_EQ(s1->NameItem()->GetText(), "Price");
    EXPECT_TRUE(net->modified());

    TGoal* parent = addCriterion(QPoint(60, 240), "Many");
    ASSERT_NE(parent, nullptr);
    for (int i = 0; i < 10; ++i) {
        TGoal* c = addCriterion(QPoint(400, 20 + 24 * i), QString("k%1").arg(i));
        ASSERT_NE(c, nullptr);
        connect(parent, c);
    }
    EXPECT_EQ(parent->ChildCount(), 10);
    TGoal* extra = addCriterion(QPoint(230, 250), "extra");
    ASSERT_NE(extra, nullptr);
    mode(tmConnect);
    clickAt(net, centre(parent));
    ModalAnswers ok({"ok"});
    clickAt(net, centre(extra));
    EXPECT_EQ(ok.seen(), QStringList{"Maximum number of subgoals is 10"});
    EXPECT_EQ(parent->ChildCount(), 10);
    EXPECT_EQ(extra->SuperGoal(), nullptr);
}

TEST_F(TreeTest, SavedAndReopenedModelIsTheBuiltOne) {
    build();
    net->model()->SetBound(top->key(), 1, 3.0, 2);
    net->model()->SetBound(top->key(), 2, 1.0, 1);
    net->model()->SetValueBound(s1->key(), 2, true, 0.4);
    net->RecalculateAll();
    QTemporaryDir dir;
    const QString path = dir.filePath("Plant.kmd");
    TDocuments* docs = main->documents();
    ASSERT_TRUE(docs->SaveAs(net, path));
    EXPECT_EQ(net->caption(), "Plant");
    EXPECT_EQ(net->nameLabel()->text(), "Plant");
    EXPECT_EQ(net->model()->Name, "Plant");

    struct Snapshot {
        std::vector<std::string> keys;
        std::vector<QRect> boxes;
        std::vector<double> values;
    };
    auto snapshot = [](TNet* n) {
        Snapshot s;
        for (TGoal* g : n->GoalControls()) {
            s.keys.push_back(g->key() + ":" + g->DisplayName().toStdString() + ":" +
                             (g->SuperGoal() ? g->SuperGoal()->key() : "-"));
            s.boxes.push_back(g->geometry());
        }
        for (TAlternative* a : n->AlternativeControls()) {
            s.keys.push_back(a->key() + ":" + a->DisplayName().toStdString());
            s.boxes.push_back(a->geometry());
            s.values.push_back(a->LowerItem()->GetValue());
            s.values.push_back(a->UpperItem()->GetValue());
        }
        return s;
    };
    const Snapshot built = snapshot(net);
    const std::string topKey = top->key(), s1Key = s1->key();
    const int counter = net->NodeCounter();
    docs->FileCloseItemClick();
    processDeferred();
    ASSERT_TRUE(main->modelWindows().isEmpty());
    ASSERT_TRUE(docs->OpenFile(path));
    TNet* again = main->activeModelWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->caption(), "Plant");
    EXPECT_FALSE(again->modified());
    const Snapshot reopened = snapshot(again);
    EXPECT_EQ(reopened.keys.size(), built.keys.size());
    std::vector<std::string> a = built.keys, b = reopened.keys;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_EQ(reopened.values, built.values);
    auto boxes = [](Snapshot s) {
        std::vector<std::pair<int, int>> r;
        for (const QRect& q : s.boxes)
            r.push_back({q.x(), q.y()});
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_EQ(boxes(reopened), boxes(built));
    EXPECT_EQ(again->TopGoal()->key(), topKey);
    EXPECT_GE(again->NodeCounter(), counter - 1);
    EXPECT_DOUBLE_EQ(again->model()->GetBound(topKey, 1, 2), 3.0);
    EXPECT_DOUBLE_EQ(again->model()->GetValueBound(s1Key, 2, true), 0.4);
    EXPECT_EQ(again->ValueLinks().count(), 8);
    EXPECT_EQ(again->RatioLinks().count(), 1 + 2 * pairs(4));
}
