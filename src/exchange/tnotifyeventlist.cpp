/*
 * Keeps listeners in the order they were added and calls them in turn; entries whose owner is gone
 * stay in the list until Notify reaches them.
 */
#include "exchange/tnotifyeventlist.h"

TNotifyEventList::~TNotifyEventList() {
    *m_alive = false;
}

TNotifyEventObject* TNotifyEventList::Add(std::weak_ptr<const void> owner,
                                          std::unique_ptr<TNotifyEventObject> event) {
    if (!event)
        return nullptr;
    event->SetOwner(std::move(owner));
    m_items.push_back(std::move(event));
    return m_items.back().get();
}

TNotifyEventObject* TNotifyEventList::Add(std::weak_ptr<const void> owner,
                                          std::function<void(TDDEObject*)> event) {
    return Add(std::move(owner), std::make_unique<TNotifyEventObject>(std::move(event)));
}

void TNotifyEventList::Notify(TDDEObject* sender) {
    auto alive = m_alive;
    std::size_t i = 0;
    while (i < m_items.size()) {
        if (!m_items[i]->HasOwner()) {
            // The next entry moves into place i, so i must not advance here or that entry would be
            // skipped.
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The event may add entries (the vector moves) or destroy this list.
        auto event = m_items[i]->Event;
        if (event)
            event(sender);
        // The local alive shares the flag with the destructor; once it is false, m_items must not
        // be touched again.
        if (!*alive)
            return;
        ++i;
    }
}
