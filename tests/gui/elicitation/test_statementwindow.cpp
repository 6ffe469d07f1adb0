// The statement window inside the program: opened from the model window's criterion nodes,
// refreshing the model window's result windows and nodes, placed on the screen, printed.
#include "support_elicit.h"

#include "app/tmainform.h"
#include "app/tooltypes.h"
#include "app/twindowprint.h"
#include "editor/tgoal.h"
#include "editor/tmodeltoolbar.h"
#include "editor/tnet.h"
#include "elicitation/tcompairbar.h"
#include "elicitation/tconstraintform.h"
#include "elicitation/tvaluebar.h"
#include "model/ahphierarchy.h"
#include "results/tdominanceform.h"
#include "results/tweightform.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "gui_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {


// A model window on the main window, showing `model`.
struct ModelWindow {
    TNet* net;
    explicit ModelWindow(std::unique_ptr<AhpHierarchy> model) {
        net = new TNet(std::move(model));
        sharedMainForm()->addModelWindow(net);
        net->show();
    }
    ~ModelWindow() {
        if (TConstraintForm* c = TConstraintForm::Current())
            c->close();
        if (QMdiSubWindow* sub = sharedMainForm()->subWindowOf(net)) {
            net->setModified(false);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            delete sub;
        }
        processDeferredDeletes();
    }
    TGoal* node(const char* key) const { return qobject_cast<TGoal*>(net->FindNodeControl(key)); }
};

QPoint centre(QWidget* w) {
    return QPoint(w->width() / 2, w->height() / 2);
}

} // namespace

TEST(StatementWindowInProgram, OpenedByWeightingClickAndDoubleClick) {
    TMainForm* main = sharedMainForm();
    ModelWindow mw(makeModel(3, 2));
    TGoal* top = mw.node("G0");
    TGoal* leaf = mw.node("G1");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(leaf, nullptr);

    // Mode none: a click opens nothing, a double click does.
    main->setToolMode(tmNone);
    QTest::mouseClick(top, Qt::LeftButton, {}, centre(top));
    EXPECT_EQ(TConstraintForm::Current(), nullptr);

    main->setToolMode(tmWeighting);
    QTest::mouseClick(top, Qt::LeftButton, {}, centre(top));
    QPointer<TConstraintForm> first = TConstraintForm::Current();
    ASSERT_TRUE(first);
    EXPECT_EQ(main->CurrentStatementWindow(), first.data());
    EXPECT_EQ(first->criterionKey(), "G0");
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Pairwise comparisons under Goal"));
    QPointer<TWeightForm> firstLocal = first->localWeights();
    ASSERT_TRUE(firstLocal);
    EXPECT_TRUE(firstLocal->isVisible());
    // A second click on the same criterion keeps the window.
    QTest::mouseClick(top, Qt::LeftButton, {}, centre(top));
    EXPECT_EQ(TConstraintForm::Current(), first.data());

    // A double click on another criterion closes the first window, local weights and all.
    QTest::mouseDClick(leaf, Qt::LeftButton, {}, centre(leaf));
    TConstraintForm* second = TConstraintForm::Current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_FALSE(firstLocal);
    processDeferredDeletes();
    EXPECT_FALSE(first);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Ratings for C1"));
    EXPECT_EQ(main->CurrentStatementWindow(), second);
    EXPECT_TRUE(mw.net->modified());

    // DONE closes it.
    second->doneButton()->click();
    processDeferredDeletes();
    EXPECT_EQ(TConstraintForm::Current(), nullptr);
    EXPECT_EQ(main->CurrentStatementWindow(), nullptr);
}

TEST(StatementWindowInProgram, NothingToWeighWithFewerThanTwoChildren) {
    ModelWindow mw(makeModel(2, 1));
    sharedMainForm()->setToolMode(tmWeighting);
    TGoal* leaf = mw.node("G1"); // one alternative below it
    QTest::mouseClick(leaf, Qt::LeftButton, {}, centre(leaf));
    QTest::mouseDClick(leaf, Qt::LeftButton, {}, centre(leaf));
    EXPECT_EQ(TConstraintForm::Current(), nullptr);
    EXPECT_EQ(TConstraintForm::Open(mw.net, "G1"), nullptr);
    EXPECT_EQ(TConstraintForm::Open(mw.net, "G7"), nullptr); // no such criterion
    EXPECT_NE(TConstraintForm::Open(mw.net, "G0"), nullptr);
}

TEST(StatementWindowInProgram, DragRefreshesResultWindowsAndNodes) {
    ModelWindow mw(makeModel(3, 3));
    sharedMainForm()->setToolMode(tmWeighting);
    // Distinct ratings so that the value intervals at the top depend on the weights.
    AhpHierarchy* model = mw.net->model();
    for (int c = 1; c <= 3; ++c)
        for (int a = 1; a <= 3; ++a) {
            const std::string key = "G" + std::to_string(c);
            model->SetValueBound(key, a, false, 0.3 + 0.2 * ((a + c) % 3));
            model->SetValueBound(key, a, true, 0.1 + 0.2 * ((a + c) % 3));
        }
    mw.net->RecalculateAll();
    TGoal* top = mw.node("G0");
    QTest::mouseClick(top, Qt::LeftButton, {}, centre(top));
    TConstraintForm* form = TConstraintForm::Current();
    ASSERT_NE(form, nullptr);
    auto* bar = qobject_cast<TCompairBar*>(form->bars().front());
    const int y = bar->trackRect().top() + 8;
    // w2 <= 1.5625 w1 by the right edge, w1 <= 2.125 w2 by the left.
    dragHorizontally(bar, QPoint(bar->ScaleRight - 2, y), bar->ScaleLeft + 85);
    dragHorizontally(bar, QPoint(bar->ScaleLeft + 1, y), bar->ScaleLeft + 70);
    EXPECT_DOUBLE_EQ(model->GetBound("G0", 2, 1), 1 + 5 * 18.0 / 160);
    EXPECT_DOUBLE_EQ(model->GetBound("G0", 1, 2), 1 + 10 * 18.0 / 160);
    expectMatchesReloaded(*model, "G0", *form);
    shootScreen(QStringLiteral("screen-after-drag"));
    // The criteria's own interval bars follow: bar left = round(lower * box width).
    for (int k = 1; k <= 3; ++k) {
        TGoal* child = mw.node(("G" + std::to_string(k)).c_str());
        const double lower = model->GetClosureWeightBound("G0", k, true);
        EXPECT_EQ(child->IntervalBar()->x(), int(std::nearbyint(lower * child->width()))) << k;
    }
    // The rating window of a leaf: a typed rating reaches the global weight window too.
    TGoal* leaf = mw.node("G2");
    QTest::mouseDClick(leaf, Qt::LeftButton, {}, centre(leaf));
    form = TConstraintForm::Current();
    ASSERT_EQ(form->statementCase(), TConstraintForm::Case::Ratings);
    auto* rating = qobject_cast<TValueBar*>(form->bars().front());
    typeAndEnter(rating->UpperEdit(), QStringLiteral("0.95"));
    EXPECT_EQ(model->GetValueBound("G2", 1, false), 0.95);
    expectMatchesReloaded(*model, "G2", *form);
}

TEST(StatementWindowInProgram, WindowsStayOnTheAvailableScreen) {
    // Ten children: 45 bars, taller than the screen.
    ModelWindow mw(makeModel(10, 4));
    sharedMainForm()->setToolMode(tmWeighting);
    TGoal* top = mw.node("G0");
    QTest::mouseClick(top, Qt::LeftButton, {}, centre(top));
    TConstraintForm* form = TConstraintForm::Current();
    ASSERT_NE(form, nullptr);
    const QRect screen = sharedMainForm()->availableScreenGeometry();
    for (QWidget* w : {static_cast<QWidget*>(form), static_cast<QWidget*>(form->localWeights()),
                       static_cast<QWidget*>(mw.net->weightForm()),
                       static_cast<QWidget*>(mw.net->dominanceForm())}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->metaObject()->className();
    }
    EXPECT_EQ(form->NextTop(), 40 + 47 + 44 * 30);
    EXPECT_LE(form->frameGeometry().height(), screen.height() - 20);
    // The local weight window sits right below the statement window, or at the screen's
    // bottom when there is no room below it.
    const QRect local = form->localWeights()->frameGeometry();
    EXPECT_TRUE(local.top() == form->frameGeometry().bottom() + 1 ||
                local.bottom() == screen.bottom() - 5)
        << local.top() << " " << local.bottom() << " " << form->frameGeometry().bottom() << " "
        << screen.bottom();
    shoot(form, QStringLiteral("pairwise-in-program"));
    shootScreen(QStringLiteral("screen-pairwise"));
}

TEST(StatementWindowInProgram, ClosingKeepsTheWeightingMode) {
    TMainForm* main = sharedMainForm();
    ModelWindow mw(makeModel(3, 2));
    main->Weighting1Click(); // the weighting tool window replaces the model tool window
    ASSERT_EQ(main->ToolMode(), tmWeighting);
    TGoal* top = mw.node("G0");
    TGoal* leaf = mw.node("G1");
    QTest::mouseClick(top, Qt::LeftButton, {}, centre(top));
    ASSERT_NE(TConstraintForm::Current(), nullptr);
    TConstraintForm::Current()->doneButton()->click();
    processDeferredDeletes();
    EXPECT_EQ(main->ToolMode(), tmWeighting);
    EXPECT_FALSE(main->modelToolBar()->isVisible());
    // So the next click opens the next criterion's window.
    QTest::mouseClick(leaf, Qt::LeftButton, {}, centre(leaf));
    ASSERT_NE(TConstraintForm::Current(), nullptr);
    EXPECT_EQ(TConstraintForm::Current()->criterionKey(), "G1");
}

TEST(StatementWindowInProgram, PrintsAndCopiesThroughItsOwnPainting) {
    ModelWindow mw(makeModel(3, 2));
    sharedMainForm()->setToolMode(tmWeighting);
    TGoal* top = mw.node("G0");
    QTest::mouseClick(top, Qt::LeftButton, {}, centre(top));
    TConstraintForm* form = TConstraintForm::Current();
    ASSERT_NE(form, nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("constraints.pdf"));
    bool confirm = true;
    auto saved = TWindowPrint::dialogRunner();
    TWindowPrint::dialogRunner() = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return confirm;
    };
    confirm = false;
    form->ConstraintsPrintClick();
    EXPECT_FALSE(QFileInfo::exists(pdf)); // cancelled: nothing printed
    confirm = true;
    form->ConstraintsPrintClick();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    QFile::remove(pdf);
    form->LocalWeightsPrintClick();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    TWindowPrint::dialogRunner() = saved;

    form->ConstraintsToClipboardClick();
    const QImage image = QGuiApplication::clipboard()->image();
    EXPECT_EQ(image.size(), form->contentSize());
    // The band colour of the first bar is in the image.
    auto* bar = form->bars().front();
    const QPoint inBand =
        bar->pos() + QPoint(bar->bandRect().left() + 3, bar->bandRect().top() + 2);
    const QColor c = image.pixelColor(inBand);
    EXPECT_TRUE(c == QColor(0, 255, 255) || c == Qt::black) << c.name().toStdString();
}
