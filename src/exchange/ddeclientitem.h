// The client side of one linked value: a remote item of a conversation and its hot link.
#pragma once

#include <functional>
#include <memory>
#include <string>

class DdeAdviseLink;
class DdeConversation;

// The hot link stands while both a conversation and a non-empty remote item name are set;
// each delivered text is stored and reported through the change handler.
class DdeClientItem {
public:
    DdeClientItem();
    ~DdeClientItem();
    DdeClientItem(const DdeClientItem&) = delete;
    DdeClientItem& operator=(const DdeClientItem&) = delete;

    void setConversation(std::shared_ptr<DdeConversation> conversation);
    const std::shared_ptr<DdeConversation>& conversation() const { return m_conversation; }
    // Names the remote item and (re)makes the hot link; "" ends it.
    void setRemoteItem(const std::string& item);
    const std::string& remoteItem() const { return m_remoteItem; }
    bool linked() const { return m_link != nullptr; }

    // The last text received from the remote item.
    const std::string& text() const { return m_text; }
    // Runs after each delivered text has been stored.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    // Sends text to the remote item; refusals have no effect. False when there is no
    // conversation or no remote item to send to.
    bool poke(const std::string& text);

private:
    void relink();

    std::shared_ptr<DdeConversation> m_conversation;
    std::string m_remoteItem;
    std::string m_text;
    std::function<void()> m_onChange;
    std::unique_ptr<DdeAdviseLink> m_link;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
