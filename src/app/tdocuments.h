// The File commands on model documents: new, open, close, save, save as, and the
// project host's open / save-all / close-all requests.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class TMainForm;
class TNet;

class TDocuments : public QObject {
    Q_OBJECT
public:
    explicit TDocuments(TMainForm* main);

    void FileNewItemClick();
    void FileOpenItemClick();
    // Opens the file in a new model window; false (after a message box naming the file,
    // line and reason) when it cannot be read, leaving no half-built window behind.
    bool OpenFile(const QString& path);
    void FileCloseItemClick();
    // Writes the active model to its own window's file; false on a write error.
    bool FileSaveItemClick();
    bool FileSaveAsItemClick();

    void OpenRequest(const QString& path);
    void SaveAllRequest();
    void CloseAllRequest();

    // Saves this window's model to its file name (no dialog).
    bool Save(TNet* net);
    // Save As with a chosen name instead of the dialog.
    bool SaveAs(TNet* net, const QString& path);

    // The file name the last New / Open / Save As named (the save dialog starts from the
    // active window's own file name; this is only the fallback).
    QString lastFileName() const { return m_fileName; }

    // Message boxes are shown unless set false (batch use by the host link).
    bool interactive = true;

    // Told the new file name after Save As (the project host's link).
    std::function<void(const QString&)> fileNameChanged;

private:
    TNet* activeNet() const;
    bool SaveAsDialog(TNet* net);
    void setFileName(TNet* net, const QString& path);
    // The open window, other than except, whose document is the file at path.
    TNet* windowOfFile(const QString& path, const TNet* except) const;
    TNet* createWindow(const QString& caption);
    void installShortcuts();

    TMainForm* m_main;
    QString m_fileName = QStringLiteral("NEW");
};
