// The three linkable items of a node control: its display name and its interval's ends.
#pragma once

#include "exchange/tddeobjectlist.h"

#include <string>

class DdeServerTopic;
class TDDEReal;

// Objects in row order: "Name"+key, "Lower"+key, "Upper"+key; the row's name is empty. A
// new row shows Lower 0 and Upper 1. The items have no change handlers.
class TNodeRow : public TDDEObjectList {
public:
    // isCriterion: a criterion's local weight interval (Lower shown as 0 at or below 0.001);
    // otherwise an alternative's overall value interval (0 at or below 0.00001).
    TNodeRow(DdeServerTopic* topic, const std::string& key, bool isCriterion);

    void SetDisplayName(const std::string& name);
    // Writes both ends (each only when its text changes, so links see real changes only).
    void SetInterval(double lower, double upper);

    TDDEObject* NameItem() const { return Items[0].get(); }
    TDDEReal* LowerItem() const;
    TDDEReal* UpperItem() const;

    static constexpr double CriterionZeroLimit = 0.001;
    static constexpr double AlternativeZeroLimit = 0.00001;

private:
    bool m_isCriterion;
};
