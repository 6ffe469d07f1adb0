/*
 * Gives widget tests one lazily created main window and a way to flush deferred deletions.
 */
#include "gui_support.h"

#include "app/tmainform.h"

#include <QCoreApplication>
#include <QEvent>

TMainForm* sharedMainForm() {
    static TMainForm* main = nullptr;
    if (!main) {
        main = new TMainForm();
        main->resize(1200, 800);
        main->show();
    }
    return main;
}

void processDeferredDeletes() {
    // Sent explicitly, because processEvents() alone does not carry out deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
