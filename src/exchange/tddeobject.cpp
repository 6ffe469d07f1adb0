/*
 * Moves a value between its server item, the linked client item and the listeners. A local change
 * goes from SetText through LocalChanged to the local listeners and then, with PokeOnChange, to
 * the remote item. A change from outside comes in by the poke handler or by ClientChanged and ends
 * in ExternalChanged, which runs OnChange before the external listeners.
 */
#include "exchange/tddeobject.h"

#include "exchange/ddeconversation.h"
#include "exchange/ddeservertopic.h"

TDDEObject::TDDEObject(DdeServerTopic* topic, const std::string& name)
    : ServerItem(topic ? topic->createItem(name) : std::make_unique<DdeServerItem>(name)) {
    ServerItem->setPokeHandler([this] { ExternalChanged(); });
}

// Clearing the flag tells an ExternalChanged still running further up the stack that its object is
// gone.
TDDEObject::~TDDEObject() {
    *m_alive = false;
    // The hot link goes before the listeners and handlers it could reach.
    ClientItem.setChangeHandler({});
    ClientItem.setRemoteItem("");
    ServerItem->setPokeHandler({});
}

void TDDEObject::SetConversation(std::shared_ptr<DdeConversation> conv) {
    Conversation = conv;
    ClientItem.setConversation(std::move(conv));
}

void TDDEObject::SetRemoteItem(const std::string& item) {
    ClientItem.setRemoteItem(item);
    if (PokeOnChange)
        Poke();
}

void TDDEObject::SetActive(bool flag) {
    LinkActive = flag;
    if (flag)
        ClientItem.setChangeHandler([this] { ClientChanged(); });
    else
        ClientItem.setChangeHandler({});
}

void TDDEObject::CloseLink() {
    SetActive(false);
    SetRemoteItem("");
}

void TDDEObject::SetText(const std::string& s) {
    ServerItem->setText(s);
    LocalChanged();
}

void TDDEObject::LocalChanged() {
    LocalListeners.Notify(this);
    if (PokeOnChange)
        Poke();
}

void TDDEObject::ExternalChanged() {
    // OnChange may destroy this object, so the flag and the function are copied to locals that
    // outlive it.
    auto alive = m_alive;
    auto onChange = OnChange;
    if (onChange)
        onChange(this);
    if (*alive)
        ExternalListeners.Notify(this);
}

void TDDEObject::ClientChanged() {
    TakeOverClientText(ClientItem.text());
}

void TDDEObject::TakeOverClientText(const std::string& text) {
    if (!LinkActive || text == ServerItem->text())
        return;
    // Written straight to the server item and not through SetText, which would notify the local
    // listeners and could poke the text back to its source.
    ServerItem->setText(text);
    ExternalChanged();
}

void TDDEObject::Poke() {
    ClientItem.poke(ServerItem->text());
}

TNotifyEventObject* TDDEObject::AddExternalListener(std::weak_ptr<const void> owner,
                                                    std::function<void(TDDEObject*)> event) {
    return ExternalListeners.Add(std::move(owner), std::move(event));
}

TNotifyEventObject* TDDEObject::AddLocalListener(std::weak_ptr<const void> owner,
                                                 std::function<void(TDDEObject*)> event) {
    return LocalListeners.Add(std::move(owner), std::move(event));
}
