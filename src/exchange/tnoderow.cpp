/*
 * Builds a node's name, lower and upper items and updates them. Both setters compare texts before
 * writing, because SetText notifies listeners and may poke even when the text is the same.
 */
#include "exchange/tnoderow.h"

#include "exchange/ddenumbertext.h"
#include "exchange/tddereal.h"

TNodeRow::TNodeRow(DdeServerTopic* topic, const std::string& key, bool isCriterion)
    : m_isCriterion(isCriterion) {
    Add(std::make_unique<TDDEObject>(topic, "Name" + key));
    Add(std::make_unique<TDDEReal>(topic, "Lower" + key))->SetValue(0.0);
    Add(std::make_unique<TDDEReal>(topic, "Upper" + key))->SetValue(1.0);
}

// The cast relies on the constructor adding a TDDEReal at places 1 and 2, so its order of Add
// calls must stay.
TDDEReal* TNodeRow::LowerItem() const {
    return static_cast<TDDEReal*>(Items[1].get());
}
TDDEReal* TNodeRow::UpperItem() const {
    return static_cast<TDDEReal*>(Items[2].get());
}

void TNodeRow::SetDisplayName(const std::string& name) {
    if (NameItem()->GetText() != name)
        NameItem()->SetText(name);
}

void TNodeRow::SetInterval(double lower, double upper) {
    // A lower end of 0.0005 becomes 0 for a criterion but is kept for an alternative.
    const double zeroLimit = m_isCriterion ? CriterionZeroLimit : AlternativeZeroLimit;
    const std::string lowerText = FormatDdeNumber(lower <= zeroLimit ? 0.0 : lower);
    const std::string upperText = FormatDdeNumber(upper);
    if (LowerItem()->GetText() != lowerText)
        LowerItem()->SetText(lowerText);
    if (UpperItem()->GetText() != upperText)
        UpperItem()->SetText(upperText);
}
