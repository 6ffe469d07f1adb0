// The exchange bus of one program instance: the topics it serves, the validated dispatch of
// incoming requests, and the opening of conversations to other programs.
#pragma once

#include "exchange/ddestatus.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DdeConversation;
class DdeServerItem;
class DdeServerTopic;

// Result of a request: the text when status is Ok.
struct DdeReply {
    DdeStatus status = DdeStatus::Ok;
    std::string text;
};

// Implemented over the D-Bus session bus (DdeDBusBus) and in-process for tests
// (DdeLocalBus). Everything runs on one thread; no call blocks on this program itself.
class DdeBus {
public:
    // service: the program's service name (DdeLimits::IsValidService), e.g. "kelvra".
    explicit DdeBus(std::string service);
    virtual ~DdeBus();
    DdeBus(const DdeBus&) = delete;
    DdeBus& operator=(const DdeBus&) = delete;

    // The service every instance of the program shares ("kelvra"): it reaches the oldest
    // running instance.
    const std::string& serviceName() const { return m_service; }
    // The service that names exactly this instance ("kelvra.i4711"); link records carry it.
    virtual std::string instanceService() const = 0;

    // Finds the server of (service, topic). Null, with status NoSuchService, NoSuchTopic,
    // InvalidName or NoAnswer, when none answers. A conversation to this instance itself is
    // served directly, without a round trip over the bus.
    virtual std::shared_ptr<DdeConversation> openConversation(const std::string& service,
                                                              const std::string& topic,
                                                              DdeStatus* status = nullptr) = 0;

    DdeServerTopic* findTopic(std::string_view name) const;
    std::vector<std::string> topicNames() const;

    // The server side. Every argument may come from a hostile program: names and texts are
    // checked against DdeLimits, unknown topics and items are refused, and while one
    // incoming call is being handled (a handler may open a dialog and spin the event loop)
    // further ones are refused with Busy instead of being nested.
    DdeReply dispatchRequest(std::string_view topic, std::string_view item);
    DdeStatus dispatchPoke(std::string_view topic, std::string_view item, std::string_view text);
    DdeStatus dispatchExecute(std::string_view topic, std::string_view command);
    DdeReply dispatchItems(std::string_view topic); // item names separated by single spaces
    DdeStatus dispatchPing(std::string_view topic);

    // Hot links held inside this process on this bus's items (conversations to ourselves and
    // the in-process transport). Returns an id for removeLocalAdvise.
    int addLocalAdvise(std::string topic, std::string item,
                       std::function<void(const std::string&)> onChange);
    void removeLocalAdvise(int id);

    // Marks the handling of one incoming poke, execute or hot-link delivery, process-wide (a
    // handler that opens a dialog spins the one event loop for every bus).
    class IncomingScope {
    public:
        IncomingScope();
        ~IncomingScope();
        IncomingScope(const IncomingScope&) = delete;
        IncomingScope& operator=(const IncomingScope&) = delete;
    };
    static int incomingDepth();
    // Runs work now when nothing incoming is being handled, else when the outermost
    // handling ends.
    static void runWhenIdle(std::function<void()> work);

    // True while the bus object exists; conversations and topics hold it to outlive it safely.
    std::shared_ptr<const bool> aliveToken() const { return m_alive; }

protected:
    // A served item changed: the transport tells the hot links of other programs.
    virtual void publishChange(const std::string& topic, const std::string& item,
                               const std::string& text) = 0;

private:
    friend class DdeServerTopic;
    void attachTopic(DdeServerTopic* topic);
    void detachTopic(DdeServerTopic* topic);
    void itemChanged(const DdeServerTopic& topic, const DdeServerItem& item);

    struct LocalAdvise {
        std::string topic;
        std::string item;
        std::function<void(const std::string&)> onChange;
    };

    std::string m_service;
    std::vector<DdeServerTopic*> m_topics; // in creation order
    std::map<int, LocalAdvise> m_localAdvises;
    int m_nextAdviseId = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
