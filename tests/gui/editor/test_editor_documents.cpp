// File commands on model documents, and every example model opened, shown and saved again.
#include "app/tdocuments.h"
#include "model/ahphierarchy.h"
#include "support_editor_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <set>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QStringList examples() {
    const QDir dir(qEnvironmentVariable("KELVRA_EXAMPLES_DIR"));
    QStringList paths;
    for (const QString& name : dir.entryList({"*.kmd"}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}
QStringList captions(TMainForm* main) {
    QStringList c;
    for (TNet* n : main->modelWindows())
        c << n->caption();
    return c;
}
} // namespace

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        closeAllModelWindows();
        main = mainForm();
        docs = main->documents();
    }
    void TearDown() override { closeAllModelWindows(); }
    TMainForm* main = nullptr;
    TDocuments* docs = nullptr;
};

TEST_F(DocumentsTest, NewWindowsAreNumberedByTheCountOfOpenOnes) {
    docs->FileNewItemClick();
    docs->FileNewItemClick();
    docs->FileNewItemClick();
    EXPECT_EQ(captions(main), (QStringList{"NEW1", "NEW2", "NEW3"}));
    main->mdiArea()->subWindowList().at(1)->close();
    processDeferred();
    docs->FileNewItemClick();
    EXPECT_EQ(captions(main), (QStringList{"NEW1", "NEW3", "NEW3"}));
    EXPECT_EQ(main->activeModelWindow()->model()->Name, "NEW3");
}

TEST_F(DocumentsTest, OpenReplacesOnlyTheUntouchedStartWindow) {
    const QStringList files = examples();
    ASSERT_GE(files.size(), 2);
    main->CreateInitialModelWindow();
    ASSERT_EQ(captions(main), QStringList{"NEW"});
    ASSERT_TRUE(docs->OpenFile(files[0]));
    ASSERT_EQ(main->modelWindows().size(), 1);
    TNet* opened = main->activeModelWindow();
    EXPECT_EQ(opened->caption().toStdString(), opened->model()->Name);
    EXPECT_EQ(opened->fileName(), files[0]);
    EXPECT_FALSE(opened->modified());
    closeAllModelWindows();

    TNet* start = main->CreateInitialModelWindow();
    start->setModified(true);
    ASSERT_TRUE(docs->OpenFile(files[1]));
    EXPECT_EQ(main->modelWindows().size(), 2);
    EXPECT_EQ(main->modelWindows().first(), start);

    // The host's open request for a file whose window is open activates that window.
    TNet* second = main->activeModelWindow();
    main->mdiArea()->setActiveSubWindow(main->subWindowOf(start));
    docs->OpenRequest("/somewhere/" + second->caption() + ".KMD");
    EXPECT_EQ(main->activeModelWindow(), second);
    EXPECT_EQ(main->modelWindows().size(), 2);
}

TEST_F(DocumentsTest, UnreadableFileShowsTheReasonAndBuildsNoWindow) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("broken.kmd");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no model here\r\n");
    f.close();
    main->CreateInitialModelWindow();
    for (const QString& path : {bad, dir.filePath("missing.kmd")}) {
        ModalAnswers ok({"ok"});
        EXPECT_FALSE(docs->OpenFile(path));
        ASSERT_EQ(ok.seen().size(), 1);
        EXPECT_TRUE(ok.seen()[0].contains(path)) << ok.seen()[0].toStdString();
        EXPECT_EQ(captions(main), QStringList{"NEW"});
    }
}

TEST_F(DocumentsTest, SaveAsRenamesAndSaveNeverWritesAnotherWindowsFile) {
    QTemporaryDir dir;
    docs->FileNewItemClick();
    TNet* first = main->activeModelWindow();
    const QString plant = dir.filePath("Plant.kmd");
    ASSERT_TRUE(docs->SaveAs(first, plant));
    EXPECT_EQ(first->caption(), "Plant");
    EXPECT_EQ(first->nameLabel()->text(), "Plant");
    EXPECT_EQ(first->model()->Name, "Plant");
    EXPECT_EQ(main->subWindowOf(first)->windowTitle(), "Plant");
    const QByteArray written = readAll(plant);
    EXPECT_TRUE(written.startsWith("HIERARCHY")) << written.left(40).toStdString();

    docs->FileNewItemClick();
    TNet* second = main->activeModelWindow();
    ASSERT_TRUE(docs->SaveAs(second, dir.filePath("Other.kmd")));
    // Save in the first window writes the first window's own file.
    main->mdiArea()->setActiveSubWindow(main->subWindowOf(first));
    ASSERT_TRUE(docs->FileSaveItemClick());
    EXPECT_EQ(readAll(plant), written);
    EXPECT_TRUE(readAll(dir.filePath("Other.kmd")).contains("Other"));
    // Save As onto the other window's file is refused.
    ModalAnswers ok({"ok"});
    EXPECT_FALSE(docs->SaveAs(second, plant));
    EXPECT_EQ(readAll(plant), written);
    EXPECT_EQ(second->caption(), "Other");
}

TEST_F(DocumentsTest, EveryExampleOpensShowsItsTreeAndSavesByteForByte) {
    QTemporaryDir dir;
    const QString shots = qEnvironmentVariable("KELVRA_EDITOR_SHOTS");
    for (const QString& path : examples()) {
        SCOPED_TRACE(path.toStdString());
        // Opened from a copy and saved with Save: Save As would rename the model after the
        // file (its first line), which is what Save As is for.
        const QString copy = dir.filePath(QFileInfo(path).fileName());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        ASSERT_TRUE(docs->OpenFile(copy));
        TNet* net = main->activeModelWindow();
        AhpHierarchy* m = net->model();
        EXPECT_EQ(net->AlternativeControls().size(), m->Alternatives.Count());
        EXPECT_EQ(net->GoalControls().size(), m->Goals.Count());
        ASSERT_NE(net->TopGoal(), nullptr);
        EXPECT_EQ(net->TopGoal()->key(), m->TopGoal->Name);
        // Every child of the model is drawn as a child in the window.
        for (TGoal* g : net->GoalControls()) {
            AhpGoal* mg = m->FindGoal(g->key());
            ASSERT_NE(mg, nullptr);
            const int n = mg->IsLeaf() ? m->Alternatives.Count() : mg->SubGoals.Count();
            EXPECT_EQ(g->ChildCount(), n) << g->key();
        }
        if (!shots.isEmpty())
            net->grab().save(QDir(shots).filePath(QFileInfo(path).baseName() + ".png"));
        ASSERT_TRUE(docs->FileSaveItemClick());
        const QByteArray saved = readAll(copy);
        // The window keeps 130 pixels of room left of its columns: a file whose leftmost
        // criterion stands closer to the left edge than the window would put it comes
        // back with every node moved right by one distance. Nothing else may differ.
        const QList<QByteArray> a = readAll(path).split('\n'), b = saved.split('\n');
        ASSERT_EQ(a.size(), b.size());
        std::set<int> shifts;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i] == b[i])
                continue;
            const QList<QByteArray> pa = a[i].trimmed().split(' '), pb = b[i].trimmed().split(' ');
            ASSERT_TRUE(pa.size() == 2 && pb.size() == 2 && pa[1] == pb[1])
                << a[i].toStdString() << " / " << b[i].toStdString();
            shifts.insert(pb[0].toInt() - pa[0].toInt());
        }
        EXPECT_LE(shifts.size(), 1u);
        // What the window wrote, it reads back and writes byte for byte.
        docs->FileCloseItemClick();
        processDeferred();
        ASSERT_TRUE(docs->OpenFile(copy));
        ASSERT_TRUE(docs->FileSaveItemClick());
        EXPECT_TRUE(readAll(copy) == saved);
        if (!shots.isEmpty()) {
            const QString base = QDir(shots).filePath(QFileInfo(path).baseName());
            QFile::remove(base + ".second.kmd");
            QFile::copy(copy, base + ".second.kmd");
            QFile f(base + ".first.kmd");
            if (f.open(QIODevice::WriteOnly))
                f.write(saved);
        }
        docs->FileCloseItemClick();
        processDeferred();
    }
}
