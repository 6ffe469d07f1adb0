// Answers modal dialogs in GUI tests: a zero-delay timer finds the active modal widget.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Arranges that the next modal widget that appears gets `answer` called on it; the texts of
// message boxes answered this way are appended to *seen when given.
void answerNextModal(std::function<void(QWidget*)> answer, QStringList* seen = nullptr);

// Answers the next message boxes, one per entry, by pressing the button with that text
// ("Yes", "No", "Cancel", "OK"); their texts go to *seen. A box without such a button is
// rejected.
void answerMessageBoxes(QStringList buttons, QStringList* seen);

// Forgets every answer not given yet (call at the end of a test).
void cancelModalAnswers();
