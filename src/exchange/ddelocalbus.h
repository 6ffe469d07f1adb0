// The in-process exchange transport: several program instances simulated in one process.
#pragma once

#include "exchange/ddebus.h"

#include <memory>
#include <string>
#include <vector>

class DdeLocalBus;

// Stands for the session bus: it knows the buses attached to it and resolves services.
class DdeLocalNetwork {
public:
    DdeLocalNetwork() = default;
    DdeLocalNetwork(const DdeLocalNetwork&) = delete;
    DdeLocalNetwork& operator=(const DdeLocalNetwork&) = delete;
    ~DdeLocalNetwork();

    // The bus a service names: an instance service names its bus, a shared service the
    // oldest bus of that service. Null when none.
    DdeLocalBus* resolve(const std::string& service) const;

private:
    friend class DdeLocalBus;
    std::vector<DdeLocalBus*> m_buses; // oldest first
    int m_nextInstance = 1;
};

class DdeLocalBus : public DdeBus {
public:
    DdeLocalBus(DdeLocalNetwork& network, std::string service);
    ~DdeLocalBus() override;

    std::string instanceService() const override;
    std::shared_ptr<DdeConversation> openConversation(const std::string& service,
                                                      const std::string& topic,
                                                      DdeStatus* status = nullptr) override;

protected:
    void publishChange(const std::string&, const std::string&, const std::string&) override {}

private:
    friend class DdeLocalNetwork;
    DdeLocalNetwork* m_network; // null once the network is destroyed
    int m_instance;
};
