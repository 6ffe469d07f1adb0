/*
 * Serves a conversation by calling the target bus directly, so each result is ready when the call
 * returns. The conversation and its hot links hold a plain pointer to the bus plus a shared flag
 * that tells whether the bus still exists. Operations read the flag before they first follow the
 * pointer.
 */
#include "exchange/ddedirectconversation.h"

#include "exchange/ddebus.h"

namespace {

class DirectAdviseLink : public DdeAdviseLink {
public:
    DirectAdviseLink(DdeBus& bus, int id) : m_bus(&bus), m_alive(bus.aliveToken()), m_id(id) {}
    ~DirectAdviseLink() override {
        if (*m_alive)
            m_bus->removeLocalAdvise(m_id);
    }

private:
    DdeBus* m_bus;
    // Shared ownership keeps the flag readable after the bus is gone, when m_bus dangles.
    std::shared_ptr<const bool> m_alive;
    int m_id;
};

} // namespace

DdeDirectConversation::DdeDirectConversation(DdeBus& target, std::string service, std::string topic)
    : DdeConversation(std::move(service), std::move(topic)), m_target(&target),
      m_targetAlive(target.aliveToken()) {}

// The topic is looked up on each call, so the answer can change while the bus lives on.
bool DdeDirectConversation::isOpen() const {
    return *m_targetAlive && m_target->findTopic(topic()) != nullptr;
}

std::optional<std::string> DdeDirectConversation::request(const std::string& item,
                                                          DdeStatus* status) {
    DdeReply reply{DdeStatus::NoAnswer, {}};
    if (*m_targetAlive)
        reply = m_target->dispatchRequest(topic(), item);
    if (status)
        *status = reply.status;
    if (reply.status != DdeStatus::Ok)
        return std::nullopt;
    return reply.text;
}

void DdeDirectConversation::poke(const std::string& item, const std::string& text,
                                 std::function<void(DdeStatus)> done) {
    const DdeStatus status =
        *m_targetAlive ? m_target->dispatchPoke(topic(), item, text) : DdeStatus::NoAnswer;
    // Runs before poke() returns, also when the bus is gone.
    if (done)
        done(status);
}

DdeStatus DdeDirectConversation::execute(const std::string& command) {
    return *m_targetAlive ? m_target->dispatchExecute(topic(), command) : DdeStatus::NoAnswer;
}

std::unique_ptr<DdeAdviseLink>
DdeDirectConversation::advise(const std::string& item,
                              std::function<void(const std::string&)> onChange) {
    if (!*m_targetAlive || !onChange)
        return nullptr;
    // This request proves that the item can be read and supplies the starting text.
    const DdeReply current = m_target->dispatchRequest(topic(), item);
    if (current.status != DdeStatus::Ok)
        return nullptr;
    const int id = m_target->addLocalAdvise(topic(), item, onChange);
    auto link = std::make_unique<DirectAdviseLink>(*m_target, id);
    // The link is registered by now, but the handler's first call comes before the caller holds
    // it.
    onChange(current.text);
    return link;
}
