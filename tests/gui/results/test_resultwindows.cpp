// Weight windows and the dominance window: geometry, titles, numbers, dominance rows.
#include "app/twindowprint.h"
#include "model/ahphierarchy.h"
#include "results/tdominanceform.h"
#include "results/tweightform.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A model with one leaf criterion G1 as top goal over n alternatives A1..An; under PAIRS the
// alternatives are rated, and the given ratings are stated.
struct RatedModel {
    // The forms are handed a raw pointer to this model, so each test declares its RatedModel
    // before the form; the form is then destroyed first and never outlives the model.
    std::unique_ptr<AhpHierarchy> model = AhpHierarchy::Create("M");
    explicit RatedModel(const std::vector<std::pair<double, double>>& ratings) {
        for (size_t k = 0; k < ratings.size(); ++k) {
            const std::string key = "A" + std::to_string(k + 1);
            model->AddAlternative(key, "Alt" + std::to_string(k + 1));
        }
        model->AddGoal("G1", "Cost");
        model->SetTopGoal("G1");
        model->Calculation();
        for (size_t k = 0; k < ratings.size(); ++k) {
            // Positions are 1-based, hence k + 1. The flag picks the end of the interval, true the
            // lower and false the upper, so {0.25, 1} at k = 0 rates A1 from 0.25 to 1.
            model->SetValueBound("G1", int(k) + 1, true, ratings[k].first);
            model->SetValueBound("G1", int(k) + 1, false, ratings[k].second);
        }
    }
};

// Paints through paint() into an image of exactly contentSize(), so no window has to be shown. The
// white fill is needed because a new QImage has undefined pixels and the tests compare against
// white.
QImage render(const TWeightForm& w) {
    QImage image(w.contentSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    w.paint(p);
    return image;
}

} // namespace

// Shape top and height of a rated interval, worked by hand on the 71-pixel scale:
// top = 71 - round(upper * 71) below the scale top, height = round(width * 71) + 1, halves to
// even (35.5 -> 36).
TEST(WeightForm, ShapeGeometryFollowsTheIntervalOnThe71PixelScale) {
    // Worked for {1/3, 2/3}: 0.667 * 71 = 47.3 rounds to 47, so the top is 71 - 47 = 24, and 0.333
    // * 71 = 23.7 rounds to 24, so the height is 25. An interval of zero width still gets one
    // pixel, which is why {0, 0} lies at 71 with height 1.
    struct Case {
        double lower, upper;
        int topBelowScale, height;
    } cases[] = {
        {1.0 / 3, 2.0 / 3, 24, 25}, {0.5, 0.5, 35, 1}, {0.0, 1.0, 0, 72},
        {0.25, 0.75, 18, 37},       {0.0, 0.0, 71, 1}, {1.0, 1.0, 0, 1},
    };
    std::vector<std::pair<double, double>> ratings;
    for (const Case& c : cases)
        ratings.push_back({c.lower, c.upper});
    RatedModel m(ratings);
    TWeightForm form(TWeightForm::Kind::Global, m.model.get(), nullptr, 1);
    form.setCriterion("G1");
    // Fatal on purpose: the loop below uses the bar count to index cases.
    ASSERT_EQ(form.barCount(), int(std::size(cases)));
    for (int i = 0; i < form.barCount(); ++i) {
        SCOPED_TRACE(i);
        // Bars are numbered from 1, while cases starts at 0.
        const QRect shape = form.bar(i + 1).ShapeRect();
        EXPECT_EQ(shape.top() - TWeightBar::ScaleTop, cases[i].topBelowScale);
        EXPECT_EQ(shape.height(), cases[i].height);
        // A 14-pixel shape in a 32-pixel bar leaves (32 - 14) / 2 = 9 pixels on each side, which
        // is the 9 in the next check.
        EXPECT_EQ(shape.width(), 14);
        // Centred in its 32-pixel bar, bars side by side after the scale marks.
        EXPECT_EQ(shape.left(), TWeightForm::MarksRight + i * 32 + 9);
    }
    // The painted shape really is where the geometry says (yellow inside, white above).
    const QImage image = render(form);
    // Bar 1 is 25 pixels tall and starts 24 below the scale top, so its centre is well away from
    // its edges and two pixels above it is still inside the scale.
    const QRect s = form.bar(1).ShapeRect();
    EXPECT_EQ(QColor(image.pixel(s.center())), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(QColor(image.pixel(s.center().x(), s.top() - 2)), QColor(Qt::white));
}

TEST(WeightForm, WidthNamesAndTitlesOfTheGlobalWindow) {
    RatedModel m({{0, 1}, {0, 1}, {0, 1}});
    TWeightForm form(TWeightForm::Kind::Global, m.model.get(), nullptr, 1);
    form.setCriterion("G1");
    // 32 pixels for each bar plus a fixed 50: 3 * 32 + 50 = 146, and 178 once a fourth alternative
    // joins.
    EXPECT_EQ(form.contentSize().width(), 3 * 32 + 50);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Value Intervals"));
    // Names of bars 1, 3, ... sit 12 pixels lower than those of bars 2, 4, ...
    EXPECT_EQ(form.bar(1).NameLabelRect().top() - form.bar(2).NameLabelRect().top(), 12);
    EXPECT_EQ(form.bar(3).NameLabelRect().top(), form.bar(1).NameLabelRect().top());
    EXPECT_EQ(form.bar(2).Name(), QStringLiteral("Alt2"));
    // The name label (55 wide) is centred under its bar.
    EXPECT_EQ(form.bar(2).NameLabelRect().center().x(), form.bar(2).ShapeRect().center().x());
    // The window grows with a new alternative.
    m.model->AddAlternative("A4", "Alt4");
    m.model->Calculation();
    // The form takes up the new alternative here; the model change and Calculation() come first so
    // that Refresh() finds four items.
    form.Refresh();
    EXPECT_EQ(form.barCount(), 4);
    EXPECT_EQ(form.contentSize().width(), 4 * 32 + 50);
    // The widget itself has to be resized too, not just its computed content size.
    EXPECT_EQ(form.width(), 4 * 32 + 50);
}

TEST(WeightForm, WithoutTopGoalEveryBarShowsTheWholeScale) {
    // Narrow ratings are stated on purpose: bars from 0 to 1 can then only come from the form's
    // fallback, not from unrated alternatives.
    RatedModel m({{0.2, 0.3}, {0.6, 0.7}});
    TWeightForm form(TWeightForm::Kind::Global, m.model.get(), nullptr, 1);
    form.setCriterion("");
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(form.bar(i).Lower(), 0.0);
        EXPECT_EQ(form.bar(i).Upper(), 1.0);
    }
    form.setCriterion("G1");
    EXPECT_DOUBLE_EQ(form.bar(2).Lower(), 0.6);
    EXPECT_DOUBLE_EQ(form.bar(2).Upper(), 0.7);
    // The texts keep two decimals including the trailing zero, so 0.6 reads 0.60.
    EXPECT_EQ(form.bar(2).LowerText(), QStringLiteral("0.60"));
    EXPECT_EQ(form.bar(2).UpperText(), QStringLiteral("0.70"));
}

TEST(WeightForm, MethodLabelAndNumbersToggle) {
    // One bar gives only 32 + 50 = 82 pixels by the bar rule, which a long method name may exceed.
    // The upper end 1 puts the shape's top exactly on the scale top, so ink above that line cannot
    // belong to the shape.
    RatedModel m({{0.25, 1}});
    TWeightForm form(TWeightForm::Kind::Global, m.model.get(), nullptr, 1);
    form.setCriterion("G1");
    // Indexed by the number passed to setMethod(), so the order matters.
    const char* names[] = {"KIVAR", "PAIRS", "SWING/SMART"};
    for (quint8 method = 0; method < 3; ++method) {
        form.setMethod(method);
        EXPECT_EQ(form.MethodText(), QLatin1String(names[method]));
        // A single bar still leaves room for the whole method name.
        EXPECT_GE(form.contentSize().width(),
                  QFontMetrics(form.font()).horizontalAdvance(form.MethodText()));
    }
    // The loop left method 2 selected; both images have to be taken under one method so that they
    // differ only by the numbers.
    form.setMethod(1);
    const QImage with = render(form);
    form.HideNumbers();
    const QImage without = render(form);
    form.ShowNumbers();
    // Whole images are compared: hiding and showing again must restore every pixel, not just bring
    // some numbers back.
    EXPECT_EQ(render(form), with);
    // The numbers are drawn above the scale top and below the scale bottom.
    auto inkAbove = [](const QImage& im, int y0, int y1) {
        // Counts the pixels that are not pure white in rows y0 to y1 - 1. Columns start at
        // MarksRight, so the labels of the scale are left out.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = TWeightForm::MarksRight; x < im.width(); ++x)
                n += QColor(im.pixel(x, y)) != QColor(Qt::white);
        return n;
    };
    EXPECT_GT(inkAbove(with, 0, TWeightBar::ScaleTop - 1), 0);
    EXPECT_EQ(inkAbove(without, 0, TWeightBar::ScaleTop - 1), 0);
}

TEST(WeightForm, LocalKindShowsClosureWeightsOfSubCriteriaAndScoresOfAlternatives) {
    auto model = AhpHierarchy::Create("M");
    model->AddAlternative("A1", "Car");
    model->AddAlternative("A2", "Bus");
    model->AddGoal("G1", "Top");
    model->AddGoal("G2", "Cost");
    model->AddGoal("G3", "Time");
    // The order of linking fixes the order of the bars: G2 (Cost) becomes bar 1, G3 (Time) bar 2.
    ASSERT_TRUE(model->Link("G1", "G2"));
    ASSERT_TRUE(model->Link("G1", "G3"));
    model->SetTopGoal("G1");
    model->Calculation();
    // 2 <= w1 / w2 <= 2 fixes the weights at 2/3 and 1/3.
    model->SetBound("G1", 1, 2.0, 2);
    // With the positions swapped, 0.5 limits the reciprocal: w2 / w1 <= 0.5 means w1 / w2 >= 2.
    // Together with the bound above only one point is left, so lower and upper end coincide.
    model->SetBound("G1", 2, 0.5, 1);

    TWeightForm local(TWeightForm::Kind::Local, model.get(), nullptr, 1);
    local.setCriterion("G1");
    EXPECT_EQ(local.windowTitle(), QStringLiteral("Weight Intervals"));
    ASSERT_EQ(local.barCount(), 2);
    EXPECT_EQ(local.bar(1).Name(), QStringLiteral("Cost"));
    EXPECT_NEAR(local.bar(1).Lower(), 2.0 / 3, 1e-3);
    EXPECT_NEAR(local.bar(1).Upper(), 2.0 / 3, 1e-3);
    EXPECT_NEAR(local.bar(2).Upper(), 1.0 / 3, 1e-3);
    EXPECT_EQ(local.bar(1).Colour(), QColor(0x00, 0xFF, 0xFF));

    // A leaf criterion's items are the alternatives: under PAIRS their ratings are shown.
    model->SetValueBound("G2", 2, true, 0.4);
    model->SetValueBound("G2", 2, false, 0.9);
    // The same form is switched to another criterion, so title, names and intervals must all be
    // replaced.
    local.setCriterion("G2");
    EXPECT_EQ(local.windowTitle(), QStringLiteral("Score Intervals - Cost"));
    ASSERT_EQ(local.barCount(), 2);
    EXPECT_EQ(local.bar(2).Name(), QStringLiteral("Bus"));
    EXPECT_DOUBLE_EQ(local.bar(2).Lower(), 0.4);
    EXPECT_DOUBLE_EQ(local.bar(2).Upper(), 0.9);
    EXPECT_EQ(local.contentSize().width(), 2 * 32 + 50);
}

TEST(DominanceForm, RowsClosingLinesAndSizes) {
    // A pair (i, j) is expected when the lower end of i lies strictly above the upper end of j;
    // pairs are ordered by i, then j. In the chain, 0.8 > 0.2, 0.8 > 0.4 and 0.3 > 0.2 give three
    // pairs. The height is 22 for each pair after the first, plus 80 if one alternative dominates
    // all others, else 30: here 2 * 22 + 80 = 124. A lone alternative does not count as dominating
    // all.
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> ratings;
        std::vector<std::pair<int, int>> pairs;
        int dominatesAll;
        int height;
    } cases[] = {
        {"1 dominates 2 and 3", {{0.8, 0.9}, {0.1, 0.5}, {0.2, 0.6}}, {{1, 2}, {1, 3}}, 1, 22 + 80},
        {"a chain", {{0.8, 0.9}, {0.1, 0.2}, {0.3, 0.4}}, {{1, 2}, {1, 3}, {3, 2}}, 1, 44 + 80},
        {"overlapping", {{0.2, 0.6}, {0.1, 0.5}}, {}, 0, 30},
        {"touching ends", {{0.5, 0.8}, {0.1, 0.5}}, {}, 0, 30},
        {"one alternative", {{0.9, 1.0}}, {}, 0, 30},
        {"no one dominates all",
         {{0.6, 0.7}, {0.1, 0.2}, {0.6, 0.7}},
         {{1, 2}, {3, 2}},
         0,
         22 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RatedModel m(c.ratings);
        TDominanceForm form(m.model.get());
        form.ResetDominance();
        ASSERT_EQ(form.pairCount(), int(c.pairs.size()));
        for (int p = 0; p < form.pairCount(); ++p)
            EXPECT_EQ(form.pair(p), c.pairs[p]);
        EXPECT_EQ(form.DominatesAll(), c.dominatesAll);
        EXPECT_EQ(form.contentSize().height(), c.height);
        EXPECT_EQ(form.height(), c.height);
        // The width comes from the no-dominance text alone, even when rows are listed.
        const int labelWidth =
            QFontMetrics(form.font()).horizontalAdvance(TDominanceForm::NoDominanceText);
        EXPECT_EQ(form.contentSize().width(), labelWidth + 20);
    }
}

TEST(DominanceForm, PaintsNamesArrowAndTheClosingLine) {
    RatedModel m({{0.8, 0.9}, {0.1, 0.5}, {0.2, 0.6}});
    TDominanceForm form(m.model.get());
    form.setNameProvider([](int k) { return QStringLiteral("N%1").arg(k); });
    form.ResetDominance();
    QImage image(form.contentSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    form.paint(p);
    // The painter stays in scope while pixels are read, so painting is ended explicitly first.
    p.end();
    // Counts dark pixels. QRect::bottom() and right() are the last row and column inside the
    // rectangle, hence <= in the loops.
    auto ink = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(image.pixel(x, y)).lightness() < 128;
        return n;
    };
    // Arrows of both rows in their 32 x 16 cells at (90, 22p + 10), the shaft in the middle.
    EXPECT_GT(ink(QRect(95, 10 + 7, 10, 2)), 10);
    // Row 1 starts at 22 + 10 = 32. The probe covers 10 * 2 = 20 pixels, so more than half of them
    // must be dark, which stray edge pixels would not reach.
    EXPECT_GT(ink(QRect(95, 32 + 7, 10, 2)), 10);
    // Names at x 16 and 128, the closing two lines below the last row.
    EXPECT_GT(ink(QRect(16, 8, 20, 14)), 0);
    EXPECT_GT(ink(QRect(128, 30, 20, 14)), 0);
    EXPECT_GT(ink(QRect(10, 52, 60, 14)), 0);
    EXPECT_GT(ink(QRect(10, 68, 60, 14)), 0);
    // The form is 22 + 80 = 102 pixels high; everything from row 86 down must stay blank.
    EXPECT_EQ(ink(QRect(0, 86, image.width(), image.height() - 86)), 0);
}

TEST(DominanceForm, IncrementalUpdateKeepsATouchingPairUntilAFullRefresh) {
    RatedModel m({{0.6, 0.8}, {0.1, 0.5}});
    TDominanceForm form(m.model.get());
    form.ResetDominance();
    ASSERT_EQ(form.pairCount(), 1);
    EXPECT_EQ(form.DominatesAll(), 1);
    // The ends now touch: MinDifference[1][2] = 0 exactly.
    m.model->SetValueBound("G1", 1, true, 0.5);
    form.UpdateDominance();
    // The incremental update keeps a listed pair at a difference of 0, whereas a full reset lists
    // only differences above 0. 0.5 is exact in binary, so the difference is exactly 0.
    EXPECT_EQ(form.pairCount(), 1);
    form.ResetDominance();
    EXPECT_EQ(form.pairCount(), 0);
    EXPECT_EQ(form.height(), 30);
    // Overlap removes the pair in an incremental update too.
    m.model->SetValueBound("G1", 1, false, 0.95);
    // The upper end was raised to 0.95 first; setting the lower end to 0.9 while the upper was
    // still 0.8 would have reversed the interval.
    m.model->SetValueBound("G1", 1, true, 0.9);
    form.UpdateDominance();
    // An incremental update also adds pairs: 0.9 - 0.5 = 0.4 lists the pair again, and 0.3 - 0.5 =
    // -0.2 below removes it.
    ASSERT_EQ(form.pairCount(), 1);
    m.model->SetValueBound("G1", 1, true, 0.3);
    form.UpdateDominance();
    EXPECT_EQ(form.pairCount(), 0);
}

TEST(DominanceForm, PrintsAsVectorTextScaledToThePage) {
    RatedModel m({{0.8, 0.9}, {0.1, 0.5}, {0.2, 0.6}});
    TDominanceForm form(m.model.get());
    form.ResetDominance();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dominance.pdf"));
    ASSERT_TRUE(TWindowPrint::PrintToPdf(
        pdf, form.contentSize(), [&](QPainter& p) { form.paint(p); },
        TWindowPrint::Scale::FitPage));
    QProcess text;
    // Needs the pdftotext program on the path; "-" sends the text to standard output. Finding
    // words there shows that the page holds real text and not a picture of it.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Alt1 dominates all"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("alternatives")));
    // Alt3 appears only in the second row, so this also shows that the rows after the first are
    // printed.
    EXPECT_TRUE(out.contains(QStringLiteral("Alt3")));
}
