// The rating row: alternative A's rating interval under bottom criterion G.
#pragma once

#include "exchange/tddeobjectlist.h"

#include <string>

class IConstraintHost;
class TDDEReal;

// Objects in row order: "G"+G+A (G's display name), "A"+G+A (A's display name),
// "V1"+G+A and "V2"+G+A (lower and upper end of the rating). Row name G+A. A new text of
// V1 or V2 from outside is stored through SetValueBound; see the .cpp for what is refused.
class TValueConstraint : public TDDEObjectList {
public:
    // k: the alternative's 1-based number when the row is made. The row finds the
    // alternative by its key whenever it is used, so it stays right when numbers shift.
    TValueConstraint(IConstraintHost& host, const std::string& criterionKey,
                     const std::string& alternativeKey, int k);

    // Re-reads the names and both ends of the rating from the model.
    void Refresh() override;

    const std::string& CriterionKey() const { return m_criterion; }
    const std::string& AlternativeKey() const { return m_alternative; }
    // The alternative's current 1-based number (0 if it is no longer in the model).
    int AlternativeNumber() const;

    TDDEObject* GItem() const { return Items[0].get(); }
    TDDEObject* AItem() const { return Items[1].get(); }
    TDDEReal* V1() const;
    TDDEReal* V2() const;

private:
    void EndChanged(bool isLower);

    IConstraintHost& m_host;
    std::string m_criterion;
    std::string m_alternative;
};
