#include "exchange/tweightconstraint.h"

#include "engine/tweightpolytope.h"
#include "exchange/iconstrainthost.h"
#include "exchange/tddereal.h"
#include "model/ahphierarchy.h"

namespace {

// Below this a stated bound r shows as V1 = 10000 instead of 1 / r.
constexpr double SmallestShownBound = 0.0001;

// 1-based position of the child named key among the children of criterion, or 0.
int ChildPosition(const AhpHierarchy& model, const std::string& criterion, const std::string& key) {
    const AhpGoal* g = model.FindGoal(criterion);
    if (!g)
        return 0;
    const AhpObjectArray<AhpObject> children = g->GetChildren();
    for (int k = 1; k <= children.Count(); ++k)
        if (children.Item(k)->Name == key)
            return k;
    return 0;
}

} // namespace

// What a new text of V1 (the lower bound v of w_a / w_b) from outside does:
//  - a finite v > 0 states w_b <= (1 / v) * w_a; a reciprocal at or above NoBound (an
//    infinite one included) is stated as NoBound, i.e. the statement is removed;
//  - zero, negative values, NaN, infinities and text that is no number change nothing; text
//    that is not a finite number also reports "...is not a floating point number".
// Afterwards the row re-reads the statements, so it shows what the model holds.
TWeightConstraint::TWeightConstraint(IConstraintHost& host, const std::string& criterionKey,
                                     const std::string& keyA, int /*a*/, const std::string& keyB,
                                     int /*b*/)
    : TDDEObjectList(criterionKey + keyA + keyB), m_host(host), m_criterion(criterionKey),
      m_keyA(keyA), m_keyB(keyB) {
    DdeServerTopic* topic = host.ConstraintTopic();
    const std::string suffix = criterionKey + keyA + keyB;
    Add(std::make_unique<TDDEObject>(topic, "W" + suffix));
    Add(std::make_unique<TDDEObject>(topic, "W1" + suffix));
    Add(std::make_unique<TDDEObject>(topic, "W2" + suffix));
    TDDEReal* v1 = Add(std::make_unique<TDDEReal>(topic, "V1" + suffix));
    TDDEReal* v2 = Add(std::make_unique<TDDEReal>(topic, "V2" + suffix));
    for (TDDEReal* v : {v1, v2})
        v->OnConversionError = [&host](const std::string& m) { host.ShowMessage(m); };
    Refresh();
    v1->OnChange = [this](TDDEObject*) { LowerChanged(); };
}

TDDEReal* TWeightConstraint::V1() const {
    return static_cast<TDDEReal*>(Items[3].get());
}
TDDEReal* TWeightConstraint::V2() const {
    return static_cast<TDDEReal*>(Items[4].get());
}

int TWeightConstraint::PositionA() const {
    return ChildPosition(m_host.ConstraintModel(), m_criterion, m_keyA);
}
int TWeightConstraint::PositionB() const {
    return ChildPosition(m_host.ConstraintModel(), m_criterion, m_keyB);
}

void TWeightConstraint::Refresh() {
    const std::string names[3] = {m_host.DisplayName(m_criterion), m_host.DisplayName(m_keyA),
                                  m_host.DisplayName(m_keyB)};
    for (int i = 0; i < 3; ++i)
        if (Items[static_cast<std::size_t>(i)]->GetText() != names[i])
            Items[static_cast<std::size_t>(i)]->SetText(names[i]);
    const int a = PositionA();
    const int b = PositionB();
    if (a == 0 || b == 0)
        return;
    const AhpHierarchy& model = m_host.ConstraintModel();
    const double r = model.GetBound(m_criterion, b, a); // w_b <= r * w_a
    const std::string lower = FormatDdeNumber(r >= SmallestShownBound ? 1.0 / r : NoBound);
    const std::string upper = FormatDdeNumber(model.GetBound(m_criterion, a, b)); // w_a <= . * w_b
    if (V1()->GetText() != lower)
        V1()->SetText(lower);
    if (V2()->GetText() != upper)
        V2()->SetText(upper);
}

void TWeightConstraint::LowerChanged() {
    const DdeNumber n = V1()->ReadValue();
    if (n.kind != DdeNumberKind::Finite)
        V1()->ReportConversionError();
    const int a = PositionA();
    const int b = PositionB();
    const bool store = n.kind == DdeNumberKind::Finite && n.value > 0.0 && a != 0 && b != 0;
    if (store) {
        const double bound = 1.0 / n.value; // +inf for the smallest subnormals
        m_host.ConstraintModel().SetBound(m_criterion, b, bound < NoBound ? bound : NoBound, a);
    }
    Refresh();
    // Last: the window's refresh may rebuild its tables, this row included.
    if (store)
        m_host.StatementsChanged(m_criterion);
}
