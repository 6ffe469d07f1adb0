// One published item of a server topic: a name, a text, and the handler of incoming pokes.
#pragma once

#include <functional>
#include <string>

class DdeServerTopic;

// Created by DdeServerTopic::createItem and owned by whoever publishes the value. The item is
// reachable from other programs while both it and its topic exist; it keeps working as a
// plain text holder when the topic goes first, or when it was made without one.
class DdeServerItem {
public:
    // An item published nowhere (no topic): a plain text holder.
    explicit DdeServerItem(std::string name) : DdeServerItem(nullptr, std::move(name)) {}
    ~DdeServerItem();
    DdeServerItem(const DdeServerItem&) = delete;
    DdeServerItem& operator=(const DdeServerItem&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& text() const { return m_text; }
    DdeServerTopic* topic() const { return m_topic; }

    // Stores the text; when it differs from the old one every hot link on the item gets it.
    void setText(const std::string& text);

    // Runs after an accepted poke has stored its text (the new text is text()). An incoming
    // poke changes this item and nothing else; whatever else follows is the handler's doing.
    void setPokeHandler(std::function<void()> handler) { m_pokeHandler = std::move(handler); }
    // Items that must not be written from outside refuse pokes ("Refused"). Default: pokeable.
    void setPokeable(bool pokeable) { m_pokeable = pokeable; }
    bool pokeable() const { return m_pokeable; }

private:
    friend class DdeServerTopic;
    DdeServerItem(DdeServerTopic* topic, std::string name);
    // Stores a poked text and runs the handler; called by the topic's dispatch only.
    void acceptPoke(const std::string& text);

    DdeServerTopic* m_topic; // null once the topic is destroyed
    std::string m_name;
    std::string m_text;
    std::function<void()> m_pokeHandler;
    bool m_pokeable = true;
};
