// A conversation with a topic of another program over the D-Bus session bus.
#pragma once

#include "exchange/ddeconversation.h"

#include <QDBusConnection>
#include <QString>
#include <memory>

// Bound to the unique bus name of the instance that answered at opening, so a different
// instance that later takes over the shared name is never talked to by mistake.
class DdeDBusConversation : public DdeConversation {
public:
    DdeDBusConversation(QDBusConnection connection, QString peer, std::string service,
                        std::string topic);
    ~DdeDBusConversation() override;

    bool isOpen() const override { return !*m_broken; }
    std::optional<std::string> request(const std::string& item,
                                       DdeStatus* status = nullptr) override;
    void poke(const std::string& item, const std::string& text,
              std::function<void(DdeStatus)> done = {}) override;
    DdeStatus execute(const std::string& command) override;
    std::unique_ptr<DdeAdviseLink>
    advise(const std::string& item, std::function<void(const std::string&)> onChange) override;

    const QString& peer() const { return m_peer; }

private:
    // The outcome of a reply (or error) to one of our calls, reply text in *text.
    DdeStatus evaluate(const class QDBusMessage& reply, std::string* text) const;

    QDBusConnection m_connection;
    QString m_peer;
    QString m_path;
    std::shared_ptr<bool> m_broken = std::make_shared<bool>(false);
};
