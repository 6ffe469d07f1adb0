// A topic served by this program: a named set of items plus an execute handler.
#pragma once

#include "exchange/ddestatus.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DdeBus;
class DdeServerItem;

// A topic registers with its bus for its whole life; other programs reach it by
// (service, topic name). Two topics of one bus with the same name: the older one answers.
class DdeServerTopic {
public:
    DdeServerTopic(DdeBus& bus, std::string name);
    ~DdeServerTopic();
    DdeServerTopic(const DdeServerTopic&) = delete;
    DdeServerTopic& operator=(const DdeServerTopic&) = delete;

    const std::string& name() const { return m_name; }
    // A window caption changes with Save As; links made under the old name break.
    void setName(std::string name) { m_name = std::move(name); }
    DdeBus* bus() const { return m_bus; }

    // A new item of this topic, owned by the caller. Item names should be unique within the
    // topic; with duplicates the older item answers.
    std::unique_ptr<DdeServerItem> createItem(std::string name);
    DdeServerItem* findItem(std::string_view name) const;
    std::vector<std::string> itemNames() const;

    // Runs an execute command from outside; returns false to refuse it. The command has
    // passed the size and UTF-8 checks but is otherwise untrusted.
    void setExecuteHandler(std::function<bool(const std::string& command)> handler) {
        m_executeHandler = std::move(handler);
    }

    // Entry points of the server dispatch (DdeBus); the arguments are already validated.
    DdeStatus poke(std::string_view item, const std::string& text);
    DdeStatus execute(const std::string& command);

private:
    friend class DdeServerItem;
    friend class DdeBus;
    void itemChanged(const DdeServerItem& item);
    void detachItem(DdeServerItem* item);

    DdeBus* m_bus; // null once the bus is destroyed
    std::string m_name;
    std::vector<DdeServerItem*> m_items; // in creation order
    std::function<bool(const std::string&)> m_executeHandler;
};
