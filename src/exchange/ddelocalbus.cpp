/*
 * Connects several buses within one process. A bus enters itself in the network's list when built
 * and leaves it when destroyed; if the network goes first, it clears the pointer each remaining
 * bus holds. Opening a conversation checks the names, resolves the service, pings the topic on the
 * bus found and only then creates a direct conversation.
 */
#include "exchange/ddelocalbus.h"

#include "exchange/ddedirectconversation.h"
#include "exchange/ddelimits.h"

#include <algorithm>

DdeLocalNetwork::~DdeLocalNetwork() {
    for (DdeLocalBus* bus : m_buses)
        bus->m_network = nullptr;
}

DdeLocalBus* DdeLocalNetwork::resolve(const std::string& service) const {
    for (DdeLocalBus* bus : m_buses)
        if (bus->instanceService() == service)
            return bus;
    // A separate pass, so an instance name matched anywhere in the list beats a shared name that
    // stands earlier.
    for (DdeLocalBus* bus : m_buses)
        if (bus->serviceName() == service)
            return bus;
    return nullptr;
}

DdeLocalBus::DdeLocalBus(DdeLocalNetwork& network, std::string service)
    : DdeBus(std::move(service)), m_network(&network), m_instance(network.m_nextInstance++) {
    m_network->m_buses.push_back(this);
}

DdeLocalBus::~DdeLocalBus() {
    if (m_network) {
        auto& buses = m_network->m_buses;
        buses.erase(std::remove(buses.begin(), buses.end(), this), buses.end());
    }
}

std::string DdeLocalBus::instanceService() const {
    // The counter is shared by the whole network: "a" and then "b" become "a.i1" and "b.i2".
    return serviceName() + ".i" + std::to_string(m_instance);
}

std::shared_ptr<DdeConversation> DdeLocalBus::openConversation(const std::string& service,
                                                               const std::string& topic,
                                                               DdeStatus* status) {
    auto fail = [status](DdeStatus s) {
        if (status)
            *status = s;
        return nullptr;
    };
    if (!DdeLimits::IsValidService(service) || !DdeLimits::IsValidName(topic))
        return fail(DdeStatus::InvalidName);
    // A bus that has outlived its network finds no service.
    DdeLocalBus* target = m_network ? m_network->resolve(service) : nullptr;
    if (!target)
        return fail(DdeStatus::NoSuchService);
    if (target->dispatchPing(topic) != DdeStatus::Ok)
        return fail(DdeStatus::NoSuchTopic);
    if (status)
        *status = DdeStatus::Ok;
    return std::make_shared<DdeDirectConversation>(*target, service, topic);
}
