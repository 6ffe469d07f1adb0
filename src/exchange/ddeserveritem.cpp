#include "exchange/ddeserveritem.h"

#include "exchange/ddeservertopic.h"

DdeServerItem::DdeServerItem(DdeServerTopic* topic, std::string name)
    : m_topic(topic), m_name(std::move(name)) {}

DdeServerItem::~DdeServerItem() {
    if (m_topic)
        m_topic->detachItem(this);
}

void DdeServerItem::setText(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    if (m_topic)
        m_topic->itemChanged(*this);
}

void DdeServerItem::acceptPoke(const std::string& text) {
    setText(text);
    // The handler may destroy this item (a row removed by what the change causes): copy it.
    auto handler = m_pokeHandler;
    if (handler)
        handler();
}
