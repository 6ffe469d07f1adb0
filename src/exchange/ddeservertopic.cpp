/*
 * Keeps plain pointers to items that others own, passes pokes and commands inward and reports
 * changed texts to the bus. A poke that alters a text runs through the item, back into
 * itemChanged() and on to the bus before the item's poke handler is called.
 */
#include "exchange/ddeservertopic.h"

#include "exchange/ddebus.h"
#include "exchange/ddeserveritem.h"

#include <algorithm>

DdeServerTopic::DdeServerTopic(DdeBus& bus, std::string name)
    : m_bus(&bus), m_name(std::move(name)) {
    m_bus->attachTopic(this);
}

DdeServerTopic::~DdeServerTopic() {
    // Items may outlive the topic; with the pointer cleared they no longer call back into it.
    for (DdeServerItem* item : m_items)
        item->m_topic = nullptr;
    if (m_bus)
        m_bus->detachTopic(this);
}

std::unique_ptr<DdeServerItem> DdeServerTopic::createItem(std::string name) {
    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not.
    std::unique_ptr<DdeServerItem> item(new DdeServerItem(this, std::move(name)));
    m_items.push_back(item.get());
    return item;
}

DdeServerItem* DdeServerTopic::findItem(std::string_view name) const {
    for (DdeServerItem* item : m_items)
        if (item->name() == name)
            return item;
    return nullptr;
}

std::vector<std::string> DdeServerTopic::itemNames() const {
    std::vector<std::string> names;
    names.reserve(m_items.size());
    for (const DdeServerItem* item : m_items)
        names.push_back(item->name());
    return names;
}

DdeStatus DdeServerTopic::poke(std::string_view item, const std::string& text) {
    DdeServerItem* target = findItem(item);
    if (!target)
        return DdeStatus::NoSuchItem;
    if (!target->pokeable())
        return DdeStatus::Refused;
    target->acceptPoke(text);
    return DdeStatus::Ok;
}

DdeStatus DdeServerTopic::execute(const std::string& command) {
    // A copy, so the function stays alive if the command replaces the handler while it runs.
    auto handler = m_executeHandler;
    if (!handler)
        return DdeStatus::Refused;
    return handler(command) ? DdeStatus::Ok : DdeStatus::Refused;
}

void DdeServerTopic::itemChanged(const DdeServerItem& item) {
    if (m_bus)
        m_bus->itemChanged(*this, item);
}

void DdeServerTopic::detachItem(DdeServerItem* item) {
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}
