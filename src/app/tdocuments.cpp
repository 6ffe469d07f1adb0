/*
 * Carries out the File commands and the project host's requests on the model windows of the main
 * form. New and Open go through createWindow and setFileName; Save As runs from the dialog through
 * SaveAs to Save, which writes to the name held by the window. The dynamic property kelvraUnnamed
 * marks a window whose file name is made up: Save then asks for a name, and windowOfFile passes
 * the window over. Most commands act on the active model window, so code that saves or closes
 * another one must name it or activate it first.
 */
#include "app/tdocuments.h"

#include "app/tmainform.h"
#include "editor/editorglobals.h"
#include "editor/tnet.h"
#include "model/ahphierarchy.h"
#include "model/modelfile.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

TDocuments::TDocuments(TMainForm* main) : QObject(main), m_main(main) {
    installShortcuts();
    // The main window may build its menus after creating this object.
    QTimer::singleShot(0, this, [this] { installShortcuts(); });
}

// Finds the items by object name and fills in a shortcut only where none is set, so it can run
// twice and does not override the menu's own choice. Items that do not exist yet are skipped.
void TDocuments::installShortcuts() {
    const struct {
        const char* name;
        QKeySequence::StandardKey key;
    } items[] = {{"FileNewItem", QKeySequence::New},
                 {"FileOpenItem", QKeySequence::Open},
                 {"FileSaveItem", QKeySequence::Save}};
    for (const auto& item : items) {
        auto* a = m_main->findChild<QAction*>(QString::fromLatin1(item.name));
        if (a && a->shortcut().isEmpty())
            a->setShortcut(item.key);
    }
}

TNet* TDocuments::activeNet() const {
    return m_main->activeModelWindow();
}

// The caption is set before addModelWindow, which copies it into the title of the child frame and
// makes the window the active one.
TNet* TDocuments::createWindow(const QString& caption) {
    auto* net = new TNet();
    net->setInternalName(caption);
    net->setModelName(caption);
    net->setCaption(caption);
    m_main->addModelWindow(net);
    return net;
}

// The name is kept in three places: the window's own is the one Save writes to, m_fileName is the
// fallback for the save dialog, and the main form holds a copy.
void TDocuments::setFileName(TNet* net, const QString& path) {
    net->setFileName(path);
    m_fileName = path;
    m_main->FileName = path;
}

void TDocuments::FileNewItemClick() {
    // With two model windows open the new one is NEW3 and its file name NEW3.KMD.
    const int k = int(m_main->modelWindows().size()) + 1;
    TNet* net = createWindow(QStringLiteral("NEW") + QString::number(k));
    // A made-up name: Save asks for a real one first.
    setFileName(net, QStringLiteral("NEW") + QString::number(k) + QStringLiteral(".KMD"));
    net->setProperty("kelvraUnnamed", true);
}

void TDocuments::FileOpenItemClick() {
    QFileDialog dialog(m_main, QStringLiteral("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("All files (*.*)"), QStringLiteral("Kelvra Hierarchy (*.kmd)")});
    dialog.selectNameFilter(QStringLiteral("Kelvra Hierarchy (*.kmd)"));
    dialog.setDefaultSuffix(QStringLiteral("kmd"));
    dialog.selectFile(QStringLiteral("*.kmd"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenFile(dialog.selectedFiles().constFirst());
}

bool TDocuments::OpenFile(const QString& path) {
    // The file is read before any window changes, so a file that cannot be read leaves
    // the windows as they were.
    ModelFileError error;
    std::unique_ptr<AhpHierarchy> model = AhpHierarchy::LoadFromFile(path.toStdString(), &error);
    if (!model) {
        // The reader may leave parts of the error blank; they are filled in so that the message
        // box names a file and a reason.
        if (error.file.empty())
            error.file = path.toStdString();
        if (error.message.empty())
            error.message = "the file holds no model";
        if (interactive)
            QMessageBox::critical(m_main, QStringLiteral("Kelvra"),
                                  QString::fromStdString(error.text()));
        return false;
    }
    const QList<TNet*> windows = m_main->modelWindows();
    // A single unmodified window captioned exactly NEW is an unused start window, and the opened
    // model takes its place. Windows made by the New command are called NEW1, NEW2 and so on, so
    // they are kept.
    if (windows.size() == 1 && !windows.first()->modified() &&
        windows.first()->caption() == QLatin1String("NEW")) {
        if (QMdiSubWindow* sub = m_main->subWindowOf(windows.first())) {
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->close();
        }
    }
    // Only the last suffix is cut off: car.v2.kmd gives the caption car.v2.
    const QString base = QFileInfo(path).completeBaseName();
    TNet* net = createWindow(base);
    setFileName(net, path);
    // Ownership of the model passes to the window here; the local pointer is empty afterwards.
    net->ShowModel(std::move(model));
    return true;
}

void TDocuments::FileCloseItemClick() {
    TNet* net = activeNet();
    if (!net)
        return;
    if (QMdiSubWindow* sub = m_main->subWindowOf(net))
        sub->close();
    else
        net->close();
}

bool TDocuments::FileSaveItemClick() {
    TNet* net = activeNet();
    return net ? Save(net) : false;
}

// False means that nothing was written, either because the write failed or because the user left
// the Save As dialog. closeEvent of the main form relies on this to keep the program open.
bool TDocuments::Save(TNet* net) {
    if (net->property("kelvraUnnamed").toBool() || net->fileName().isEmpty())
        return SaveAsDialog(net);
    ModelFileError error;
    if (!net->model()->SaveToFile(net->fileName().toStdString(), net, &error)) {
        if (interactive)
            QMessageBox::critical(m_main, QStringLiteral("Kelvra"),
                                  QString::fromStdString(error.text()));
        return false;
    }
    return true;
}

bool TDocuments::FileSaveAsItemClick() {
    TNet* net = activeNet();
    return net ? SaveAsDialog(net) : false;
}

bool TDocuments::SaveAsDialog(TNet* net) {
    QFileDialog dialog(m_main, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Kelvra Hierarchy (*.kmd)")});
    dialog.setDefaultSuffix(QStringLiteral("kmd"));
    dialog.selectFile(net->fileName().isEmpty() ? m_fileName : net->fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SaveAs(net, dialog.selectedFiles().constFirst());
}

// Both names are made absolute before they are compared, so a relative and a full path to one file
// match. Symbolic links are not resolved. Made-up names are left out because they stand for no
// file.
TNet* TDocuments::windowOfFile(const QString& path, const TNet* except) const {
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (TNet* other : m_main->modelWindows())
        if (other != except && !other->property("kelvraUnnamed").toBool() &&
            !other->fileName().isEmpty() &&
            QFileInfo(other->fileName()).absoluteFilePath() == wanted)
            return other;
    return nullptr;
}

bool TDocuments::SaveAs(TNet* net, const QString& path) {
    // Two windows must not share one file, or each save would overwrite the other's model. The
    // check comes before any name is changed, so a refusal leaves the window as it was.
    if (TNet* other = windowOfFile(path, net)) {
        if (interactive)
            showPlainMessage(m_main, QStringLiteral("The file ") + path +
                                         QStringLiteral(" is the model of the window ") +
                                         other->caption() + QStringLiteral(" !"));
        return false;
    }
    // Name and mark must be set before Save is called: it writes to the window's file name, and
    // with kelvraUnnamed still true it would open the dialog again.
    setFileName(net, path);
    net->setProperty("kelvraUnnamed", false);
    const QString base = QFileInfo(path).completeBaseName();
    net->setInternalName(base);
    net->setCaption(base);
    net->setNameLabelText(base);
    net->setModelName(base);
    const bool saved = Save(net);
    if (fileNameChanged)
        fileNameChanged(path);
    return saved;
}

// An empty path matches no window and opens nothing.
void TDocuments::OpenRequest(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    for (TNet* net : m_main->modelWindows()) {
        if (net->caption() + QStringLiteral(".KMD") == file) {
            m_main->raise();
            m_main->activateWindow();
            if (QMdiSubWindow* sub = m_main->subWindowOf(net)) {
                m_main->mdiArea()->setActiveSubWindow(sub);
                sub->raise();
            }
            return;
        }
    }
    if (!path.isEmpty())
        OpenFile(path);
}

void TDocuments::SaveAllRequest() {
    for (TNet* net : m_main->modelWindows()) {
        if (!net->SaveWithProject())
            continue;
        // Brought to the front first, so that a Save As dialog for an unnamed model appears over
        // the window it is about.
        if (QMdiSubWindow* sub = m_main->subWindowOf(net))
            m_main->mdiArea()->setActiveSubWindow(sub);
        Save(net);
    }
}

// Windows that are not saved with the project stay open and keep the main window open too. With no
// model windows at all the flag stays true and the main window closes.
void TDocuments::CloseAllRequest() {
    bool all = true;
    for (TNet* net : m_main->modelWindows()) {
        if (!net->SaveWithProject()) {
            all = false;
            continue;
        }
        if (QMdiSubWindow* sub = m_main->subWindowOf(net)) {
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->close();
        }
    }
    if (all)
        m_main->close();
}
