// The exchange bus over a real D-Bus session bus (run under dbus-run-session): a second
// process talks to this one as a client, and a hostile one abuses it.
#include "exchange/ddeconversation.h"
#include "exchange/ddedbusbus.h"
#include "exchange/ddeservertopic.h"
#include "exchange/iconstrainthost.h"
#include "exchange/tddeobject.h"
#include "exchange/tddereal.h"
#include "exchange/tvalueconstraint.h"
#include "exchange/tweightconstraint.h"
#include "model/ahphierarchy.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class Host : public IConstraintHost {
public:
    Host(AhpHierarchy& model, DdeServerTopic* topic) : m_model(model), m_topic(topic) {}
    AhpHierarchy& ConstraintModel() override { return m_model; }
    DdeServerTopic* ConstraintTopic() override { return m_topic; }
    std::string DisplayName(const std::string& key) const override { return "name of " + key; }
    void StatementsChanged(const std::string&) override { ++changes; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int changes = 0;
    std::vector<std::string> messages;

private:
    AhpHierarchy& m_model;
    DdeServerTopic* m_topic;
};

// This process is the first Kelvra instance: it serves MODEL1 with a rating row for each of
// two alternatives, a ratio row and an item "Linked".
struct DBusServer : ::testing::Test {
    DdeDBusBus bus{"kelvra"};
    DdeServerTopic topic{bus, "MODEL1"};
    AhpHierarchy model{"MODEL1"};
    Host host{model, &topic};
    std::unique_ptr<TValueConstraint> rating1;
    std::unique_ptr<TValueConstraint> rating2;
    std::unique_ptr<TWeightConstraint> ratio;
    TDDEObject linked{&topic, "Linked"};
    std::vector<std::string> executed;

    void SetUp() override {
        ASSERT_TRUE(bus.isConnected()) << "needs a session bus (run under dbus-run-session)";
        model.AddGoal("G1", "Goal");
        model.AddGoal("G2", "Cost");
        model.Link("G1", "G2");
        model.AddAlternative("A1", "A1");
        model.AddAlternative("A2", "A2");
        model.SetTopGoal("G1");
        model.Calculation();
        rating1 = std::make_unique<TValueConstraint>(host, "G2", "A1", 1);
        rating2 = std::make_unique<TValueConstraint>(host, "G2", "A2", 2);
        ratio = std::make_unique<TWeightConstraint>(host, "G2", "A1", 1, "A2", 2);
        linked.SetText("first");
        topic.setExecuteHandler([this](const std::string& c) {
            executed.push_back(c);
            return c.rfind("SaveAs\n", 0) == 0;
        });
    }

    // Runs the peer while this process keeps serving; onLine sees every line it prints.
    // Returns the peer's lines; a peer that hangs is ended after a generous limit so the
    // test fails instead of blocking.
    std::vector<std::string> RunPeer(const QStringList& args,
                                     const std::function<void(const std::string&)>& onLine = {}) {
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        std::vector<std::string> lines;
        QEventLoop loop;
        QObject::connect(&peer, &QProcess::readyReadStandardOutput, [&] {
            while (peer.canReadLine()) {
                lines.push_back(peer.readLine().trimmed().toStdString());
                if (onLine)
                    onLine(lines.back());
            }
        });
        QObject::connect(&peer, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&peer, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            ADD_FAILURE() << "peer did not finish";
            peer.kill();
        });
        peer.start(QStringLiteral(EXCHANGE_PEER), args);
        guard.start(120000);
        loop.exec();
        while (peer.canReadLine())
            lines.push_back(peer.readLine().trimmed().toStdString());
        EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(peer.exitCode(), 0);
        return lines;
    }

    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(DBusServer, SecondInstanceRequestsPokesAndHoldsAHotLink) {
    std::shared_ptr<DdeConversation> back;
    std::optional<std::string> echo;
    std::string instance;
    const auto lines = RunPeer({"client", "kelvra", "MODEL1"}, [&](const std::string& line) {
        if (line.rfind("instance ", 0) == 0)
            instance = line.substr(9);
        // Once the peer waits in its event loop with the current text delivered: reach it
        // by the name of its exact instance (two instances calling each other at the
        // same moment would each wait for the other until the call times out).
        if (line == "change first") {
            back = bus.openConversation(instance, "PEER");
            if (back)
                echo = back->request("Echo");
            for (const char* text : {"second", "third", "done"})
                linked.SetText(text);
        }
    });
    for (const std::string& l : lines)
        std::printf("peer: %s\n", l.c_str());
    EXPECT_TRUE(Has(lines, "open Excel/Sheet1 no such service"));
    EXPECT_TRUE(Has(lines, "open kelvra/NoSuchTopic no such topic"));
    EXPECT_TRUE(Has(lines, "self ok hello from peer"));
    EXPECT_TRUE(Has(lines, "open kelvra/MODEL1 ok"));
    EXPECT_TRUE(Has(lines, "request V1G2A1 0"));
    EXPECT_TRUE(Has(lines, "request V1G2A1 0.3")); // the poke before it had arrived
    EXPECT_TRUE(Has(lines, "poke V2G2A1 ok"));
    EXPECT_TRUE(Has(lines, "poke NoSuchItem no such item"));
    EXPECT_TRUE(Has(lines, "execute ok"));
    // The hot link got the current text, then every change in order.
    std::vector<std::string> changes;
    for (const std::string& l : lines)
        if (l.rfind("change ", 0) == 0)
            changes.push_back(l.substr(7));
    EXPECT_EQ(changes, (std::vector<std::string>{"first", "second", "third", "done"}));

    ASSERT_TRUE(back);
    EXPECT_EQ(echo, "hello from peer");
    EXPECT_DOUBLE_EQ(model.GetValueBound("G2", 1, true), 0.3);
    EXPECT_DOUBLE_EQ(model.GetValueBound("G2", 1, false), 0.8);
    EXPECT_EQ(executed, (std::vector<std::string>{"SaveAs\nmodel.kmd"}));
    // The peer has ended: its conversation fails cleanly.
    DdeStatus status = DdeStatus::Ok;
    EXPECT_FALSE(back->request("Echo", &status));
    EXPECT_EQ(status, DdeStatus::NoAnswer);
    EXPECT_FALSE(back->isOpen());
}

TEST_F(DBusServer, HostileClientChangesNothingButThroughValidPokes) {
    model.SetBound("G2", 2, 0.5, 1); // a statement the garbage must not touch
    ratio->Refresh();
    const auto lines = RunPeer({"hostile", "kelvra", "MODEL1"});
    for (const std::string& l : lines)
        std::printf("peer: %s\n", l.c_str());
    std::map<std::string, int> errors;
    for (const std::string& l : lines)
        if (l.rfind("errors ", 0) == 0) {
            const auto space = l.rfind(' ');
            errors[l.substr(7, space - 7)] = std::stoi(l.substr(space + 1));
        }
    const std::string e = "org.kelvra.Exchange.Error.";
    const std::map<std::string, int> expected = {
        {e + "NoSuchTopic", 4},
        {"org.freedesktop.DBus.Error.UnknownInterface", 2},
        {"org.freedesktop.DBus.Error.UnknownMethod", 1},
        {"org.freedesktop.DBus.Error.InvalidArgs", 5},
        {e + "InvalidName", 4},
        {e + "InvalidText", 2},
        {e + "NoSuchItem", 1},
        {e + "Refused", 1},
        {"ok", 9}, // the nine nonsense values are accepted as texts and stated nowhere
    };
    EXPECT_EQ(errors, expected);
    EXPECT_TRUE(Has(lines, "calls 29"));
    EXPECT_TRUE(Has(lines, "alive 0.25")); // every burst poke was served, in order

    // Only the valid pokes changed the model.
    EXPECT_DOUBLE_EQ(model.GetValueBound("G2", 2, true), 0.25);
    EXPECT_EQ(model.GetValueBound("G2", 2, false), 1.0);
    EXPECT_EQ(model.GetValueBound("G2", 1, true), 0.0);
    EXPECT_EQ(model.GetValueBound("G2", 1, false), 1.0);
    EXPECT_DOUBLE_EQ(model.GetBound("G2", 2, 1), 0.5);
    EXPECT_EQ(model.GetBound("G2", 1, 2), 10000.0);
    EXPECT_EQ(ratio->V1()->GetText(), "2");
    EXPECT_EQ(host.changes, 10000);
    EXPECT_EQ(executed, (std::vector<std::string>{"SaveAll"})); // refused by the handler
    // The non-finite and non-numeric texts were reported, not stated.
    EXPECT_EQ(host.messages.size(), 7u);
}

// A change handler that spins the event loop (as a message box does) sees no second change
// nested inside it; the newest text that arrived meanwhile follows once it returns.
TEST_F(DBusServer, HotLinkChangesAreNotNestedInsideAHandler) {
    std::shared_ptr<DdeConversation> conv;
    TDDEReal value(&topic, "Mirror");
    std::vector<std::string> seen;
    int depth = 0;
    int maxDepth = 0;
    value.OnChange = [&](TDDEObject* s) {
        seen.push_back(s->GetText());
        maxDepth = std::max(maxDepth, ++depth);
        if (seen.size() == 1) {
            QEventLoop nested;
            for (const char* text : {"x1", "x2", "x3"})
                conv->poke("LowerG1", text, [&, text](DdeStatus st) {
                    EXPECT_EQ(st, DdeStatus::Ok);
                    if (std::string(text) == "x3")
                        nested.quit(); // its change signal came before this answer
                });
            nested.exec();
        }
        --depth;
        if (s->GetText() == "x3")
            conv->execute("quit");
    };
    RunPeer({"serve", "kelvra", "LINKED"}, [&](const std::string& line) {
        if (line.rfind("ready ", 0) != 0)
            return;
        conv = bus.openConversation(line.substr(6), "LINKED");
        ASSERT_TRUE(conv);
        value.SetConversation(conv);
        value.SetActive(true);
        value.SetRemoteItem("LowerG1");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0.25", "x3"}));
    EXPECT_EQ(maxDepth, 1);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
