// The main window: start-up, menus and their enabling, View toggles, tool windows, exit
// prompt, activation, printing, clipboard, help and About.
#include "support_modal.h"

#include "app/taboutbox.h"
#include "app/tdocuments.h"
#include "app/thelpform.h"
#include "app/tmainform.h"
#include "app/tscreenshot.h"
#include "app/twindowprint.h"
#include "editor/tmodeltoolbar.h"
#include "editor/tnet.h"
#include "elicitation/tweighttoolbar.h"
#include "model/ahphierarchy.h"
#include "results/tdominanceform.h"
#include "results/tweightform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test its own TMainForm, started through Startup() and run through one round of
// events, so no window or mode carries over from the test before. The helpers look actions and
// buttons up by object name, which ties the tests to those names and not to accessors of the form.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef KELVRA_TEST_HELP_DIR
        // A value already set in the environment wins over the built-in directory. The variable is
        // set before the form is constructed, so it is in place whenever the form comes to look
        // for its help.
        if (qEnvironmentVariableIsEmpty("KELVRA_HELP_DIR"))
            qputenv("KELVRA_HELP_DIR", KELVRA_TEST_HELP_DIR);
#endif
        main = std::make_unique<TMainForm>();
        main->Startup();
        // Handles the events queued by the start-up before the test body reads visibility or the
        // active window.
        QApplication::processEvents();
    }
    void TearDown() override {
        // Answers left over from a test that stopped early are dropped before the form goes down;
        // otherwise they could act on a dialog of a later test.
        cancelModalAnswers();
        // The runner is reached through a static function and outlives the form. The printing test
        // installs a lambda that refers to its own local variables, so it must be replaced before
        // a later test can print.
        TWindowPrint::dialogRunner() = savedRunner;
        main.reset();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong name
    // is therefore reported and a null pointer still comes back, so a caller that goes on to use
    // it has to check first, as the caption test does.
    QAction* item(const char* name) const {
        QAction* a = main->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QToolButton* button(const char* name) const {
        QToolButton* b = main->findChild<QToolButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Returns whichever window is active after the events have run, so it relies on a new window
    // becoming the active one. Tests that need this to hold compare the result with the earlier
    // window.
    TNet* newWindow() {
        main->documents()->FileNewItemClick();
        QApplication::processEvents();
        return main->activeModelWindow();
    }
    void activate(TNet* net) {
        main->mdiArea()->setActiveSubWindow(main->subWindowOf(net));
        QApplication::processEvents();
    }
    std::unique_ptr<TMainForm> main;
    // Initialised when the fixture is constructed, before the test body can install its own
    // runner, so it holds the one to put back.
    std::function<bool(QPrinter&, QWidget*)> savedRunner = TWindowPrint::dialogRunner();
};

} // namespace

TEST_F(MainFormTest, StartupCreatesTheWindowsInOrderWithTheirInitialState) {
    EXPECT_EQ(TMainForm::instance(), main.get());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Kelvra"));
    EXPECT_TRUE(main->isMaximized());
    // Creation order: model tool window, About box, weighting tool window.
    const QObjectList children = main->children();
    const auto pos = [&](QObject* o) { return children.indexOf(o); };
    // indexOf() returns -1 for an object that is not a child. Without this check a missing model
    // tool window would pass the order tests below: -1, 4, 5 is also ascending.
    ASSERT_GE(pos(main->modelToolBar()), 0);
    EXPECT_LT(pos(main->modelToolBar()), pos(main->aboutBox()));
    EXPECT_LT(pos(main->aboutBox()), pos(main->weightToolBar()));
    EXPECT_TRUE(main->modelToolBar()->isVisible());
    EXPECT_FALSE(main->weightToolBar()->isVisible());
    EXPECT_FALSE(main->aboutBox()->isVisible());
    EXPECT_EQ(main->CurrentToolWindow(), main->modelToolBar());
    EXPECT_EQ(main->ToolMode(), tmAlternative);
    EXPECT_EQ(main->CurrentStatementWindow(), nullptr);
    EXPECT_EQ(main->modelToolBar()->windowTitle(), QStringLiteral("Model"));
    EXPECT_EQ(main->modelToolBar()->size(), QSize(117, 132));
    EXPECT_EQ(main->weightToolBar()->size(), QSize(120, 51));
    EXPECT_TRUE(main->modelToolBar()->windowFlags() & Qt::WindowStaysOnTopHint);

    const QList<TNet*> nets = main->modelWindows();
    // Stops the test here when the count is wrong, since the lines below index the first entry.
    ASSERT_EQ(nets.size(), 1);
    EXPECT_EQ(nets[0]->caption(), QStringLiteral("NEW"));
    EXPECT_EQ(main->subWindowOf(nets[0])->windowTitle(), QStringLiteral("NEW"));
    EXPECT_FALSE(nets[0]->modified());
    EXPECT_EQ(main->activeModelWindow(), nets[0]);
    // The child's own menus are merged into the frame's bar while it is active.
    QStringList bar;
    for (QAction* a : main->menuBar()->actions())
        bar << a->text();
    EXPECT_TRUE(bar.contains(QStringLiteral("&Options"))) << bar.join(',').toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("&Link")));
    // The menus merged in from the child must land between these two, so File stays first and Help
    // stays last.
    EXPECT_EQ(bar.first(), QStringLiteral("&File"));
    EXPECT_EQ(bar.last(), QStringLiteral("&Help"));
}

// Compares texts exactly, so the trailing space in the hint of Weighting1 and the odd "-window" in
// that of GlobalWeights1 are part of what is expected. An empty hint means the item must have no
// status tip at all.
TEST_F(MainFormTest, MenuCaptionsHintsAndCheckMarks) {
    struct Row {
        const char* name;
        const char* caption;
        const char* hint;
        int checked; // -1 not checkable
    } rows[] = {
        {"FileNewItem", "&New", "Create a new file", -1},
        {"FileOpenItem", "&Open", "Open an existing file", -1},
        {"FileCloseItem", "&Close", "Close current file", -1},
        {"FileSaveItem", "&Save", "Save current file", -1},
        {"FileSaveAsItem", "Save &As...", "Save current file as...", -1},
        {"Print2", "&Print", "Print valuetree, dominance or global weights", -1},
        {"Hierarchy1", "&Hierarchy", "", -1},
        {"Dominance2", "&Dominance", "", -1},
        {"GlobalWeights2", "&Global Weights", "", -1},
        {"Hierarchytoclipboard1", "H&ierarchy to clipboard", "", -1},
        {"Dominancetoclipboard1", "D&ominance to clipboard", "", -1},
        {"Globalweightstoclipboard1", "G&lobal weights to clipboard", "", -1},
        {"FileExitItem", "E&xit", "Exit the application", -1},
        {"Tool1", "&Tool", "Toolbar selection", -1},
        {"Model1", "&Model Building", "Toolbar for valuetree construction", 1},
        {"Weighting1", "&Weighting", "Toolbar for weighting ", 0},
        {"Window1", "&Window", "Window related commands such as Tile and Cascade", -1},
        {"WindowCascadeItem", "&Cascade", "Arrange windows to overlap", -1},
        {"WindowTileItem", "&Tile", "Arrange windows without overlap", -1},
        {"WindowArrangeItem", "&Arrange Icons", "Arrange window icons at bottom of main window",
         -1},
        {"WindowMinimizeItem", "&Minimize All", "Minimize all windows", -1},
        {"View1", "&View", "View related commands", -1},
        {"ToolBar1", "&ToolBar", "Show or hide Toolbar", 1},
        {"Dominance1", "&Dominance", "Show or hide Dominance window", 1},
        {"GlobalWeights1", "&Global Weights", "Show or hide Global weights -window", 1},
        {"NameLabel1", "&Name Label", "Show or hide Name label", 1},
        {"AmbiguityIndex1", "&Ambiguity Index", "Show or hide Ambiguity indexes", 1},
        {"NumericalValues1", "&Numerical values", "", 1},
        {"Weightbars1", "Weight bars", "", 1},
        {"Help1", "&Help", "Help topics", -1},
        {"Context1", "&Contents", "", -1},
        {"HelpAboutItem", "&About", "Opens About window", -1},
    };
    for (const Row& r : rows) {
        // Adds the item's name to any failure inside the loop, as the comparisons alone would not
        // tell which row broke.
        SCOPED_TRACE(r.name);
        QAction* a = item(r.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(r.hint));
        // One number covers two properties: -1 expects an item that cannot be checked, 0 one that
        // can but is off, 1 one that is on. The mark itself is compared only for the last two.
        EXPECT_EQ(a->isCheckable(), r.checked >= 0);
        if (r.checked >= 0)
            EXPECT_EQ(a->isChecked(), r.checked == 1);
    }
    const char* tips[][2] = {{"OpenBtn", "Open"},
                             {"SaveBtn", "Save"},
                             {"ModellingBtn", "Model toolbar"},
                             {"WeightingBtn", "Weighting toolbar"}};
    for (const auto& t : tips)
        EXPECT_EQ(button(t[0])->toolTip(), QLatin1String(t[1]));

    // The status line shows the long hint of what is under the mouse.
    QStatusTipEvent tip(item("FileSaveItem")->statusTip());
    // The event goes to the menu bar and not to the form, so the text has to find its way from
    // there to the status line. sendEvent() delivers at once, which is why the label can be read
    // on the next line.
    QApplication::sendEvent(main->menuBar(), &tip);
    EXPECT_EQ(main->statusLine()->text(), QStringLiteral("Save current file"));
}

TEST_F(MainFormTest, ItemsThatNeedAModelWindowFollowTheOpenWindows) {
    const char* needing[] = {"FileCloseItem",     "FileSaveItem",   "FileSaveAsItem",
                             "WindowCascadeItem", "WindowTileItem", "WindowArrangeItem",
                             "WindowMinimizeItem"};
    // Checks both directions with one list: the listed items and the Save button follow the
    // argument, while New and Open must be enabled in either state, as they are the way back from
    // having no window.
    auto expectEnabled = [&](bool on) {
        for (const char* n : needing)
            EXPECT_EQ(item(n)->isEnabled(), on) << n;
        EXPECT_EQ(button("SaveBtn")->isEnabled(), on);
        EXPECT_TRUE(item("FileNewItem")->isEnabled());
        EXPECT_TRUE(item("FileOpenItem")->isEnabled());
    };
    // Startup() has already opened one model window, so the enabled state comes first.
    expectEnabled(true);
    main->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    ASSERT_TRUE(main->modelWindows().isEmpty());
    expectEnabled(false);
    // Commands on the active window do nothing and keep their marks without one.
    item("Dominance1")->trigger();
    item("NameLabel1")->trigger();
    EXPECT_TRUE(main->dominanceShown());
    EXPECT_TRUE(main->nameLabelShown());
    // Has no result to compare; the point is that the command gets through without a window to
    // copy.
    item("Hierarchytoclipboard1")->trigger();
    TNet* net = newWindow();
    ASSERT_NE(net, nullptr);
    expectEnabled(true);
}

TEST_F(MainFormTest, ViewTogglesActOnTheActiveWindowOrOnEveryWindow) {
    TNet* first = main->modelWindows().at(0);
    TNet* second = newWindow();
    // The rest of the test tells the active window from the inactive one, so it makes no sense
    // unless there are two and the new one is active.
    ASSERT_NE(second, first);
    ASSERT_EQ(main->activeModelWindow(), second);

    // Companion windows: only those of the active window.
    ASSERT_TRUE(second->dominanceForm()->isVisible());
    item("Dominance1")->trigger();
    EXPECT_FALSE(main->dominanceShown());
    EXPECT_FALSE(second->dominanceForm()->isVisible());
    item("Dominance1")->trigger();
    EXPECT_TRUE(second->dominanceForm()->isVisible());
    item("GlobalWeights1")->trigger();
    EXPECT_FALSE(second->weightForm()->isVisible());
    EXPECT_FALSE(main->globalWeightsShown());
    // Closing a result window unchecks its item.
    item("GlobalWeights1")->trigger();
    ASSERT_TRUE(second->weightForm()->isVisible());
    second->weightForm()->close();
    EXPECT_FALSE(main->globalWeightsShown());
    second->dominanceForm()->close();
    EXPECT_FALSE(main->dominanceShown());

    item("NameLabel1")->trigger();
    EXPECT_FALSE(second->nameLabel()->isVisible());
    // isVisibleTo() asks whether the label would show if its window did, so the result does not
    // depend on the state of the inactive window itself.
    EXPECT_TRUE(first->nameLabel()->isVisibleTo(first));

    // Display details: every window.
    item("AmbiguityIndex1")->trigger();
    item("Weightbars1")->trigger();
    // Only the second window is active here, so the first one shows whether the commands reach the
    // others too.
    for (TNet* net : {first, second}) {
        EXPECT_FALSE(net->ambiguityShown());
        EXPECT_FALSE(net->weightBarsShown());
    }
    // The first window's weight form is hidden while the second is active, yet it must take the
    // setting as well, so that it is right when it appears again.
    item("NumericalValues1")->trigger();
    EXPECT_FALSE(main->numbersShown());
    EXPECT_FALSE(first->weightForm()->numbersShown());
    EXPECT_FALSE(second->weightForm()->numbersShown());
    item("NumericalValues1")->trigger();
    EXPECT_TRUE(first->weightForm()->numbersShown());

    // The tool window.
    item("ToolBar1")->trigger();
    EXPECT_FALSE(main->modelToolBar()->isVisible());
    item("ToolBar1")->trigger();
    EXPECT_TRUE(main->modelToolBar()->isVisible());
}

TEST_F(MainFormTest, ToolWindowsSwitchAndSetTheMode) {
    TModelToolBar* model = main->modelToolBar();
    TWeightToolBar* weighting = main->weightToolBar();
    // Leaves Rename pressed on the model tool window; the return to that window further down
    // depends on it.
    model->RenameButton()->click();
    EXPECT_EQ(main->ToolMode(), tmRename);

    button("WeightingBtn")->click();
    EXPECT_TRUE(weighting->isVisible());
    EXPECT_FALSE(model->isVisible());
    EXPECT_EQ(main->CurrentToolWindow(), weighting);
    EXPECT_EQ(main->ToolMode(), tmWeighting);
    // The speed buttons leave the Tool menu's checks alone.
    EXPECT_TRUE(item("Model1")->isChecked());
    EXPECT_FALSE(item("Weighting1")->isChecked());
    // Pressed again while visible: nothing changes.
    main->setToolMode(tmConnect);
    button("WeightingBtn")->click();
    EXPECT_EQ(main->ToolMode(), tmConnect);

    // Showing the model tool window again restores its pressed button's mode.
    item("Model1")->trigger();
    EXPECT_TRUE(model->isVisible());
    EXPECT_FALSE(weighting->isVisible());
    EXPECT_EQ(main->ToolMode(), tmRename);
    EXPECT_TRUE(model->RenameButton()->isChecked());
    EXPECT_TRUE(item("Model1")->isChecked());
    item("Weighting1")->trigger();
    EXPECT_TRUE(item("Weighting1")->isChecked());
    EXPECT_FALSE(item("Model1")->isChecked());
    EXPECT_EQ(main->ToolMode(), tmWeighting);

    // The six model buttons form one exclusive group, each with its mode.
    struct {
        QToolButton* b;
        quint8 mode;
    } buttons[] = {
        {model->AlternativeButton(), tmAlternative}, {model->CriteriaButton(), tmCriterion},
        {model->ConnectButton(), tmConnect},         {model->RenameButton(), tmRename},
        {model->DisconnectButton(), tmDisconnect},   {model->RemoveButton(), tmRemove}};
    // Weighting was chosen last, so the model tool window has to be brought back before its
    // buttons are tried.
    item("Model1")->trigger();
    for (const auto& b : buttons) {
        b.b->click();
        EXPECT_EQ(main->ToolMode(), b.mode);
        // Adds up the checked states of all six buttons after each click. The first pass presses
        // Alternative while Rename is down, so a sum of 2 there would mean that the group is not
        // exclusive.
        int down = 0;
        for (const auto& o : buttons)
            down += o.b->isChecked();
        EXPECT_EQ(down, 1);
    }

    // Closing a tool window hides it and unchecks View > ToolBar.
    model->close();
    EXPECT_FALSE(model->isVisible());
    EXPECT_FALSE(main->toolBarShown());
}

TEST_F(MainFormTest, WeightingToolWindowRatingAndClose) {
    TWeightToolBar* weighting = main->weightToolBar();
    main->WeightingBtnClick();
    ASSERT_EQ(main->ToolMode(), tmWeighting);
    // A marker mode again: pressing Rating must leave it alone, where the Weighting button would
    // replace it with tmWeighting.
    main->setToolMode(tmConnect);
    QStringList seen;
    // Has to be arranged before the click. The message box runs its own event loop, so click()
    // does not return until something has answered it.
    answerMessageBoxes({QStringLiteral("OK")}, &seen);
    weighting->RatingButton()->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Has not been implemented yet !")});
    EXPECT_EQ(main->ToolMode(), tmConnect);
    EXPECT_TRUE(weighting->RatingButton()->isChecked());
    // Shown again with Rating down: the mode stays.
    weighting->hide();
    main->ModellingBtnClick();
    // Switching to the model tool window sets the mode of its pressed button, so the marker is put
    // back before the weighting window is shown again.
    main->setToolMode(tmConnect);
    main->WeightingBtnClick();
    // At the start of the test the same call gave tmWeighting, because the Weighting button was
    // down; with Rating down it sets no mode.
    EXPECT_EQ(main->ToolMode(), tmConnect);
    weighting->WeightingButton()->click();
    EXPECT_EQ(main->ToolMode(), tmWeighting);
    weighting->close();
    EXPECT_FALSE(weighting->isVisible());
    EXPECT_EQ(main->ToolMode(), tmNone);
    EXPECT_FALSE(main->toolBarShown());
}

// Uses three windows, of which only the first and third are changed, so the list of questions
// shows both that the unchanged one is skipped and that the order is that of the windows. The
// three attempts build on each other, since a refused exit must leave every window and its
// modified mark as they were.
TEST_F(MainFormTest, ExitAsksOncePerChangedWindowAndCancelKeepsEverything) {
    TNet* first = main->modelWindows().at(0);
    TNet* unchanged = newWindow();
    TNet* second = newWindow();
    first->setModified(true);
    second->setModified(true);
    ASSERT_FALSE(unchanged->modified());
    const QString q1 = QStringLiteral("Save changes in ") + first->caption() + QStringLiteral(" ?");
    const QString q2 =
        QStringLiteral("Save changes in ") + second->caption() + QStringLiteral(" ?");

    QStringList seen;
    // Only one answer is given, because Cancel at the first question must end the exit before the
    // second is asked.
    answerMessageBoxes({QStringLiteral("Cancel")}, &seen);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(seen, QStringList{q1});
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->modelWindows().size(), 3);

    seen.clear();
    // The first window is given up with No, then the second question is cancelled.
    answerMessageBoxes({QStringLiteral("No"), QStringLiteral("Cancel")}, &seen);
    EXPECT_FALSE(main->close());
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(seen, (QStringList{q1, q2}));

    // Both questions have to come again. The No given to the first window in the attempt before
    // must not have cleared its modified mark, because that exit was cancelled.
    seen.clear();
    answerMessageBoxes({QStringLiteral("No"), QStringLiteral("No")}, &seen);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(seen, (QStringList{q1, q2}));
}

TEST_F(MainFormTest, ExitSavesOnYesAndStaysOpenWhenSavingFails) {
    QTemporaryDir dir;
    TNet* net = main->modelWindows().at(0);
    // Gives the window a file name, so that answering Yes later saves to it without asking for
    // one.
    ASSERT_TRUE(main->documents()->SaveAs(net, dir.filePath(QStringLiteral("Plant.kmd"))));
    net->setModified(true);
    // With the earlier file gone, finding it after the exit can only mean that the exit wrote it.
    // The question names the window "Plant", the file name without its extension.
    QFile::remove(dir.filePath(QStringLiteral("Plant.kmd")));
    QStringList seen;
    answerMessageBoxes({QStringLiteral("Yes")}, &seen);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(seen, QStringList{QStringLiteral("Save changes in Plant ?")});
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Plant.kmd"))));

    // A file that cannot be written: the program stays open, nothing is lost.
    main->show();
    // The folders in this path do not exist, so opening the file for writing fails without any
    // need to change permissions.
    net->setFileName(dir.filePath(QStringLiteral("no/such/dir/Plant.kmd")));
    seen.clear();
    answerMessageBoxes({QStringLiteral("Yes"), QStringLiteral("OK")}, &seen);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(seen.size(), 2); // the question, then the write error
    EXPECT_EQ(main->modelWindows().size(), 1);
}

TEST_F(MainFormTest, ActivatingAModelWindowHidesTheOthersResultWindows) {
    TNet* first = main->modelWindows().at(0);
    TNet* second = newWindow();
    EXPECT_TRUE(second->weightForm()->isVisible());
    EXPECT_TRUE(second->dominanceForm()->isVisible());
    // Opening the second window was enough to hide these, with no explicit activation.
    EXPECT_FALSE(first->weightForm()->isVisible());
    EXPECT_FALSE(first->dominanceForm()->isVisible());
    activate(first);
    EXPECT_EQ(main->activeModelWindow(), first);
    EXPECT_TRUE(first->weightForm()->isVisible());
    EXPECT_TRUE(first->dominanceForm()->isVisible());
    EXPECT_FALSE(second->weightForm()->isVisible());
    EXPECT_FALSE(second->dominanceForm()->isVisible());
    // The Window menu lists the model windows in order and activates the chosen one.
    QMenu* windowMenu = main->findChild<QMenu*>(QStringLiteral("Window1"));
    ASSERT_NE(windowMenu, nullptr);
    // Emits the signal by hand, so the window list is brought up to date without a popup opening
    // on the screen. The entries are looked up only afterwards.
    emit windowMenu->aboutToShow();
    QAction* one = main->findChild<QAction*>(QStringLiteral("WindowListItem1"));
    QAction* two = main->findChild<QAction*>(QStringLiteral("WindowListItem2"));
    ASSERT_TRUE(one && two);
    // The number follows the position in the list and carries the ampersand as its shortcut key,
    // so a first window named NEW is listed as "&1 NEW".
    EXPECT_EQ(one->text(), QStringLiteral("&1 ") + first->caption());
    EXPECT_EQ(two->text(), QStringLiteral("&2 ") + second->caption());
    EXPECT_TRUE(one->isChecked());
    two->trigger();
    QApplication::processEvents();
    EXPECT_EQ(main->activeModelWindow(), second);
    EXPECT_FALSE(first->weightForm()->isVisible());
    activate(first);
    // An unchecked View item keeps the window hidden on activation.
    item("Dominance1")->trigger();
    activate(second);
    EXPECT_FALSE(second->dominanceForm()->isVisible());
    EXPECT_TRUE(second->weightForm()->isVisible());
}

TEST_F(MainFormTest, MethodChoiceRecalculatesAndRelabelsTheWeightWindow) {
    TNet* net = main->activeModelWindow();
    ASSERT_EQ(net->weightForm()->MethodText(), QStringLiteral("PAIRS"));
    const char* expected[] = {"KIVAR", "PAIRS", "SWING/SMART"};
    // The window starts with method 1, so the order 0, 2, 1 makes each step a real change and ends
    // where it began. The same index picks the menu action, the expected text and the value stored
    // in the model.
    for (int m : {0, 2, 1}) {
        // Cleared in every round, so the mark checked below can only come from this change of
        // method.
        net->setModified(false);
        net->methodAction(m)->trigger();
        EXPECT_EQ(net->weightForm()->MethodText(), QLatin1String(expected[m]));
        EXPECT_EQ(static_cast<int>(net->model()->Method), m);
        EXPECT_TRUE(net->modified());
        EXPECT_TRUE(net->methodAction(m)->isChecked());
    }
}

TEST_F(MainFormTest, PrintingGoesThroughTheDialogAndWritesSearchableText) {
    TNet* net = main->activeModelWindow();
    QTemporaryDir dir;
    int asked = 0;
    QString target;
    // Stands in for the print dialog. It reads `target` by reference, so the test steers it by
    // assigning that variable: empty means cancelled, a path means accepted and printed to that
    // PDF file.
    TWindowPrint::dialogRunner() = [&](QPrinter& printer, QWidget*) {
        ++asked;
        if (target.isEmpty())
            return false; // cancelled
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    };
    item("GlobalWeights2")->trigger();
    EXPECT_EQ(asked, 1);
    // A cancelled dialog must leave no file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // Needs the pdftotext program; the "-" argument makes it write to standard output. If it
    // cannot be started or takes longer than 20 seconds the result is an empty string, so the text
    // checks below fail instead of passing unnoticed.
    auto textOf = [](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!p.waitForFinished(20000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    target = dir.filePath(QStringLiteral("weights.pdf"));
    item("GlobalWeights2")->trigger();
    ASSERT_TRUE(QFile::exists(target));
    const QString weights = textOf(target);
    EXPECT_TRUE(weights.contains(QStringLiteral("PAIRS"))) << weights.toStdString();
    EXPECT_TRUE(weights.contains(QStringLiteral("0.5"))) << weights.toStdString();

    target = dir.filePath(QStringLiteral("dominance.pdf"));
    item("Dominance2")->trigger();
    EXPECT_TRUE(textOf(target).contains(QStringLiteral("No dominated alternatives")));

    target = dir.filePath(QStringLiteral("hierarchy.pdf"));
    item("Hierarchy1")->trigger();
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_TRUE(textOf(target).contains(net->nameLabel()->text())) << textOf(target).toStdString();
    // One cancelled request and three accepted ones: every print command has to ask, exactly once.
    EXPECT_EQ(asked, 4);
}

TEST_F(MainFormTest, ClipboardGetsTheWindowImages) {
    TNet* net = main->activeModelWindow();
    // Empties the clipboard first, so an image left there earlier cannot satisfy the first
    // comparison.
    QGuiApplication::clipboard()->clear();
    item("Globalweightstoclipboard1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), net->weightForm()->contentSize());
    item("Dominancetoclipboard1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), net->dominanceForm()->contentSize());
    item("Hierarchytoclipboard1")->trigger();
    const QImage tree = QGuiApplication::clipboard()->image();
    EXPECT_EQ(tree.size(), net->size());
    // Samples a point just inside the bottom right corner, where the background has to be white.
    // Building a QColor from the pixel ignores its alpha, so only the colour is compared.
    EXPECT_EQ(QColor(tree.pixel(tree.width() - 2, tree.height() - 2)), QColor(Qt::white));
}

TEST_F(MainFormTest, HelpContentsAndAboutBox) {
    item("Context1")->trigger();
    THelpForm* help = main->helpForm();
    ASSERT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("kelvra.html")));
    // The source alone would not show that the page was loaded, so a phrase from its text is
    // looked for too.
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Building a value tree")));
    const QString html = help->browser()->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"contents\"")));

    QString title;
    QStringList labels;
    // Arranged before the trigger, because About is modal and control returns only once it is
    // closed. The click on Close ends it; title and labels are collected first, while the box is
    // still up.
    answerNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        for (QLabel* l : modal->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                labels << l->text();
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Close"))
                b->click();
    });
    item("HelpAboutItem")->trigger();
    EXPECT_EQ(title, QStringLiteral("About Kelvra"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Version 1.0")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Kelvra")));
    EXPECT_FALSE(main->aboutBox()->isVisible());
}

TEST_F(MainFormTest, ScreenshotsPictureEveryVisibleWindowOnTheDesktop) {
    QTemporaryDir dir;
    const QStringList files = TScreenshot::SaveAll(*main, dir.path());

    const QString workbench = dir.filePath(QStringLiteral("workbench.png"));
    ASSERT_TRUE(files.contains(workbench)) << files.join(' ').toStdString();
    // The frame, the model tool window and the first model window's two result windows.
    EXPECT_EQ(files.size(), 5);
    const QImage desktop(workbench);
    EXPECT_EQ(desktop.size(), main->availableScreenGeometry().size());
    // The tool window's buttons are pictured where the window is (below its title bar).
    const QImage tool(files.filter(QStringLiteral("modeltoolbar")).value(0));
    EXPECT_EQ(tool.size(), main->modelToolBar()->size());
    // The offset (1, 23) skips the border and the title bar. Pixel (60, 16) of the tool window's
    // own picture is therefore expected 61 to the right of and 39 below the window's corner on the
    // desktop.
    const QPoint inTool =
        main->modelToolBar()->geometry().topLeft() + QPoint(1, 23) + QPoint(60, 16);
    EXPECT_EQ(desktop.pixel(inTool), tool.pixel(60, 16));
}
