#pragma once
// Helpers shared by the widget tests that need the whole program around a window.

class TMainForm;

// One main window for all cases of a test program, shown at 1200 x 800, never destroyed.
TMainForm* sharedMainForm();
// Deletes what deleteLater() queued and handles the pending events.
void processDeferredDeletes();
