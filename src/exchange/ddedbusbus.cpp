/*
 * Claims this instance's names on the session bus, answers calls for its topics and opens
 * conversations to other programs. A topic call reaches Adaptor::handleMessage, is sorted by
 * object path to handleTopic, has its signature and argument sizes checked, and only then goes to
 * a dispatch method of DdeBus, whose status becomes the reply. Changes travel the other way:
 * publishChange broadcasts them as a signal. The constructor settles whether anything is served;
 * m_connected records that, and both the destructor and publishChange depend on it.
 */
#include "exchange/ddedbusbus.h"

#include "exchange/ddedbusconversation.h"
#include "exchange/ddedirectconversation.h"
#include "exchange/ddelimits.h"
#include "exchange/ddeservertopic.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// One string argument converted to UTF-8, refused when over limit bytes. D-Bus has already
// checked that it is valid UTF-8 without NUL; a QString never has more UTF-16 units than the
// text has bytes, so an oversized text is refused before it is converted.
bool TakeString(const QVariant& arg, std::size_t limit, std::string& out) {
    const QString s = arg.toString();
    if (s.size() > static_cast<qsizetype>(limit))
        return false;
    out = s.toStdString();
    // The first check counts UTF-16 units, this one bytes. With a limit of 5, three times "é" is 3
    // units and passes above, but converts to 6 bytes and is refused here, with out already
    // overwritten.
    return out.size() <= limit;
}

// Only describes the interface to introspecting tools; the calls are decided by the comparisons in
// handleTopic, so a method or signature changed there has to be changed here as well.
const char* const kIntrospectTopic =
    "  <interface name=\"org.kelvra.Exchange.Topic\">\n"
    "    <method name=\"Request\"><arg name=\"item\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"text\" type=\"s\" direction=\"out\"/></method>\n"
    "    <method name=\"Poke\"><arg name=\"item\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"text\" type=\"s\" direction=\"in\"/></method>\n"
    "    <method name=\"Execute\"><arg name=\"command\" type=\"s\" direction=\"in\"/></method>\n"
    "    <method name=\"Items\"><arg name=\"names\" type=\"s\" direction=\"out\"/></method>\n"
    "    <method name=\"Ping\"/>\n"
    "    <signal name=\"Changed\"><arg name=\"item\" type=\"s\"/>"
    "<arg name=\"text\" type=\"s\"/></signal>\n"
    "  </interface>\n";

const char* const kIntrospectServer =
    "  <interface name=\"org.kelvra.Exchange.Server\">\n"
    "    <method name=\"Topics\"><arg name=\"names\" type=\"s\" direction=\"out\"/></method>\n"
    "    <method name=\"Instance\"><arg name=\"service\" type=\"s\" direction=\"out\"/></method>\n"
    "  </interface>\n";

} // namespace

// Serves the root path and every topic path below it. Each call is checked for interface,
// member, signature and the limits before anything of the program is touched.
class DdeDBusBus::Adaptor : public QDBusVirtualObject {
public:
    explicit Adaptor(DdeDBusBus& bus) : m_bus(bus) {}

    // The root lists its topics as child nodes, which lets a tool walk from the root to the
    // topics. A path that names no served topic yields an empty string, so nothing is described
    // there.
    QString introspect(const QString& path) const override {
        if (path == Q(DdeLimits::RootPath)) {
            QString xml = QString::fromLatin1(kIntrospectServer);
            for (const std::string& topic : m_bus.topicNames())
                if (DdeLimits::IsValidName(topic)) {
                    const std::string p = DdeLimits::TopicPath(topic);
                    xml += QStringLiteral("  <node name=\"%1\"/>\n")
                               .arg(Q(p.substr(DdeLimits::RootPath.size() + 1)));
                }
            return xml;
        }
        const auto topic = DdeLimits::TopicOfPath(path.toStdString());
        if (topic && m_bus.findTopic(*topic))
            return QString::fromLatin1(kIntrospectTopic);
        return {};
    }

    // The return value tells Qt whether the call was dealt with: false leaves it to Qt's own
    // handling, true means that nothing more is to be sent. Refusals therefore return true too,
    // after sending their own error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString iface = message.interface();
        if (iface.startsWith(QLatin1String("org.freedesktop.DBus.")))
            return false; // introspection and properties: answered by Qt
        const QString path = message.path();
        if (path == Q(DdeLimits::RootPath)) {
            // D-Bus lets a caller leave out the interface, so an empty one is accepted and the
            // member name alone decides.
            if (!iface.isEmpty() && iface != Q(DdeLimits::ServerInterface))
                return replyError(message, connection,
                                  QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                  QStringLiteral("unknown interface"));
            return handleServer(message, connection);
        }
        const auto topic = DdeLimits::TopicOfPath(path.toStdString());
        // A path that parses may still name a topic nobody serves; that is found out in the
        // dispatch call.
        if (!topic)
            return replyError(message, connection, Q(DdeStatusErrorName(DdeStatus::NoSuchTopic)),
                              QStringLiteral("no such topic"));
        if (!iface.isEmpty() && iface != Q(DdeLimits::TopicInterface))
            return replyError(message, connection,
                              QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                              QStringLiteral("unknown interface"));
        return handleTopic(*topic, message, connection);
    }

private:
    bool handleServer(const QDBusMessage& message, const QDBusConnection& connection) {
        const QString member = message.member();
        // No method of this interface takes arguments, so one test covers them all. It comes
        // before the member is looked at: an unknown method called with arguments is answered with
        // InvalidArgs, not UnknownMethod.
        if (!message.signature().isEmpty())
            return invalidArgs(message, connection);
        if (member == QLatin1String("Topics")) {
            QString list;
            for (const std::string& topic : m_bus.topicNames()) {
                if (!DdeLimits::IsValidName(topic))
                    continue;
                if (!list.isEmpty())
                    list += QLatin1Char('\n');
                list += Q(topic);
            }
            return reply(message, connection, list);
        }
        if (member == QLatin1String("Instance"))
            return reply(message, connection, Q(m_bus.instanceService()));
        return unknownMethod(message, connection);
    }

    // Each branch compares the signature before it touches args: "s" guarantees one argument and
    // "ss" two, so at(0) and at(1) exist. The sizes are checked next, and an oversized item name
    // is reported as InvalidName, an oversized text or command as InvalidText, without reaching
    // the bus object.
    bool handleTopic(const std::string& topic, const QDBusMessage& message,
                     const QDBusConnection& connection) {
        const QString member = message.member();
        const QString signature = message.signature();
        const QList<QVariant> args = message.arguments();
        std::string a;
        std::string b;
        if (member == QLatin1String("Request")) {
            if (signature != QLatin1String("s"))
                return invalidArgs(message, connection);
            if (!TakeString(args.at(0), DdeLimits::MaxNameLength, a))
                return status(message, connection, DdeStatus::InvalidName);
            const DdeReply r = m_bus.dispatchRequest(topic, a);
            if (r.status != DdeStatus::Ok)
                return status(message, connection, r.status);
            return reply(message, connection, Q(r.text));
        }
        if (member == QLatin1String("Poke")) {
            if (signature != QLatin1String("ss"))
                return invalidArgs(message, connection);
            if (!TakeString(args.at(0), DdeLimits::MaxNameLength, a))
                return status(message, connection, DdeStatus::InvalidName);
            if (!TakeString(args.at(1), DdeLimits::MaxTextLength, b))
                return status(message, connection, DdeStatus::InvalidText);
            return status(message, connection, m_bus.dispatchPoke(topic, a, b));
        }
        if (member == QLatin1String("Execute")) {
            if (signature != QLatin1String("s"))
                return invalidArgs(message, connection);
            if (!TakeString(args.at(0), DdeLimits::MaxTextLength, a))
                return status(message, connection, DdeStatus::InvalidText);
            return status(message, connection, m_bus.dispatchExecute(topic, a));
        }
        if (member == QLatin1String("Items") || member == QLatin1String("Ping")) {
            if (!signature.isEmpty())
                return invalidArgs(message, connection);
            if (member == QLatin1String("Ping"))
                return status(message, connection, m_bus.dispatchPing(topic));
            const DdeReply r = m_bus.dispatchItems(topic);
            if (r.status != DdeStatus::Ok)
                return status(message, connection, r.status);
            return reply(message, connection, Q(r.text));
        }
        return unknownMethod(message, connection);
    }

    static bool reply(const QDBusMessage& message, const QDBusConnection& connection,
                      const QString& text) {
        if (message.isReplyRequired())
            connection.send(message.createReply(text));
        return true;
    }

    // Ok becomes an empty reply, anything else a D-Bus error whose name carries the status;
    // DdeDBusConversation::evaluate turns that name back into a DdeStatus on the other side.
    static bool status(const QDBusMessage& message, const QDBusConnection& connection,
                       DdeStatus s) {
        if (!message.isReplyRequired())
            return true;
        if (s == DdeStatus::Ok)
            connection.send(message.createReply());
        else
            connection.send(
                message.createErrorReply(Q(DdeStatusErrorName(s)), Q(DdeStatusText(s))));
        return true;
    }

    static bool replyError(const QDBusMessage& message, const QDBusConnection& connection,
                           const QString& name, const QString& text) {
        if (message.isReplyRequired())
            connection.send(message.createErrorReply(name, text));
        return true;
    }

    static bool invalidArgs(const QDBusMessage& message, const QDBusConnection& connection) {
        return replyError(message, connection,
                          QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                          QStringLiteral("wrong argument types for ") + message.member());
    }

    static bool unknownMethod(const QDBusMessage& message, const QDBusConnection& connection) {
        return replyError(message, connection,
                          QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                          QStringLiteral("no method ") + message.member());
    }

    DdeDBusBus& m_bus;
};

// Each early return leaves m_connected false. The order matters: the instance name first, then the
// objects, and the shared name last, so that a program which finds this instance through the
// shared name also finds its topic paths served.
DdeDBusBus::DdeDBusBus(std::string service, QDBusConnection connection)
    : DdeBus(std::move(service)), m_connection(std::move(connection)),
      m_adaptor(std::make_unique<Adaptor>(*this)) {
    if (!DdeLimits::IsValidService(serviceName()) || !m_connection.isConnected())
        return;
    QDBusConnectionInterface* daemon = m_connection.interface();
    if (!daemon)
        return;
    const std::string base =
        serviceName() + ".i" + std::to_string(QCoreApplication::applicationPid());
    // Tries kelvra.i4711, then kelvra.i4711_2 up to kelvra.i4711_16, and stops at the first name
    // granted. The name must belong to this instance alone, hence no queueing and no replacement:
    // a name that is taken is simply passed over.
    for (int n = 1; n <= 16 && m_instanceService.empty(); ++n) {
        const std::string candidate = n == 1 ? base : base + "_" + std::to_string(n);
        if (!DdeLimits::IsValidService(candidate))
            break;
        const auto r = daemon->registerService(Q(DdeLimits::BusNameOf(candidate)),
                                               QDBusConnectionInterface::DontQueueService,
                                               QDBusConnectionInterface::DontAllowReplacement);
        if (r.isValid() && r.value() == QDBusConnectionInterface::ServiceRegistered)
            m_instanceService = candidate;
    }
    if (m_instanceService.empty())
        return;
    // SubPath sends calls for every path below the root to the one adaptor, so topics need no
    // registration of their own as they come and go.
    if (!m_connection.registerVirtualObject(Q(DdeLimits::RootPath), m_adaptor.get(),
                                            QDBusConnection::SubPath)) {
        daemon->unregisterService(Q(DdeLimits::BusNameOf(m_instanceService)));
        m_instanceService.clear();
        return;
    }
    // Queued: the oldest running instance answers for the shared service; when it ends the
    // next one takes over.
    daemon->registerService(Q(DdeLimits::BusNameOf(serviceName())),
                            QDBusConnectionInterface::QueueService,
                            QDBusConnectionInterface::DontAllowReplacement);
    // Set even when another instance holds the shared name, since the instance name and the
    // objects are already being served.
    m_connected = true;
}

// The objects go before the names and before the adaptor they point to, which is freed after this
// body. Giving up the shared name lets the next queued instance take over.
DdeDBusBus::~DdeDBusBus() {
    if (m_connected) {
        m_connection.unregisterObject(Q(DdeLimits::RootPath), QDBusConnection::UnregisterTree);
        if (QDBusConnectionInterface* daemon = m_connection.interface()) {
            daemon->unregisterService(Q(DdeLimits::BusNameOf(serviceName())));
            daemon->unregisterService(Q(DdeLimits::BusNameOf(m_instanceService)));
        }
    }
}

// Resolves the service to its current owner, then asks that owner with a Ping whether it serves
// the topic. The conversation is built only on a positive answer, and status is written on every
// path when it is given.
std::shared_ptr<DdeConversation> DdeDBusBus::openConversation(const std::string& service,
                                                              const std::string& topic,
                                                              DdeStatus* status) {
    auto fail = [status](DdeStatus s) {
        if (status)
            *status = s;
        return nullptr;
    };
    if (!DdeLimits::IsValidService(service) || !DdeLimits::IsValidName(topic))
        return fail(DdeStatus::InvalidName);
    if (!m_connection.isConnected() || !m_connection.interface())
        return fail(DdeStatus::NoSuchService);
    // The owner is a unique connection name such as ":1.42". Ping and conversation use it rather
    // than the service name, so when the shared name passes to another instance the conversation
    // does not silently switch programs.
    const auto owner = m_connection.interface()->serviceOwner(Q(DdeLimits::BusNameOf(service)));
    if (!owner.isValid() || owner.value().isEmpty())
        return fail(DdeStatus::NoSuchService);
    // The owner is this very connection, whether it was reached by the shared or the instance
    // service. Whatever dispatchPing objects to is reported as NoSuchTopic.
    if (owner.value() == m_connection.baseService()) {
        if (dispatchPing(topic) != DdeStatus::Ok)
            return fail(DdeStatus::NoSuchTopic);
        if (status)
            *status = DdeStatus::Ok;
        return std::make_shared<DdeDirectConversation>(*this, service, topic);
    }
    QDBusMessage ping =
        QDBusMessage::createMethodCall(owner.value(), Q(DdeLimits::TopicPath(topic)),
                                       Q(DdeLimits::TopicInterface), QStringLiteral("Ping"));
    const QDBusMessage reply = m_connection.call(ping, QDBus::Block, DdeLimits::CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QString error = reply.errorName();
        // The last three are what a program answers that has no object, method or interface at
        // this path, which to the caller is the same as a missing topic.
        if (error == Q(DdeStatusErrorName(DdeStatus::NoSuchTopic)) ||
            error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
            error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
            error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface"))
            return fail(DdeStatus::NoSuchTopic);
        if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            error == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
            return fail(DdeStatus::NoAnswer);
        return fail(DdeStatus::NoSuchService);
    }
    if (status)
        *status = DdeStatus::Ok;
    return std::make_shared<DdeDBusConversation>(m_connection, owner.value(), service, topic);
}

// The signal has no destination and goes to whoever subscribed to this topic's path. It carries
// the item name because a subscription covers the whole topic, not a single item.
void DdeDBusBus::publishChange(const std::string& topic, const std::string& item,
                               const std::string& text) {
    if (!m_connected)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        Q(DdeLimits::TopicPath(topic)), Q(DdeLimits::TopicInterface), QStringLiteral("Changed"));
    signal << Q(item) << Q(text);
    m_connection.send(signal);
}
