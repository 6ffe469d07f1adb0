// A second program instance for the D-Bus tests. Modes:
//   exchange_peer client SERVICE TOPIC   a well-behaved client of SERVICE/TOPIC (see Client)
//   exchange_peer hostile SERVICE TOPIC  sends malformed and abusive calls (see Hostile)
//   exchange_peer serve SERVICE TOPIC    serves TOPIC for the shell tools (see Serve)
// Every result is one line on standard output; the test reads and checks them.
#include "exchange/ddeconversation.h"
#include "exchange/ddedbusbus.h"
#include "exchange/ddelimits.h"
#include "exchange/ddeserveritem.h"
#include "exchange/ddeservertopic.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Status(DdeStatus s) {
    return DdeStatusText(s);
}

// Requests, pokes and a hot link; also serves topic "PEER" with item "Echo" so the test can
// open a conversation the other way. Prints "linked" once the hot link stands and
// "change TEXT" for each text it delivers; ends when the linked text becomes "done".
int Client(DdeDBusBus& bus, const std::string& service, const std::string& topic) {
    Say("instance " + bus.instanceService());
    DdeServerTopic peerTopic(bus, "PEER");
    auto echo = peerTopic.createItem("Echo");
    echo->setText("hello from peer");

    DdeStatus status = DdeStatus::Ok;
    auto none = bus.openConversation("Excel", "Sheet1", &status);
    Say("open Excel/Sheet1 " + Status(status));
    auto wrongTopic = bus.openConversation(service, "NoSuchTopic", &status);
    Say("open " + service + "/NoSuchTopic " + Status(status));
    auto self = bus.openConversation(bus.instanceService(), "PEER", &status);
    Say("self " + Status(status) + " " + (self ? self->request("Echo").value_or("-") : "-"));

    auto conv = bus.openConversation(service, topic, &status);
    Say("open " + service + "/" + topic + " " + Status(status));
    if (!conv)
        return 1;
    Say("request V1G2A1 " + conv->request("V1G2A1").value_or("<" + Status(status) + ">"));
    conv->poke("V1G2A1", "0.3");
    conv->poke("V2G2A1", "0.8", [](DdeStatus s) { Say("poke V2G2A1 " + Status(s)); });
    conv->poke("NoSuchItem", "1", [](DdeStatus s) { Say("poke NoSuchItem " + Status(s)); });
    Say("request V1G2A1 " + conv->request("V1G2A1").value_or("-"));
    Say("execute " + Status(conv->execute("SaveAs\nmodel.kmd")));

    auto link = conv->advise("Linked", [&](const std::string& text) {
        Say("change " + text);
        if (text == "done")
            QCoreApplication::quit();
    });
    Say(link ? "linked" : "not linked");
    if (!link)
        return 1;
    return QCoreApplication::exec();
}

// Raw calls that break the rules, then a burst of valid pokes, then proof of life. Prints
// "errors NAME COUNT" for each error name received and "alive TEXT" at the end.
int Hostile(DdeDBusBus& bus, const std::string& service, const std::string& topic) {
    QDBusConnection c = bus.connection();
    const auto owner =
        c.interface()->serviceOwner(QString::fromStdString(DdeLimits::BusNameOf(service)));
    if (!owner.isValid())
        return 1;
    const QString dest = owner.value();
    const QString path = QString::fromStdString(DdeLimits::TopicPath(topic));
    const QString iface = QString::fromLatin1(DdeLimits::TopicInterface.data());
    std::map<std::string, int> errors;
    int calls = 0;
    auto call = [&](const QString& p, const QString& i, const QString& member,
                    const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(dest, p, i, member);
        m.setArguments(args);
        const QDBusMessage r = c.call(m, QDBus::Block, 10000);
        ++calls;
        errors[r.type() == QDBusMessage::ErrorMessage ? r.errorName().toStdString() : "ok"]++;
    };
    const QString big(70000, QLatin1Char('9'));
    const QString longName(300, QLatin1Char('n'));
    const QString root = QString::fromLatin1(DdeLimits::RootPath.data());
    // Malformed paths, interfaces, members and signatures.
    call(root + "/_zz", iface, "Request", {QString("V1G2A1")});
    call(root + "/MODEL_31", iface, "Request", {QString("V1G2A1")}); // escaped '1'
    call(root + "/NoSuchTopic", iface, "Request", {QString("V1G2A1")});
    call(path + "/deeper", iface, "Poke", {QString("V1G2A1"), QString("0.9")});
    call(path, "org.evil.Interface", "Poke", {QString("V1G2A1"), QString("0.9")});
    call(path, iface, "Format", {QString("c:")});
    call(path, iface, "Poke", {QString("V1G2A1")});
    call(path, iface, "Poke", {QString("V1G2A1"), 0.9});
    call(path, iface, "Poke", {42, QString("0.9")});
    call(path, iface, "Poke", {QString("V1G2A1"), QString("0.9"), QString("extra")});
    call(path, iface, "Request", {});
    call(root, iface, "Poke", {QString("V1G2A1"), QString("0.9")});
    // Bad names and texts.
    call(path, iface, "Poke", {QString(""), QString("0.9")});
    call(path, iface, "Poke", {QString("V1G2\nA1"), QString("0.9")});
    call(path, iface, "Poke", {longName, QString("0.9")});
    call(path, iface, "Request", {longName});
    call(path, iface, "Poke", {QString("V1G2A1"), big});
    call(path, iface, "Execute", {big});
    call(path, iface, "Poke", {QString("NoSuchItem"), QString("0.9")});
    // Non-finite and nonsense values into the ratio row: none may change a statement.
    for (const char* text : {"nan", "NaN", "inf", "-inf", "1e999", "0", "-5", "abc", ""})
        call(path, iface, "Poke", {QString("V1G2A1A2"), QString(text)});
    call(path, iface, "Execute", {QString("SaveAll")}); // refused by this topic
    // A burst of valid pokes sent without waiting; the last one leaves 0.25.
    for (int i = 0; i < 10000; ++i) {
        QDBusMessage m = QDBusMessage::createMethodCall(dest, path, iface, "Poke");
        m << QString("V1G2A2") << QString(i == 9999 ? "0.25" : (i % 2 ? "0.1" : "0.2"));
        c.send(m);
    }
    for (const auto& [name, count] : errors)
        Say("errors " + name + " " + std::to_string(count));
    Say("calls " + std::to_string(calls));
    QDBusMessage m = QDBusMessage::createMethodCall(dest, path, iface, "Request");
    m << QString("V1G2A2");
    const QDBusMessage r = c.call(m, QDBus::Block, 60000);
    Say("alive " + (r.type() == QDBusMessage::ReplyMessage
                        ? r.arguments().value(0).toString().toStdString()
                        : r.errorName().toStdString()));
    return 0;
}

// Serves TOPIC with the items NameG1 ("Cost") and LowerG1 ("0.25"), prints "ready" and
// "poked ITEM TEXT" for every poke; the execute command "quit" ends it.
int Serve(DdeDBusBus& bus, const std::string& topicName) {
    DdeServerTopic topic(bus, topicName);
    auto name = topic.createItem("NameG1");
    auto lower = topic.createItem("LowerG1");
    name->setText("Cost");
    lower->setText("0.25");
    for (DdeServerItem* item : {name.get(), lower.get()})
        item->setPokeHandler([item] { Say("poked " + item->name() + " " + item->text()); });
    topic.setExecuteHandler([](const std::string& command) {
        if (command != "quit")
            return false;
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        return true;
    });
    Say("ready " + bus.instanceService());
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    DdeDBusBus bus("kelvra");
    if (!bus.isConnected()) {
        Say("no session bus");
        return 1;
    }
    const std::string mode = argv[1];
    if (mode == "client")
        return Client(bus, argv[2], argv[3]);
    if (mode == "hostile")
        return Hostile(bus, argv[2], argv[3]);
    if (mode == "serve")
        return Serve(bus, argv[3]);
    return 2;
}
