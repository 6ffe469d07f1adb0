// Helpers of the model editor's widget tests: answering modal dialogs, mouse gestures.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TNet;
class TMainForm;

// Answers the modal dialogs that open from now on, in order: each entry runs on the active
// modal widget from a zero-delay timer. Entries: "name:TEXT" types TEXT into an input dialog
// and accepts; "cancel" rejects; "yes"/"no"/"ok" press that message box button. Texts of
// every answered dialog (label or message) are kept in seen().
class ModalAnswers {
public:
    explicit ModalAnswers(QStringList answers);
    ~ModalAnswers();
    const QStringList& seen() const;
    int remaining() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// One left click at pos in w's coordinates (press and release).
void clickAt(QWidget* w, QPoint pos);
void doubleClickAt(QWidget* w, QPoint pos);
// Press at from on w, move in steps past the drag threshold to to, release there; to is in
// w's coordinates as well (the grab keeps sending events to w).
void dragFromTo(QWidget* w, QPoint from, QPoint to);
// A mouse move over the window (empties its removal queue).
void moveOver(QWidget* w, QPoint pos);
// The main window every test uses (made once; tool mode set by the tests).
TMainForm* mainForm();
// Closes every model window of the main window and processes the deferred deletes.
void closeAllModelWindows();
void processDeferred();
