// Renders every visible window of the running program to PNG files (no display needed).
#pragma once

#include <QString>
#include <QStringList>

class TMainForm;

class TScreenshot {
public:
    // Writes DIR/workbench.png (the desktop as a user would see it: the main window with
    // every visible floating window composed at its screen position) and one PNG per
    // visible top-level window, named after its class and caption. Returns the files
    // written.
    static QStringList SaveAll(TMainForm& main, const QString& dir);
};
