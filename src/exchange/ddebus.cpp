/*
 * Routes incoming requests, pokes, executes, item lists and pings to the attached topic of the
 * given name, and sends item changes out to local links and to publishChange. Dispatchers check
 * names and text before any lookup and report failures as a status. Pokes and executes run inside
 * an IncomingScope, whose depth counter is shared by all buses, so a second one arriving meanwhile
 * gets Busy. Work handed to runWhenIdle during a scope waits until the outermost scope ends.
 */
#include "exchange/ddebus.h"

#include "exchange/ddelimits.h"
#include "exchange/ddeserveritem.h"
#include "exchange/ddeservertopic.h"

#include <algorithm>

namespace {

int& IncomingDepthCounter() {
    static int depth = 0;
    return depth;
}

std::vector<std::function<void()>>& WhenIdle() {
    static std::vector<std::function<void()>> work;
    return work;
}

} // namespace

DdeBus::IncomingScope::IncomingScope() {
    ++IncomingDepthCounter();
}

DdeBus::IncomingScope::~IncomingScope() {
    // A nested scope leaves the queue alone; with depth going 2 to 1 the outer call is still
    // running.
    if (--IncomingDepthCounter() > 0)
        return;
    // Each piece may start a new scope (and queue again): take the list first.
    while (!WhenIdle().empty() && IncomingDepthCounter() == 0) {
        std::vector<std::function<void()>> work;
        work.swap(WhenIdle());
        for (auto& w : work)
            w();
    }
}

int DdeBus::incomingDepth() {
    return IncomingDepthCounter();
}

// Runs the work at once at depth 0, so callers must be ready for it to finish before this returns.
void DdeBus::runWhenIdle(std::function<void()> work) {
    if (IncomingDepthCounter() == 0)
        work();
    else
        WhenIdle().push_back(std::move(work));
}

DdeBus::DdeBus(std::string service) : m_service(std::move(service)) {}

// The flag tells an itemChanged still on the stack that its bus is gone. Clearing the back
// pointers keeps topics that outlive the bus from reaching it.
DdeBus::~DdeBus() {
    *m_alive = false;
    for (DdeServerTopic* topic : m_topics)
        topic->m_bus = nullptr;
}

// The first match in attach order wins, so a later namesake answers only once the earlier one is
// detached.
DdeServerTopic* DdeBus::findTopic(std::string_view name) const {
    for (DdeServerTopic* topic : m_topics)
        if (topic->name() == name)
            return topic;
    return nullptr;
}

std::vector<std::string> DdeBus::topicNames() const {
    std::vector<std::string> names;
    for (const DdeServerTopic* topic : m_topics)
        if (std::find(names.begin(), names.end(), topic->name()) == names.end())
            names.push_back(topic->name());
    return names;
}

DdeReply DdeBus::dispatchRequest(std::string_view topic, std::string_view item) {
    if (!DdeLimits::IsValidName(topic) || !DdeLimits::IsValidName(item))
        return {DdeStatus::InvalidName, {}};
    const DdeServerTopic* t = findTopic(topic);
    if (!t)
        return {DdeStatus::NoSuchTopic, {}};
    const DdeServerItem* i = t->findItem(item);
    if (!i)
        return {DdeStatus::NoSuchItem, {}};
    // There is no depth check here, so items can still be read while a poke or execute is running.
    return {DdeStatus::Ok, i->text()};
}

DdeStatus DdeBus::dispatchPoke(std::string_view topic, std::string_view item,
                               std::string_view text) {
    if (!DdeLimits::IsValidName(topic) || !DdeLimits::IsValidName(item))
        return DdeStatus::InvalidName;
    if (!DdeLimits::IsValidText(text))
        return DdeStatus::InvalidText;
    DdeServerTopic* t = findTopic(topic);
    if (!t)
        return DdeStatus::NoSuchTopic;
    // Tested after the lookup, so an unknown topic is reported as such even during another call.
    if (incomingDepth() > 0)
        return DdeStatus::Busy;
    // The scope ends after the return value is formed: deferred work runs once the handler is done
    // and cannot change the status.
    IncomingScope scope;
    return t->poke(item, std::string(text));
}

DdeStatus DdeBus::dispatchExecute(std::string_view topic, std::string_view command) {
    if (!DdeLimits::IsValidName(topic))
        return DdeStatus::InvalidName;
    if (!DdeLimits::IsValidText(command))
        return DdeStatus::InvalidText;
    DdeServerTopic* t = findTopic(topic);
    if (!t)
        return DdeStatus::NoSuchTopic;
    if (incomingDepth() > 0)
        return DdeStatus::Busy;
    IncomingScope scope;
    return t->execute(std::string(command));
}

DdeReply DdeBus::dispatchItems(std::string_view topic) {
    if (!DdeLimits::IsValidName(topic))
        return {DdeStatus::InvalidName, {}};
    const DdeServerTopic* t = findTopic(topic);
    if (!t)
        return {DdeStatus::NoSuchTopic, {}};
    std::string list;
    for (const std::string& name : t->itemNames()) {
        // The extra 1 is the separating space: a 5-character list plus a 3-character name counts
        // as 9. A name that doesn't fit is skipped rather than ending the loop, since a shorter
        // one may still fit.
        if (!DdeLimits::IsValidName(name) ||
            list.size() + name.size() + 1 > DdeLimits::MaxTextLength)
            continue;
        if (!list.empty())
            list += ' ';
        list += name;
    }
    return {DdeStatus::Ok, list};
}

DdeStatus DdeBus::dispatchPing(std::string_view topic) {
    if (!DdeLimits::IsValidName(topic))
        return DdeStatus::InvalidName;
    return findTopic(topic) ? DdeStatus::Ok : DdeStatus::NoSuchTopic;
}

// The names are not checked against attached topics; they are compared when an item changes, so a
// link may be made before its topic exists.
int DdeBus::addLocalAdvise(std::string topic, std::string item,
                           std::function<void(const std::string&)> onChange) {
    const int id = m_nextAdviseId++;
    m_localAdvises.emplace(id, LocalAdvise{std::move(topic), std::move(item), std::move(onChange)});
    return id;
}

void DdeBus::removeLocalAdvise(int id) {
    m_localAdvises.erase(id);
}

void DdeBus::attachTopic(DdeServerTopic* topic) {
    m_topics.push_back(topic);
}

void DdeBus::detachTopic(DdeServerTopic* topic) {
    m_topics.erase(std::remove(m_topics.begin(), m_topics.end(), topic), m_topics.end());
}

void DdeBus::itemChanged(const DdeServerTopic& topic, const DdeServerItem& item) {
    // Only the topic that answers for the name publishes (an older namesake shadows it).
    if (findTopic(topic.name()) != &topic)
        return;
    // Copied because a delivery may destroy the topic or the item.
    const std::string topicName = topic.name();
    const std::string itemName = item.name();
    const std::string text = item.text();
    // A delivery may add or remove links, or end this bus: walk a snapshot of the ids.
    std::vector<int> ids;
    for (const auto& [id, advise] : m_localAdvises)
        if (advise.topic == topicName && advise.item == itemName)
            ids.push_back(id);
    auto alive = m_alive;
    for (int id : ids) {
        // Must come before m_localAdvises is touched, as the previous delivery may have destroyed
        // the bus.
        if (!*alive)
            return;
        // Looked up afresh, so a link removed by an earlier delivery is not called.
        auto it = m_localAdvises.find(id);
        if (it == m_localAdvises.end())
            continue;
        // The copy keeps the function alive if it removes its own link while running.
        auto onChange = it->second.onChange;
        onChange(text);
    }
    // The limits apply to publishing only; local links have already received the text whatever its
    // length or content.
    if (*alive && DdeLimits::IsValidName(topicName) && DdeLimits::IsValidName(itemName) &&
        DdeLimits::IsValidText(text))
        publishChange(topicName, itemName, text);
}
