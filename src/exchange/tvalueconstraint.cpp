#include "exchange/tvalueconstraint.h"

#include "exchange/iconstrainthost.h"
#include "exchange/tddereal.h"
#include "model/ahphierarchy.h"

// What a new text of V1 or V2 from outside does:
//  - a finite number is stored as that end of the rating (the model clamps it to [0, 1] and
//    moves the other end along if they cross);
//  - a text that is no number at all reports "...is not a floating point number" and stores
//    0, as the user asked for by typing it;
//  - NaN and infinities report the same message and change nothing.
// Afterwards the row re-reads both ends, so it shows what the model holds, and the window
// refreshes what depends on the rating.
TValueConstraint::TValueConstraint(IConstraintHost& host, const std::string& criterionKey,
                                   const std::string& alternativeKey, int /*k*/)
    : TDDEObjectList(criterionKey + alternativeKey), m_host(host), m_criterion(criterionKey),
      m_alternative(alternativeKey) {
    DdeServerTopic* topic = host.ConstraintTopic();
    const std::string suffix = criterionKey + alternativeKey;
    Add(std::make_unique<TDDEObject>(topic, "G" + suffix));
    Add(std::make_unique<TDDEObject>(topic, "A" + suffix));
    TDDEReal* v1 = Add(std::make_unique<TDDEReal>(topic, "V1" + suffix));
    TDDEReal* v2 = Add(std::make_unique<TDDEReal>(topic, "V2" + suffix));
    for (TDDEReal* v : {v1, v2})
        v->OnConversionError = [&host](const std::string& m) { host.ShowMessage(m); };
    Refresh();
    v1->OnChange = [this](TDDEObject*) { EndChanged(true); };
    v2->OnChange = [this](TDDEObject*) { EndChanged(false); };
}

TDDEReal* TValueConstraint::V1() const {
    return static_cast<TDDEReal*>(Items[2].get());
}
TDDEReal* TValueConstraint::V2() const {
    return static_cast<TDDEReal*>(Items[3].get());
}

int TValueConstraint::AlternativeNumber() const {
    const AhpHierarchy& model = m_host.ConstraintModel();
    if (const AhpObject* a = model.FindAlternative(m_alternative))
        return model.Alternatives.IndexOf(a);
    return 0;
}

void TValueConstraint::Refresh() {
    const AhpHierarchy& model = m_host.ConstraintModel();
    const std::string g = m_host.DisplayName(m_criterion);
    const std::string a = m_host.DisplayName(m_alternative);
    if (GItem()->GetText() != g)
        GItem()->SetText(g);
    if (AItem()->GetText() != a)
        AItem()->SetText(a);
    const int k = AlternativeNumber();
    if (k == 0)
        return;
    const std::string lower = FormatDdeNumber(model.GetValueBound(m_criterion, k, true));
    const std::string upper = FormatDdeNumber(model.GetValueBound(m_criterion, k, false));
    if (V1()->GetText() != lower)
        V1()->SetText(lower);
    if (V2()->GetText() != upper)
        V2()->SetText(upper);
}

void TValueConstraint::EndChanged(bool isLower) {
    TDDEReal* v = isLower ? V1() : V2();
    const int k = AlternativeNumber();
    const DdeNumber n = v->ReadValue();
    if (n.kind != DdeNumberKind::Finite)
        v->ReportConversionError();
    const bool store = k != 0 && n.kind != DdeNumberKind::NotFinite;
    if (store)
        m_host.ConstraintModel().SetValueBound(m_criterion, k, isLower, n.value);
    Refresh();
    // Last: the window's refresh may rebuild its tables, this row included.
    if (store)
        m_host.StatementsChanged(m_criterion);
}
