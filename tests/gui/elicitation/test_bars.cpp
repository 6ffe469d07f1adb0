// The interval bars driven with mouse and keyboard against a model, in a statement window
// without a model window.
#include "support_elicit.h"

#include "elicitation/tcompairbar.h"
#include "elicitation/tconstraintform.h"
#include "elicitation/trefbar.h"
#include "elicitation/tsmartbar.h"
#include "elicitation/tvaluebar.h"
#include "model/ahphierarchy.h"
#include "results/tweightform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double NoBoundValue = 10000.0;
bool states(double bound) {
    return bound < 9999.999;
}

// The pairwise scale of a 640-pixel window: W = 160 from x = 240; the ratio unit is W/18.
constexpr int PairLeft = 240;
constexpr int PairW = 160;

struct Window {
    std::unique_ptr<AhpHierarchy> model;
    std::unique_ptr<TConstraintForm> form;
    Window(std::unique_ptr<AhpHierarchy> m, const std::string& key, int method = -1)
        : model(std::move(m)), form(new TConstraintForm(nullptr, model.get(), key, method)) {
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
    }
    template <class T> T* bar(int k) const {
        return qobject_cast<T*>(form->bars().at(std::size_t(k)));
    }
};

int rowY(const TBar* bar) {
    return bar->trackRect().top() + 8;
}

// Hand-worked ratio of a pairwise scale position: x = (P - W/2) * 18 / W, negated for the
// left edge; 1 + x or 1 / (1 - x); above 9 no bound.
double ratioAt(int P, bool left) {
    double x = (P - 80.0) * 18.0 / 160.0;
    if (left)
        x = -x;
    const double v = x >= 0 ? 1 + x : 1 / (1 - x);
    return v > 9 ? NoBoundValue : v;
}

// Three criteria with 1 <= w1/w2 <= 2 and 1 <= w2/w3 <= 2 (so w3/w1 <= 1 and w1/w3 <= 4).
std::unique_ptr<AhpHierarchy> chainModel() {
    auto m = makeModel(3, 2);
    m->SetBound("G0", 1, 2.0, 2);
    m->SetBound("G0", 2, 1.0, 1);
    m->SetBound("G0", 2, 2.0, 3);
    m->SetBound("G0", 3, 1.0, 2);
    return m;
}

} // namespace

TEST(StatementWindow, CasesCaptionsAndStacking) {
    struct Case {
        WeightingMethod method;
        const char* key;
        TConstraintForm::Case kind;
        const char* caption;
        int bars;
        int nextTop;
        QStringList legend;
    };
    const Case cases[] = {
        {WeightingMethod::PAIRS,
         "G0",
         TConstraintForm::Case::Pairwise,
         "Pairwise comparisons under Goal",
         6,
         40 + 47 + 5 * 30,
         {"Active", "Infeasible"}},
        {WeightingMethod::PAIRS,
         "G1",
         TConstraintForm::Case::Ratings,
         "Ratings for C1",
         3,
         40 + 47 + 2 * 30,
         {"Active"}},
        {WeightingMethod::KIVAR,
         "G1",
         TConstraintForm::Case::Pairwise,
         "Pairwise comparisons under C1",
         3,
         40 + 47 + 2 * 30,
         {"Active", "Infeasible"}},
        {WeightingMethod::SMART,
         "G0",
         TConstraintForm::Case::Smart,
         "Weighting under Goal",
         4,
         70 + 4 * 30,
         {"Minimum", "Maximum"}},
        {WeightingMethod::SMART,
         "G2",
         TConstraintForm::Case::Ratings,
         "Ratings for C2",
         3,
         40 + 47 + 2 * 30,
         {"Active"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto m = makeModel(4, 3);
        m->SetMethod(c.method);
        m->Calculation();
        Window w(std::move(m), c.key);
        EXPECT_EQ(w.form->statementCase(), c.kind);
        EXPECT_EQ(w.form->windowTitle(), QString::fromLatin1(c.caption));
        ASSERT_EQ(int(w.form->bars().size()), c.bars);
        EXPECT_EQ(w.form->NextTop(), c.nextTop);
        EXPECT_EQ(w.form->legendTexts(), c.legend);
        int top = c.kind == TConstraintForm::Case::Smart ? 70 : 40;
        for (std::size_t k = 0; k < w.form->bars().size(); ++k) {
            TBar* bar = w.form->bars()[k];
            EXPECT_EQ(bar->y(), top);
            const int h = (k == 0 && c.kind != TConstraintForm::Case::Smart) ? 47 : 30;
            EXPECT_EQ(bar->height(), h);
            top += h;
        }
        if (c.kind == TConstraintForm::Case::Pairwise) {
            // (1,2), (1,3), ..., (2,3), ...
            int k = 0;
            const int n = c.bars == 6 ? 4 : 3;
            for (int i = 1; i <= n; ++i)
                for (int j = i + 1; j <= n; ++j, ++k) {
                    EXPECT_EQ(w.bar<TCompairBar>(k)->ItemI(), i);
                    EXPECT_EQ(w.bar<TCompairBar>(k)->ItemJ(), j);
                }
            // A new criterion: band and hatch over the whole scale, boxes empty.
            auto* first = w.bar<TCompairBar>(0);
            EXPECT_EQ(first->bandRect().left(), PairLeft);
            EXPECT_EQ(first->bandWidth(), PairW);
            EXPECT_EQ(first->hatchRect(), first->bandRect());
            EXPECT_TRUE(first->LowerEdit()->text().isEmpty());
            EXPECT_TRUE(first->UpperEdit()->text().isEmpty());
        }
        if (c.kind == TConstraintForm::Case::Smart) {
            // Reference child 1 without a unit: a 5-pixel band; the others reach the end.
            ASSERT_NE(w.bar<TRefBar>(0), nullptr);
            EXPECT_EQ(w.bar<TRefBar>(0)->bandWidth(), 5);
            for (int k = 1; k < 4; ++k)
                EXPECT_EQ(w.bar<TSMARTBar>(k)->rightPosition(), w.bar<TSMARTBar>(k)->ScaleWidth);
        }
        shoot(w.form.get(),
              QStringLiteral("case-%1-%2").arg(int(c.method)).arg(QLatin1String(c.key)));
    }
}

TEST(PairwiseBar, GrabZones) {
    Window w(makeModel(2, 2), "G0");
    auto* bar = w.bar<TCompairBar>(0);
    struct Zone {
        int bandLeft, bandWidth, pressX; // pressX in bar coordinates
        bool drags, lower;
    };
    const int L = PairLeft + 50;
    const Zone zones[] = {
        {L, 12, L + 5, true, true},  // 5 pixels inside a 12-pixel band: left edge
        {L, 12, L + 7, true, false}, // pixel 7 of it: right edge
        {PairLeft, PairW, PairLeft + 80, false, false}, // middle of a wide band: nothing
        {L, 40, L - 5, true, true},                     // on the track, 5 pixels left of the band
        {L, 40, L + 40 + 5, true, false},               // 5 pixels right of it
        {L, 40, L - 12, false, false},                  // beyond the 10-pixel zone
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.pressX);
        bar->setBand(z.bandLeft, z.bandWidth);
        bar->LowerEdgeActive = !z.lower;
        // The hatch spans the whole scale: a press on it acts on the band or track beneath.
        pressOn(bar, QPoint(z.pressX, rowY(bar)));
        EXPECT_EQ(bar->isDragging(), z.drags);
        if (z.drags) {
            EXPECT_EQ(bar->LowerEdgeActive, z.lower);
        }
        releaseAt(bar, QPoint(z.pressX, rowY(bar)));
        bar->Reposition();
    }
}

TEST(PairwiseBar, DraggingEdgesStoresTheRatioOfEachPosition) {
    struct Drag {
        bool left;
        int toPosition; // scale position the pointer ends on (may lie beyond the scale)
        int expectedPosition;
        double expected; // stated bound after the drag
    };
    const Drag drags[] = {
        {false, 120, 120, 5.5},
        {false, 40, 40, 1 / 5.5},
        {false, 150, 150, 8.875},
        {false, 300, PairW, NoBoundValue}, // past the scale end: at the end, no bound
        {true, 40, 40, 5.5},
        {true, 130, 130, 1 / (1 + 50 * 18.0 / 160)},
        {true, -60, 0, NoBoundValue}, // past the scale start
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.toPosition);
        Window w(makeModel(3, 2), "G0");
        auto* bar = w.bar<TCompairBar>(1); // pair (1, 3)
        const int y = rowY(bar);
        const int from = d.left ? PairLeft + 1 : PairLeft + PairW - 2;
        dragHorizontally(bar, QPoint(from, y), PairLeft + d.toPosition);
        const double stated =
            d.left ? w.model->GetBound("G0", 1, 3) : w.model->GetBound("G0", 3, 1);
        if (d.expected >= NoBoundValue)
            EXPECT_FALSE(states(stated));
        else
            EXPECT_DOUBLE_EQ(stated, d.expected);
        EXPECT_DOUBLE_EQ(stated, ratioAt(d.expectedPosition, d.left));
        EXPECT_EQ(d.left ? bar->leftPosition() : bar->rightPosition(), d.expectedPosition);
        QLineEdit* box = d.left ? bar->LowerEdit() : bar->UpperEdit();
        EXPECT_EQ(box->text().isEmpty(), d.expected >= NoBoundValue);
        expectMatchesReloaded(*w.model, "G0", *w.form);
    }
}

TEST(PairwiseBar, DraggingPastTheOtherEdgeLeavesOnePixel) {
    Window w(makeModel(3, 2), "G0");
    auto* bar = w.bar<TCompairBar>(0);
    const int y = rowY(bar);
    // Right edge to 100, then the left edge across it: one pixel at the right edge.
    dragHorizontally(bar, QPoint(PairLeft + PairW - 2, y), PairLeft + 100);
    dragHorizontally(bar, QPoint(PairLeft + 1, y), PairLeft + 140);
    EXPECT_EQ(bar->bandWidth(), 1);
    EXPECT_EQ(bar->rightPosition(), 100);
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 1, 2), ratioAt(99, true));
    // And the right edge back across the left one.
    dragHorizontally(bar, QPoint(PairLeft + 101, y), PairLeft + 20);
    EXPECT_EQ(bar->leftPosition(), 99);
    EXPECT_LE(bar->bandWidth(), 2);
    expectMatchesReloaded(*w.model, "G0", *w.form);
}

TEST(PairwiseBar, TypedValues) {
    struct Typed {
        bool left;
        const char* text;
        const char* message; // nullptr: none
        double stored;       // expected bound afterwards (bar (1,3) of the chain model)
        const char* shown;   // the box after leaving it: the value of the edge's pixel
    };
    const Typed cases[] = {
        {true, "2", nullptr, 2.0, "2.0"},                        // position 71: 1 + 9 * 18 / 160
        {true, "0.5", "Conflicting ratios !", NoBoundValue, ""}, // demands w1 <= 0.5 w3
        {true, "-1", "Conflicting ratios !", NoBoundValue, ""},
        {true, "abc", "'abc' is not a valid floating point value", NoBoundValue, ""},
        {true, "", nullptr, NoBoundValue, ""},
        {false, "12", nullptr, 12.0, ""}, // at the scale end: shown as no bound
        {false, "0.2", "Conflicting ratios !", NoBoundValue, ""}, // demands w1 >= 5 w3
        {false, "1.5", nullptr, 1.5, "1.4"}, // position 84: 1 + 4 * 18 / 160 = 1.45
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(t.text);
        Window w(chainModel(), "G0");
        auto* bar = w.bar<TCompairBar>(1);
        QLineEdit* box = t.left ? bar->LowerEdit() : bar->UpperEdit();
        MessageBoxAnswerer answers;
        typeAndEnter(box, QString::fromLatin1(t.text));
        if (t.message)
            EXPECT_EQ(answers.texts(), QStringList{QString::fromLatin1(t.message)});
        else
            EXPECT_TRUE(answers.texts().isEmpty());
        const double stated =
            t.left ? w.model->GetBound("G0", 1, 3) : w.model->GetBound("G0", 3, 1);
        if (t.stored >= NoBoundValue)
            EXPECT_FALSE(states(stated));
        else
            EXPECT_DOUBLE_EQ(stated, t.stored);
        EXPECT_EQ(box->text(), QString::fromLatin1(t.text)); // the typed text stays
        leaveBox(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(t.shown));
        if (t.left && t.stored == 2.0) {
            EXPECT_EQ(bar->leftPosition(), 71); // W/2 - W/18 = 71.1
        }
        if (!t.left && t.stored == 12.0) {
            EXPECT_EQ(bar->rightPosition(), PairW);
        }
        expectMatchesReloaded(*w.model, "G0", *w.form);
    }
}

TEST(PairwiseBar, ZeroTypedIsStoredAsTheModelGuardsIt) {
    Window w(makeModel(3, 2), "G0");
    auto* bar = w.bar<TCompairBar>(0);
    MessageBoxAnswerer answers;
    typeAndEnter(bar->UpperEdit(), QStringLiteral("0"));
    EXPECT_TRUE(answers.texts().isEmpty());
    // The bar shows what the model holds.
    const double stored = w.model->GetBound("G0", 2, 1);
    EXPECT_GE(stored, 0.0);
    EXPECT_LT(stored, 0.001);
    // A ratio below 1/9 sits at the scale start; the band keeps its least width of 2.
    EXPECT_EQ(bar->leftPosition(), 0);
    EXPECT_EQ(bar->bandWidth(), 2);
    expectMatchesReloaded(*w.model, "G0", *w.form);
}

TEST(PairwiseBar, InconsistentDragIsPulledBackAndTheEdgeSticks) {
    Window w(chainModel(), "G0");
    auto* bar = w.bar<TCompairBar>(1); // (1, 3): feasible 1 <= w1/w3 <= 4
    const int y = rowY(bar);
    // The feasible ratio w3/w1 lies in [1/4, 1]: the hatch spans positions 53..80.
    EXPECT_EQ(bar->hatchRect().left() - PairLeft, 53);
    EXPECT_EQ(bar->hatchRect().right() + 1 - PairLeft, 80);
    // Drag the left edge from the start far past the hatch. At position 80 it states
    // w1 <= w3, which leaves w1 = w3 feasible; one pixel further (w1 <= 0.9 w3) contradicts
    // w1 >= w3 and is pulled back to just beyond the largest feasible w1/w3, 1.
    pressOn(bar, QPoint(PairLeft + 1, y));
    for (int x = PairLeft + 2; x <= PairLeft + 130; ++x)
        moveTo(bar, QPoint(x, y));
    EXPECT_TRUE(bar->LowerStuck);
    EXPECT_NEAR(w.model->GetBound("G0", 1, 3), 1.001, 1e-9);
    EXPECT_EQ(bar->leftPosition(), 80);
    EXPECT_EQ(bar->leftPosition(), bar->LowerPixel());
    EXPECT_EQ(bar->hatchRect().left() - PairLeft, 80);
    releaseAt(bar, QPoint(PairLeft + 130, y));
    shoot(w.form.get(), QStringLiteral("pairwise-pulled-back"));
    EXPECT_FALSE(bar->LowerStuck);
    EXPECT_TRUE(w.form->AllStatementsConsistent());
    expectMatchesReloaded(*w.model, "G0", *w.form);

    // Clear widens every statement to the whole scale: nothing is stated any more.
    w.form->clearButton()->click();
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            if (i != j) {
                EXPECT_FALSE(states(w.model->GetBound("G0", i, j))) << i << "," << j;
            }
    for (TBar* b : w.form->bars()) {
        EXPECT_EQ(b->leftPosition(), 0);
        EXPECT_EQ(b->rightPosition(), PairW);
    }
    EXPECT_TRUE(w.form->AllStatementsConsistent());
    expectMatchesReloaded(*w.model, "G0", *w.form);
}

TEST(PairwiseBar, PullBackEndsWhenOtherStatementsStayContradictory) {
    // w1 <= 0.5 w2 and w2 <= 0.5 w1 contradict each other: the bar (1,2) can never be made
    // consistent by another bar, so each correction of (1,3) would loosen its bound by 0.001
    // again and again.
    auto m = makeModel(3, 2);
    m->SetBound("G0", 1, 0.5, 2);
    m->SetBound("G0", 2, 0.5, 1);
    Window w(std::move(m), "G0");
    EXPECT_FALSE(w.form->AllStatementsConsistent());
    auto* bar = w.bar<TCompairBar>(1);
    const int y = rowY(bar);
    dragHorizontally(bar, QPoint(PairLeft + 1, y), PairLeft + 40);
    const double stated = w.model->GetBound("G0", 1, 3);
    EXPECT_TRUE(std::isfinite(stated));
    EXPECT_DOUBLE_EQ(stated, bar->LowerValue);
    EXPECT_EQ(bar->leftPosition(), bar->LowerPixel());
    // Unbounded, the correction would go on: the statements are still inconsistent and the
    // next corrected value differs from the stored one.
    EXPECT_FALSE(w.form->AllStatementsConsistent());
    EXPECT_NE(w.model->GetImpliedBound("G0", 1, 3) + 0.001, stated);
    expectMatchesReloaded(*w.model, "G0", *w.form);
}

TEST(SmartBars, UnitReferenceDragSwitchAndReset) {
    auto m = makeModel(3, 2);
    m->SetMethod(WeightingMethod::SMART);
    m->Calculation();
    Window w(std::move(m), "G0");
    ASSERT_EQ(w.form->statementCase(), TConstraintForm::Case::Smart);
    EXPECT_EQ(w.form->ReferenceLength(), 0);
    auto* ref = w.bar<TRefBar>(0);
    auto* second = w.bar<TSMARTBar>(1);
    const int S = second->ScaleLeft; // 190
    EXPECT_EQ(S, 190);
    // Without a unit a dragged left edge states nothing (not w_Ref <= 0.0001 w_2). Over the
    // band the edge follows the pointer 5 pixels behind it.
    dragHorizontally(second, QPoint(S + 6, rowY(second)), S + 100);
    EXPECT_EQ(second->leftPosition(), 95);
    EXPECT_FALSE(states(w.model->GetBound("G0", 1, 2)));
    EXPECT_FALSE(states(w.model->GetBound("G0", 2, 1)));

    // The reference band from 5 to 45 pixels: unit 40.
    dragHorizontally(ref, QPoint(S + 4, rowY(ref)), S + 45);
    EXPECT_EQ(ref->bandWidth(), 45);
    EXPECT_EQ(w.form->ReferenceLength(), 40);
    // The second bar's drawn lengths (95 and 340, origin at 5) now mean [90/40, 335/40].
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 1, 2), 40.0 / 90.0);
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 2, 1), 335.0 / 40.0);

    // Typing 1.5 as the maximum of the third child: its band ends at 5 + 1.5 * 40. A negative
    // value is refused.
    auto* third = w.bar<TSMARTBar>(2);
    {
        const double lower = w.model->GetBound("G0", 1, 3);
        const double upper = w.model->GetBound("G0", 3, 1);
        MessageBoxAnswerer answers;
        typeAndEnter(third->LowerEdit(), QStringLiteral("-1"));
        typeAndEnter(third->UpperEdit(), QStringLiteral("-2"));
        EXPECT_EQ(answers.texts(), QStringList(2, QStringLiteral("Conflicting ratios !")));
        EXPECT_EQ(w.model->GetBound("G0", 1, 3), lower);
        EXPECT_EQ(w.model->GetBound("G0", 3, 1), upper);
    }
    typeAndEnter(third->UpperEdit(), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 3, 1), 1.5);
    EXPECT_EQ(third->rightPosition(), 65);

    // Doubling the unit (band 45 -> 85) halves every other statement; the bands stay.
    dragHorizontally(ref, QPoint(S + 44, rowY(ref)), S + 85);
    EXPECT_EQ(w.form->ReferenceLength(), 80);
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 3, 1), 0.75);
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 2, 1), 335.0 / 80.0);
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 1, 2), 80.0 / 90.0);
    EXPECT_EQ(third->rightPosition(), 65);
    expectMatchesReloaded(*w.model, "G0", *w.form);
    shoot(w.form.get(), QStringLiteral("smart-unit-80"));

    // The third child becomes the reference.
    QTest::mouseClick(third->RefRadio(), Qt::LeftButton, {}, QPoint(5, 7));
    EXPECT_EQ(w.form->ReferenceIndex(), 3);
    EXPECT_EQ(w.model->FindGoal("G0")->ReferenceIndex, 3);
    EXPECT_EQ(w.form->ReferenceLength(), 80);
    ASSERT_NE(w.bar<TRefBar>(2), nullptr);
    ASSERT_NE(w.bar<TSMARTBar>(0), nullptr);
    EXPECT_EQ(w.bar<TSMARTBar>(0)->RefItem(), 3);
    EXPECT_EQ(w.bar<TSMARTBar>(1)->RefItem(), 3);
    // Nothing is left stated against the old reference; every other child states the widest
    // interval against the new one, as its bar shows.
    EXPECT_FALSE(states(w.model->GetBound("G0", 1, 2)));
    EXPECT_FALSE(states(w.model->GetBound("G0", 2, 1)));
    for (int k : {1, 2}) {
        EXPECT_FALSE(states(w.model->GetBound("G0", 3, k)));
        EXPECT_DOUBLE_EQ(w.model->GetBound("G0", k, 3), 335.0 / 80.0);
        auto* b = w.bar<TSMARTBar>(k - 1);
        EXPECT_EQ(b->leftPosition(), 5);
        EXPECT_EQ(b->rightPosition(), 340);
    }
    expectMatchesReloaded(*w.model, "G0", *w.form);
    shoot(w.form.get(), QStringLiteral("smart-switched"));

    // Clear: unit 1, every child [about 0, 335].
    w.form->clearButton()->click();
    EXPECT_EQ(w.form->ReferenceLength(), 1);
    for (int k : {1, 2}) {
        EXPECT_DOUBLE_EQ(w.model->GetBound("G0", k, 3), 335.0);
        EXPECT_FALSE(states(w.model->GetBound("G0", 3, k)));
    }
    expectMatchesReloaded(*w.model, "G0", *w.form);
}

TEST(SmartBars, MinimumBandGrabsTheLeftEdge) {
    auto m = makeModel(2, 2);
    m->SetMethod(WeightingMethod::SMART);
    m->Calculation();
    Window w(std::move(m), "G0");
    auto* ref = w.bar<TRefBar>(0);
    dragHorizontally(ref, QPoint(190 + 4, rowY(ref)), 190 + 45);
    auto* bar = w.bar<TSMARTBar>(1);
    const int y = rowY(bar);
    dragHorizontally(bar, QPoint(190 + 6, y), 190 + 125); // left edge to 120: L = 115/40
    EXPECT_EQ(bar->minimumBandRect().width(), 120);
    EXPECT_DOUBLE_EQ(w.model->GetBound("G0", 1, 2), 40.0 / 115.0);
    // A press on the last 10 pixels of the lime band, dragged left, moves the teal band's left
    // edge; dragged to the origin it states no lower bound.
    pressOn(bar, QPoint(190 + 115, y));
    EXPECT_TRUE(bar->isDragging());
    EXPECT_TRUE(bar->LowerEdgeActive);
    for (int x = 190 + 114; x >= 190 - 20; --x)
        moveTo(bar, QPoint(x, y));
    releaseAt(bar, QPoint(190 - 20, y));
    EXPECT_EQ(bar->leftPosition(), 0);
    EXPECT_FALSE(states(w.model->GetBound("G0", 1, 2)));
    expectMatchesReloaded(*w.model, "G0", *w.form);
}

TEST(RatingBars, TypingDraggingAndClear) {
    Window w(makeModel(2, 3), "G1");
    ASSERT_EQ(w.form->statementCase(), TConstraintForm::Case::Ratings);
    auto* first = w.bar<TValueBar>(0);
    EXPECT_EQ(first->ScaleLeft, 190);
    EXPECT_EQ(first->ScaleWidth, 340);
    EXPECT_EQ(first->LowerEdit()->text(), QStringLiteral("0.0"));
    EXPECT_EQ(first->UpperEdit()->text(), QStringLiteral("1.0"));
    {
        MessageBoxAnswerer answers;
        typeAndEnter(first->LowerEdit(), QStringLiteral("0.35"));
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    EXPECT_EQ(w.model->GetValueBound("G1", 1, true), 0.35);
    EXPECT_EQ(first->leftPosition(), 119); // 0.35 * 340
    leaveBox(first->LowerEdit());
    EXPECT_EQ(first->LowerEdit()->text(), QStringLiteral("0.3")); // 119 / 340, one decimal
    struct Refused {
        bool left;
        const char* text;
        const char* message;
    };
    const Refused refused[] = {
        {true, "1.2", "Conflicting ratios !"},
        {false, "1.2", "Conflicting ratios !"},
        {false, "0.2", "Conflicting ratios !"}, // below the left box's 0.3
        {true, "x1", "'x1' is not a valid floating point value"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.text);
        MessageBoxAnswerer answers;
        typeAndEnter(r.left ? first->LowerEdit() : first->UpperEdit(), QString::fromLatin1(r.text));
        EXPECT_EQ(answers.texts(), QStringList{QString::fromLatin1(r.message)});
        EXPECT_EQ(w.model->GetValueBound("G1", 1, true), 0.35);
        EXPECT_EQ(w.model->GetValueBound("G1", 1, false), 1.0);
        leaveBox(r.left ? first->LowerEdit() : first->UpperEdit());
    }
    // A left value equal to the right box's value is admitted.
    typeAndEnter(first->UpperEdit(), QStringLiteral("0.3"));
    typeAndEnter(first->LowerEdit(), QStringLiteral("0.3"));
    EXPECT_EQ(w.model->GetValueBound("G1", 1, true), 0.3);
    EXPECT_EQ(w.model->GetValueBound("G1", 1, false), 0.3);

    // Drag the second alternative's right edge in to 170 (0.5), then past the end (exactly 1).
    auto* second = w.bar<TValueBar>(1);
    const int y = rowY(second);
    dragHorizontally(second, QPoint(190 + 338, y), 190 + 170);
    EXPECT_EQ(w.model->GetValueBound("G1", 2, false), 0.5);
    expectMatchesReloaded(*w.model, "G1", *w.form);
    dragHorizontally(second, QPoint(190 + 171, y), 190 + 400);
    EXPECT_EQ(w.model->GetValueBound("G1", 2, false), 1.0);
    shoot(w.form.get(), QStringLiteral("ratings-typed"));

    w.form->clearButton()->click();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(w.model->GetValueBound("G1", k, true), 0.0);
        EXPECT_EQ(w.model->GetValueBound("G1", k, false), 1.0);
    }
    expectMatchesReloaded(*w.model, "G1", *w.form);
}
