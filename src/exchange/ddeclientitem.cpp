/*
 * Keeps one hot link in step with a conversation and a remote item name. Either setter drops the
 * old link before relink() makes a new one, so the two never overlap. Each delivered text lands in
 * m_text, then the change handler runs.
 */
#include "exchange/ddeclientitem.h"

#include "exchange/ddeconversation.h"

DdeClientItem::DdeClientItem() = default;

DdeClientItem::~DdeClientItem() {
    *m_alive = false;
    m_link.reset();
}

void DdeClientItem::setConversation(std::shared_ptr<DdeConversation> conversation) {
    if (conversation == m_conversation)
        return;
    m_link.reset();
    m_conversation = std::move(conversation);
    relink();
}

void DdeClientItem::setRemoteItem(const std::string& item) {
    m_link.reset();
    m_remoteItem = item;
    relink();
}

bool DdeClientItem::poke(const std::string& text) {
    if (!m_conversation || m_remoteItem.empty())
        return false;
    m_conversation->poke(m_remoteItem, text);
    return true;
}

void DdeClientItem::relink() {
    if (!m_conversation || m_remoteItem.empty())
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_link = m_conversation->advise(m_remoteItem, [this, alive](const std::string& text) {
        auto token = alive.lock();
        if (!token || !*token)
            return;
        m_text = text;
        // Called through a copy, since the handler may replace m_onChange while it runs.
        auto handler = m_onChange;
        if (handler)
            handler();
    });
}
