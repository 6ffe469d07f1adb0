// Columns, placement, scroll ranges and dragging in the model window.
#include "editor/editorglobals.h"
#include "support_editor_fixture.h"

#include <QLabel>

TEST_F(EditorTest, FirstAlternativeColumnStandsAtTheRightEdge) {
    TAlternative* a = addAlternative(60, "a1");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(net->AlternativeLevel(), nullptr);
    EXPECT_EQ(net->AlternativeLevel()->ColumnLeft(), 452);
    EXPECT_EQ(net->AlternativeLevel()->ColumnRight(), 532);
    EXPECT_EQ(a->geometry(), QRect(452, 52, 80, 16));
    // Whatever the x of the click, alternatives join the one column.
    mode(tmAlternative);
    ModalAnswers answers({"name:a2"});
    clickAt(net, QPoint(3, 120));
    ASSERT_EQ(net->AlternativeControls().size(), 2);
    EXPECT_EQ(net->AlternativeControls().last()->x(), 452);
    EXPECT_EQ(net->AlternativeControls().last()->y(), 112);
}

TEST_F(EditorTest, CriterionClicksJoinNearOrNewColumns) {
    ASSERT_NE(addAlternative(60, "a1"), nullptr);
    // Near the alternatives column (452 - 40 <= 420): ignored, no name is asked.
    EXPECT_EQ(addCriterion(QPoint(420, 100), "x"), nullptr);
    TGoal* g = addCriterion(QPoint(400, 100), "c");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Level()->ColumnLeft(), 355);

    // A column spanning 100 ... 190.
    TGoal* first = addCriterion(QPoint(145, 30), "b0");
    ASSERT_NE(first, nullptr);
    TLevel* band = first->Level();
    ASSERT_EQ(band->ColumnLeft(), 100);
    struct Case {
        int x;
        enum { Joins, Ignored, NewColumn } effect;
    } cases[] = {{100, Case::Joins},   {190, Case::Joins},    {55, Case::Ignored},
                 {235, Case::Ignored}, {54, Case::NewColumn}, {236, Case::NewColumn}};
    int y = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const auto levels = net->GoalLevels().size();
        TGoal* n = addCriterion(QPoint(c.x, y += 30), "n");
        if (c.effect == Case::Ignored) {
            EXPECT_EQ(n, nullptr);
            EXPECT_EQ(net->GoalLevels().size(), levels);
            continue;
        }
        ASSERT_NE(n, nullptr);
        if (c.effect == Case::Joins) {
            EXPECT_EQ(n->Level(), band);
            EXPECT_EQ(n->x(), 100);
        } else {
            EXPECT_NE(n->Level(), band);
            EXPECT_EQ(n->Level()->ColumnLeft(), c.x - 45);
        }
        // Remove the probe again so the next case sees the same columns.
        mode(tmRemove);
        ModalAnswers yes({"yes"});
        clickAt(net, centre(n));
        moveOver(net, QPoint(5, 5));
        processDeferred();
    }
    // Two clicks at one x far apart vertically share a column.
    TGoal* low = addCriterion(QPoint(145, 250), "low");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->Level(), band);
    EXPECT_EQ(band->NodeCount(), 2);
}

TEST_F(EditorTest, ColumnLeftOfEverythingGrowsTheRangeWithoutMovingAnything) {
    TAlternative* a = addAlternative(60, "a1");
    TGoal* g = addCriterion(QPoint(300, 60), "c");
    ASSERT_TRUE(a && g);
    EXPECT_EQ(net->hRange(), 537);
    // Leftmost content x 10: needed = 532 - 10 + 130 = 652.
    TGoal* left = addCriterion(QPoint(55, 100), "left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(net->hRange(), 652);
    EXPECT_EQ(net->hScrollPos(), 115);
    EXPECT_EQ(a->x(), 452);
    EXPECT_EQ(g->x(), 255);
    EXPECT_EQ(left->x(), 10);
    EXPECT_EQ(left->Level()->ColumnLeft(), 10);
    // Scrolling to the left end shows the new room; columns follow at once.
    net->setHScrollPos(0);
    EXPECT_EQ(left->x(), 125);
    EXPECT_EQ(left->Level()->ColumnLeft(), 125);
    EXPECT_EQ(net->AlternativeLevel()->ColumnLeft(), 567);
    EXPECT_EQ(net->NodePosition(left->key())->X, 125);
}

TEST_F(EditorTest, DraggingCriteriaMovesOrMakesColumns) {
    mode(tmCriterion);
    TGoal* lone = addCriterion(QPoint(100, 40), "lone");
    TGoal* p = addCriterion(QPoint(300, 40), "p");
    TGoal* q = addCriterion(QPoint(300, 120), "q");
    ASSERT_TRUE(lone && p && q);
    TLevel* shared = p->Level();
    ASSERT_EQ(shared, q->Level());
    mode(tmConnect);

    // The only criterion of its column takes the column with it.
    TLevel* loneLevel = lone->Level();
    dragFromTo(net, centre(lone), QPoint(160, 200));
    EXPECT_EQ(lone->Level(), loneLevel);
    EXPECT_EQ(loneLevel->ColumnLeft(), 115);
    EXPECT_EQ(lone->geometry(), QRect(115, 192, 90, 16));

    // One of two to free space: a new column.
    dragFromTo(net, centre(q), QPoint(420, 200));
    processDeferred();
    EXPECT_NE(q->Level(), shared);
    EXPECT_EQ(q->x(), 375);
    EXPECT_EQ(shared->NodeCount(), 1);

    // Onto another column's band: it joins that column at the drop y.
    dragFromTo(net, centre(q), QPoint(310, 230));
    processDeferred();
    EXPECT_EQ(q->Level(), shared);
    EXPECT_EQ(q->geometry(), QRect(255, 222, 90, 16));
    EXPECT_EQ(net->GoalLevels().size(), 2);

    // Onto another node: refused, nothing moves.
    const QRect before = q->geometry();
    dragFromTo(net, centre(q), centre(p));
    EXPECT_EQ(q->geometry(), before);

    // No dragging in remove mode.
    mode(tmRemove);
    ModalAnswers no({"no"});
    dragFromTo(net, centre(lone), QPoint(160, 100));
    EXPECT_EQ(lone->y(), 192);
    // The release outside the box is no click either.
    EXPECT_TRUE(no.seen().isEmpty());
}

TEST_F(EditorTest, AlternativesMoveOnlyVerticallyAndTheNameLabelAnywhere) {
    TAlternative* a = addAlternative(60, "a1");
    ASSERT_NE(a, nullptr);
    mode(tmConnect);
    dragFromTo(net, centre(a), QPoint(490, 150));
    EXPECT_EQ(a->geometry(), QRect(452, 142, 80, 16));
    dragFromTo(net, centre(a), QPoint(300, 200)); // outside its column
    EXPECT_EQ(a->y(), 142);
    net->setNameLabelShown(true);
    QLabel* label = net->nameLabel();
    dragFromTo(net, label->geometry().center(), QPoint(40, 220));
    EXPECT_EQ(label->pos(), QPoint(40, 220));
}

TEST_F(EditorTest, RemovingTheLastAlternativeDropsItsColumn) {
    TGoal* g = addCriterion(QPoint(100, 60), "g");
    TAlternative* a = addAlternative(60, "a1");
    ASSERT_TRUE(g && a);
    connect(g, a);
    ASSERT_TRUE(net->AutoConnect());
    mode(tmRemove);
    {
        ModalAnswers yes({"yes"});
        clickAt(net, centre(a));
    }
    EXPECT_FALSE(a->isVisible());
    moveOver(net, QPoint(5, 5));
    processDeferred();
    EXPECT_EQ(net->AlternativeLevel(), nullptr);
    EXPECT_FALSE(net->AutoConnect());
    EXPECT_EQ(g->ChildCount(), 0);
    TAlternative* b = addAlternative(100, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x(), 452);
    EXPECT_EQ(b->ParentCount(), 0);
}

TEST_F(EditorTest, EleventhAlternativeIsRefused) {
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(addAlternative(30 + 20 * i, QString("a%1").arg(i)), nullptr);
    mode(tmAlternative);
    ModalAnswers ok({"ok"});
    clickAt(net, QPoint(100, 250));
    ASSERT_EQ(ok.seen(), QStringList{"Maximum number of alternatives is 10"});
    EXPECT_EQ(net->AlternativeControls().size(), 10);
}
