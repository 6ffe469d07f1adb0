// Editing modes held by the main window and set by the two tool windows.
#pragma once

#include <QtGlobal>

// The values are stored as one byte (TMainForm::ToolMode) and compared as numbers, so the
// order is part of the interface: tmAlternative = 0 ... tmRename = 7.
enum TToolMode : quint8 {
    tmAlternative = 0,
    tmCriterion = 1,
    tmConnect = 2,
    tmWeighting = 3,
    tmRemove = 4,
    tmDisconnect = 5,
    tmNone = 6,
    tmRename = 7,
};
