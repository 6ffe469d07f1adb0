/*
 * Carries one conversation with a topic in another program as D-Bus calls to a fixed peer and
 * path. Names and texts are checked before anything is sent; request and execute then block for
 * the answer, while poke returns at once. Replies to these calls go through evaluate, which also
 * records in the shared m_broken flag that the peer is gone. A hot link pairs a signal
 * subscription with one Request for the current text, and a DBusAdviseLink owns the receiver of
 * both.
 */
#include "exchange/ddedbusconversation.h"

#include "exchange/ddedbusreceiver.h"
#include "exchange/ddelimits.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// True for the errors that mean the other side is gone or hung.
bool IsLinkFailure(const QString& errorName) {
    return errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
}

class DBusAdviseLink : public DdeAdviseLink {
public:
    DBusAdviseLink(QDBusConnection connection, QString peer, QString path,
                   DdeDBusReceiver* receiver)
        : m_connection(std::move(connection)), m_peer(std::move(peer)), m_path(std::move(path)),
          m_receiver(receiver) {}
    // cancel() comes first because the receiver lives on until the event loop deletes it, and the
    // answer to the Request sent by advise may still arrive before that. The arguments of
    // disconnect must equal those of connect in advise, or the subscription stays.
    ~DBusAdviseLink() override {
        m_receiver->cancel();
        m_connection.disconnect(m_peer, m_path, Q(DdeLimits::TopicInterface),
                                QStringLiteral("Changed"), QStringLiteral("ss"), m_receiver,
                                SLOT(changed(QString, QString)));
        // The link may end from inside the receiver's own delivery.
        m_receiver->deleteLater();
    }

private:
    QDBusConnection m_connection;
    QString m_peer;
    QString m_path;
    DdeDBusReceiver* m_receiver;
};

} // namespace

// m_path is built from this->topic(), because the parameter of the same name has already been
// moved into the base class and may be empty.
DdeDBusConversation::DdeDBusConversation(QDBusConnection connection, QString peer,
                                         std::string service, std::string topic)
    : DdeConversation(std::move(service), std::move(topic)), m_connection(std::move(connection)),
      m_peer(std::move(peer)), m_path(Q(DdeLimits::TopicPath(this->topic()))) {}

DdeDBusConversation::~DdeDBusConversation() = default;

DdeStatus DdeDBusConversation::evaluate(const QDBusMessage& reply, std::string* text) const {
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // A refusal such as Busy only yields its status, while a lost or silent peer also sets
        // m_broken. A single timed-out call is enough for that.
        if (IsLinkFailure(reply.errorName())) {
            *m_broken = true;
            return DdeStatus::NoAnswer;
        }
        return DdeStatusOfErrorName(reply.errorName().toStdString());
    }
    if (reply.type() != QDBusMessage::ReplyMessage)
        return DdeStatus::NoAnswer;
    // Null for Poke and Execute, whose replies carry nothing to read.
    if (text) {
        // What comes back is as untrusted as what comes in.
        const QList<QVariant> args = reply.arguments();
        if (reply.signature() != QLatin1String("s") || args.size() != 1)
            return DdeStatus::InvalidText;
        const QString s = args.at(0).toString();
        if (s.size() > static_cast<qsizetype>(DdeLimits::MaxTextLength))
            return DdeStatus::InvalidText;
        *text = s.toStdString();
        if (!DdeLimits::IsValidText(*text))
            return DdeStatus::InvalidText;
    }
    return DdeStatus::Ok;
}

std::optional<std::string> DdeDBusConversation::request(const std::string& item,
                                                        DdeStatus* status) {
    auto finish = [status](DdeStatus s) {
        if (status)
            *status = s;
    };
    if (!DdeLimits::IsValidName(item)) {
        finish(DdeStatus::InvalidName);
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_peer, m_path, Q(DdeLimits::TopicInterface),
                                                       QStringLiteral("Request"));
    call << Q(item);
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, DdeLimits::CallTimeoutMs);
    std::string text;
    const DdeStatus s = evaluate(reply, &text);
    finish(s);
    // evaluate may have filled text before finding it invalid, so the status decides, not the
    // text.
    if (s != DdeStatus::Ok)
        return std::nullopt;
    return text;
}

void DdeDBusConversation::poke(const std::string& item, const std::string& text,
                               std::function<void(DdeStatus)> done) {
    if (!DdeLimits::IsValidName(item) || !DdeLimits::IsValidText(text)) {
        if (done)
            done(DdeLimits::IsValidName(item) ? DdeStatus::InvalidText : DdeStatus::InvalidName);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_peer, m_path, Q(DdeLimits::TopicInterface),
                                                       QStringLiteral("Poke"));
    call << Q(item) << Q(text);
    // With nobody to tell, the outcome is not awaited, so a refusal or a vanished peer goes
    // unnoticed here and m_broken stays as it was.
    if (!done) {
        m_connection.send(call); // sent as a call that wants no reply
        return;
    }
    auto* watcher =
        new QDBusPendingCallWatcher(m_connection.asyncCall(call, DdeLimits::CallTimeoutMs));
    // The watcher has no parent and can outlive this conversation. The weak pointer expires with
    // m_broken, so evaluate is called on this only while the conversation exists; afterwards done
    // still runs, with NoAnswer, even if the poke was carried out.
    std::weak_ptr<bool> broken = m_broken;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, broken, done](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         DdeStatus s = DdeStatus::NoAnswer;
                         if (!broken.expired())
                             s = evaluate(w->reply(), nullptr);
                         done(s);
                     });
}

DdeStatus DdeDBusConversation::execute(const std::string& command) {
    if (!DdeLimits::IsValidText(command))
        return DdeStatus::InvalidText;
    QDBusMessage call = QDBusMessage::createMethodCall(m_peer, m_path, Q(DdeLimits::TopicInterface),
                                                       QStringLiteral("Execute"));
    call << Q(command);
    // After a timeout the result is NoAnswer, though the server may still be running the command.
    return evaluate(m_connection.call(call, QDBus::Block, DdeLimits::CallTimeoutMs), nullptr);
}

std::unique_ptr<DdeAdviseLink>
DdeDBusConversation::advise(const std::string& item,
                            std::function<void(const std::string&)> onChange) {
    if (!DdeLimits::IsValidName(item) || !onChange)
        return nullptr;
    auto* receiver = new DdeDBusReceiver(item, std::move(onChange));
    if (!m_connection.connect(m_peer, m_path, Q(DdeLimits::TopicInterface),
                              QStringLiteral("Changed"), QStringLiteral("ss"), receiver,
                              SLOT(changed(QString, QString)))) {
        // Until the link below takes over, the receiver has no owner and is deleted by hand on
        // failure.
        delete receiver;
        return nullptr;
    }
    auto link = std::make_unique<DBusAdviseLink>(m_connection, m_peer, m_path, receiver);
    // The current text arrives with the answer to a request sent after the signal match
    // stands, so no change between the two is lost.
    QDBusMessage call = QDBusMessage::createMethodCall(m_peer, m_path, Q(DdeLimits::TopicInterface),
                                                       QStringLiteral("Request"));
    call << Q(item);
    // As a child of the receiver the watcher is destroyed with it, so ending the link also drops a
    // pending answer and the lambda never sees a dead receiver.
    auto* watcher = new QDBusPendingCallWatcher(
        m_connection.asyncCall(call, DdeLimits::CallTimeoutMs), receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver,
                     [receiver](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusMessage reply = w->reply();
                         // A failed or malformed answer is ignored: the first text is then
                         // missing, but the link stands and later changes still arrive.
                         if (reply.type() != QDBusMessage::ReplyMessage ||
                             reply.signature() != QLatin1String("s") ||
                             reply.arguments().size() != 1)
                             return;
                         const QString text = reply.arguments().at(0).toString();
                         if (text.size() > static_cast<qsizetype>(DdeLimits::MaxTextLength))
                             return;
                         receiver->deliverCurrent(text.toStdString());
                     });
    return link;
}
