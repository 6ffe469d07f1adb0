// Small shared pieces of the model editor: colours, limits, the tool mode and message boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QtGlobal>

class QWidget;

inline const QColor AquaColor{0x00, 0xFF, 0xFF};
inline const QColor YellowColor{0xFF, 0xFF, 0x00};
inline const QColor LimeColor{0x00, 0xFF, 0x00};
inline constexpr int MaxNameLength = 8;
inline constexpr int MaxChildren = 10;
inline constexpr int MaxAlternatives = 10;

// The main window's editing mode; without a main window (unit tests of a lone model
// window) the value set by setFallbackToolMode, initially tmAlternative.
quint8 currentToolMode();
void setFallbackToolMode(quint8 mode);

// Arial, 13 pixels, bold: the labels inside the node boxes.
QFont nodeFont();

// A plain message box with an OK button, titled with the program's name.
void showPlainMessage(QWidget* parent, const QString& text);
// A Yes/No confirmation; true for Yes.
bool askYesNo(QWidget* parent, const QString& text);
