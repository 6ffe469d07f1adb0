/*
 * Gives the editor its tool mode, its node font and its message boxes. The mode is read from the
 * main window when one exists and from a file-level variable otherwise.
 */
#include "editor/editorglobals.h"

#include "app/tmainform.h"

#include <QMessageBox>

namespace {
quint8 s_fallbackMode = tmAlternative;
}

quint8 currentToolMode() {
    if (TMainForm* m = TMainForm::instance())
        return m->ToolMode();
    return s_fallbackMode;
}

// Stores the value and also passes it to an existing main window, so that currentToolMode sees the
// change in both situations.
void setFallbackToolMode(quint8 mode) {
    s_fallbackMode = mode;
    if (TMainForm* m = TMainForm::instance())
        m->setToolMode(mode);
}

QFont nodeFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

void showPlainMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvra"), text, QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kelvra"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Pressing Enter answers Yes; closing the box in another way than Yes returns false.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}
