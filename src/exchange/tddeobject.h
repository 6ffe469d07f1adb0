// A linkable value: published as a server item, linkable as a client item of a conversation.
#pragma once

#include "exchange/ddeclientitem.h"
#include "exchange/ddeserveritem.h"
#include "exchange/tnotifyeventlist.h"

#include <functional>
#include <memory>
#include <string>

class DdeConversation;
class DdeServerTopic;

// The value is the server item's text. Local changes (SetText) notify LocalListeners and,
// with PokeOnChange, are sent to the linked remote item; changes from outside (a poke into
// the server item, or, with LinkActive, a new text of the linked remote item) run OnChange
// and notify ExternalListeners.
class TDDEObject {
public:
    // Publishes the item `name` under topic (none: the value is published nowhere).
    TDDEObject(DdeServerTopic* topic, const std::string& name);
    virtual ~TDDEObject();
    TDDEObject(const TDDEObject&) = delete;
    TDDEObject& operator=(const TDDEObject&) = delete;

    void SetConversation(std::shared_ptr<DdeConversation> conv);
    // Names the linked remote item ("" for none); with PokeOnChange sends the value at once.
    void SetRemoteItem(const std::string& item);
    void SetActive(bool flag);
    // SetActive(false), then SetRemoteItem("").
    void CloseLink();

    std::string GetText() const { return ServerItem->text(); }
    std::string GetName() const { return ServerItem->name(); }
    // A local change: server text = s, then LocalChanged.
    void SetText(const std::string& s);
    void LocalChanged();
    void ExternalChanged();
    // The linked remote item delivered a text (ClientItem.text()): while LinkActive and when it
    // differs from the value, it becomes the value and counts as an external change.
    virtual void ClientChanged();
    // Sends the value to the linked remote item; a refusal has no effect.
    void Poke();

    TNotifyEventObject* AddExternalListener(std::weak_ptr<const void> owner,
                                            std::function<void(TDDEObject*)> event);
    TNotifyEventObject* AddLocalListener(std::weak_ptr<const void> owner,
                                         std::function<void(TDDEObject*)> event);

    DdeClientItem ClientItem;
    std::shared_ptr<DdeConversation> Conversation;
    std::unique_ptr<DdeServerItem> ServerItem;
    TNotifyEventList ExternalListeners;
    TNotifyEventList LocalListeners;
    std::function<void(TDDEObject* sender)> OnChange;
    bool PokeOnChange = false;
    bool LinkActive = false;

protected:
    // Sets the value's text as an external change would (ClientChanged of derived kinds).
    void TakeOverClientText(const std::string& text);

private:
    // False once destroyed: OnChange may remove the row that owns this object.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
