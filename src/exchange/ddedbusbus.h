// The exchange transport over the D-Bus session bus.
#pragma once

#include "exchange/ddebus.h"

#include <QDBusConnection>
#include <memory>
#include <string>

// Bus naming, for a program whose service is S (e.g. "kelvra", process id 4711):
//   org.kelvra.Exchange.S.i4711   owned by exactly this instance (service "S.i4711");
//   org.kelvra.Exchange.S         queued: owned by the oldest running instance (service "S").
// A topic T is the object path /org/kelvra/Exchange/<T escaped> with the interface
// org.kelvra.Exchange.Topic: Request(s item) -> s, Poke(s item, s text), Execute(s command),
// Items() -> s (names separated by spaces), Ping(), and the signal Changed(s item, s text).
// The root path carries org.kelvra.Exchange.Server: Topics() -> s (names separated by
// newlines), Instance() -> s (the instance service).
class DdeDBusBus : public DdeBus {
public:
    explicit DdeDBusBus(std::string service,
                        QDBusConnection connection = QDBusConnection::sessionBus());
    ~DdeDBusBus() override;

    // False when there is no session bus or the names could not be claimed: then nothing is
    // served and every conversation fails with NoSuchService.
    bool isConnected() const { return m_connected; }
    std::string instanceService() const override { return m_instanceService; }
    QDBusConnection connection() const { return m_connection; }

    std::shared_ptr<DdeConversation> openConversation(const std::string& service,
                                                      const std::string& topic,
                                                      DdeStatus* status = nullptr) override;

protected:
    void publishChange(const std::string& topic, const std::string& item,
                       const std::string& text) override;

private:
    class Adaptor;
    QDBusConnection m_connection;
    std::unique_ptr<Adaptor> m_adaptor;
    std::string m_instanceService;
    bool m_connected = false;
};
