// A client conversation with a (service, topic) of some program, and its hot links.
#pragma once

#include "exchange/ddestatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A hot link on one remote item; the link ends when this object is destroyed.
class DdeAdviseLink {
public:
    virtual ~DdeAdviseLink() = default;
};

// Opened by DdeBus::openConversation. All calls are made from the thread of the bus. A
// conversation is bound to the exact program instance that answered when it was opened;
// when that instance ends, calls fail with NoAnswer and isOpen() turns false.
class DdeConversation {
public:
    DdeConversation(std::string service, std::string topic)
        : m_service(std::move(service)), m_topic(std::move(topic)) {}
    virtual ~DdeConversation() = default;
    DdeConversation(const DdeConversation&) = delete;
    DdeConversation& operator=(const DdeConversation&) = delete;

    const std::string& service() const { return m_service; }
    const std::string& topic() const { return m_topic; }

    virtual bool isOpen() const = 0;
    // The item's current text. Waits for the answer (at most DdeLimits::CallTimeoutMs).
    virtual std::optional<std::string> request(const std::string& item,
                                               DdeStatus* status = nullptr) = 0;
    // Sends a new text for the item without waiting; done (optional) gets the outcome later,
    // or at once when the server lives in this process.
    virtual void poke(const std::string& item, const std::string& text,
                      std::function<void(DdeStatus)> done = {}) = 0;
    // Runs a command on the server's topic and waits for it to complete.
    virtual DdeStatus execute(const std::string& command) = 0;
    // A hot link: onChange gets the item's current text once the link stands (the platform
    // promise the project host relies on) and every later change. Nothing is delivered
    // after the returned link is destroyed. Null when the link cannot be made.
    virtual std::unique_ptr<DdeAdviseLink>
    advise(const std::string& item, std::function<void(const std::string& text)> onChange) = 0;

private:
    std::string m_service;
    std::string m_topic;
};
