// The ratio row: the stated bounds of w_a / w_b for two children a, b of criterion G.
#pragma once

#include "exchange/tddeobjectlist.h"

#include <string>

class IConstraintHost;
class TDDEReal;

// Objects in row order: "W"+G+a+b, "W1"+G+a+b, "W2"+G+a+b (display names of G, a, b),
// "V1"+G+a+b (lower bound of w_a / w_b: 1 / Statement[a][b], or 10000 when that entry is below
// 0.0001), "V2"+G+a+b (upper bound: Statement[b][a]). Row name G+a+b. A new V1 from outside
// states w_b <= (1 / V1) * w_a; V2 from outside changes only its text.
class TWeightConstraint : public TDDEObjectList {
public:
    // a, b: the children's 1-based positions under G when the row is made. The row finds the
    // children by their keys whenever it is used, so it stays right when positions shift.
    // Runs Refresh.
    TWeightConstraint(IConstraintHost& host, const std::string& criterionKey,
                      const std::string& keyA, int a, const std::string& keyB, int b);

    void Refresh() override;

    const std::string& CriterionKey() const { return m_criterion; }
    const std::string& KeyA() const { return m_keyA; }
    const std::string& KeyB() const { return m_keyB; }
    // Current 1-based positions of a and b under G (0 if no longer a child).
    int PositionA() const;
    int PositionB() const;

    TDDEReal* V1() const;
    TDDEReal* V2() const;

private:
    void LowerChanged();

    IConstraintHost& m_host;
    std::string m_criterion;
    std::string m_keyA;
    std::string m_keyB;
};
