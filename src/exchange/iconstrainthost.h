// What a statement row needs from the window that owns it (the model window).
#pragma once

#include <string>

class AhpHierarchy;
class DdeServerTopic;

// Implemented by the model window. The rows reach the model only through its name-based
// operations and the window only through this interface, so they work before (and without)
// any window.
class IConstraintHost {
public:
    virtual ~IConstraintHost() = default;

    // The model the rows read and change.
    virtual AhpHierarchy& ConstraintModel() = 0;
    // The topic the rows publish their items under (the window's caption); null: unpublished.
    virtual DdeServerTopic* ConstraintTopic() = 0;
    // The display name of a node by its key ("G3", "A1").
    virtual std::string DisplayName(const std::string& key) const = 0;
    // A row has changed a statement or rating of criterion criterionKey and the model has
    // recalculated: refresh the global weight window (UpdateBars) and set every alternative
    // node row's Lower and Upper from GetWeightBound(top goal, number, ...). The row has
    // already refreshed itself and touches nothing after this call, so the window may even
    // rebuild its tables here (removing the row is then safe).
    virtual void StatementsChanged(const std::string& criterionKey) = 0;
    // Shows a message in a box with an OK button. The text may come from another program:
    // show it as plain text, and open no second box while one is open.
    virtual void ShowMessage(const std::string& text) = 0;
};
