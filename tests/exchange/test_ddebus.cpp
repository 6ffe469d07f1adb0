// The exchange bus over the in-process transport: finding servers, the validated dispatch,
// hot links, and the lifetimes of conversations, topics and buses.
#include "exchange/ddebus.h"
#include "exchange/ddeconversation.h"
#include "exchange/ddelimits.h"
#include "exchange/ddelocalbus.h"
#include "exchange/ddeserveritem.h"
#include "exchange/ddeservertopic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two buses on one in-process network play two program instances: conversations opened from b
// reach the topic and items that a serves, and one test turns b into its own server. Calls run
// straight through to the handlers on the caller's stack, so the tests check status, text and
// handler counts right after each call without an event loop. Both buses claim the same service
// name, which makes creation order matter: a comes first and answers for it. The tests end links,
// items, topics and buses in different orders to pin down what the survivors still do.
struct TwoInstances : ::testing::Test {
    // Declared first so that it is destroyed last: both buses are built on this network, and
    // members are destroyed in reverse order.
    DdeLocalNetwork network;
    std::unique_ptr<DdeLocalBus> a = std::make_unique<DdeLocalBus>(network, "kelvra");
    std::unique_ptr<DdeLocalBus> b = std::make_unique<DdeLocalBus>(network, "kelvra");
    std::unique_ptr<DdeServerTopic> topicA = std::make_unique<DdeServerTopic>(*a, "MODEL1");
    std::unique_ptr<DdeServerItem> x = topicA->createItem("LowerG1");
    std::unique_ptr<DdeServerItem> y = topicA->createItem("UpperG1");
};

} // namespace

TEST_F(TwoInstances, ConversationsFindTheServerByServiceAndTopic) {
    struct Case {
        std::string service;
        std::string topic;
        DdeStatus status;
    };
    const std::vector<Case> cases = {
        {"kelvra", "MODEL1", DdeStatus::Ok}, // the shared name reaches the oldest instance
        {a->instanceService(), "MODEL1", DdeStatus::Ok},
        {b->instanceService(), "MODEL1", DdeStatus::NoSuchTopic},
        {"Excel", "Sheet1", DdeStatus::NoSuchService},
        {"kelvra", "MODEL2", DdeStatus::NoSuchTopic},
        {"kelvra", "", DdeStatus::InvalidName},
        {"kel vra", "MODEL1", DdeStatus::InvalidName},
        {"kelvra", std::string(256, 'M'), DdeStatus::InvalidName},
    };
    for (const Case& c : cases) {
        // Busy is the expected result of no case, so a call that left the status unwritten would
        // fail the comparison.
        DdeStatus status = DdeStatus::Busy;
        auto conv = b->openConversation(c.service, c.topic, &status);
        EXPECT_EQ(status, c.status) << c.service << " / " << c.topic;
        EXPECT_EQ(conv != nullptr, c.status == DdeStatus::Ok) << c.service;
    }
    EXPECT_NE(a->instanceService(), b->instanceService());
    EXPECT_EQ(DdeStatusText(DdeStatus::NoSuchService), "no such service");

    // When the oldest instance ends, the shared name passes to the next one.
    DdeServerTopic topicB(*b, "MODEL9");
    // The topic goes before its bus, while x and y live on without either. MODEL9 exists only on
    // b, so the open below succeeds only if "kelvra" now leads to b, which thereby talks to
    // itself.
    topicA.reset();
    a.reset();
    DdeStatus status = DdeStatus::Busy;
    EXPECT_TRUE(b->openConversation("kelvra", "MODEL9", &status));
    EXPECT_EQ(status, DdeStatus::Ok);
}

TEST_F(TwoInstances, RequestPokeAndExecuteReachOnlyTheNamedItem) {
    x->setText("0.25");
    y->setText("0.75");
    int xPokes = 0;
    int yPokes = 0;
    x->setPokeHandler([&] { ++xPokes; });
    y->setPokeHandler([&] { ++yPokes; });
    std::vector<std::string> commands;
    topicA->setExecuteHandler([&](const std::string& c) {
        commands.push_back(c);
        // The handler's false comes back to the caller as Refused. The command is recorded first,
        // so "bad" still appears in the list checked at the end.
        return c != "bad";
    });
    auto conv = b->openConversation(a->instanceService(), "MODEL1");
    ASSERT_TRUE(conv);

    EXPECT_EQ(conv->request("LowerG1"), "0.25");
    DdeStatus status = DdeStatus::Ok;
    EXPECT_FALSE(conv->request("LowerG9", &status));
    EXPECT_EQ(status, DdeStatus::NoSuchItem);

    struct Poke {
        std::string item;
        std::string text;
        DdeStatus status;
    };
    // The two InvalidText cases are a text one character over the limit and a broken UTF-8
    // sequence: 0xC3 must be followed by a continuation byte, and "(" is not one. An empty item
    // name is invalid, but an empty text is a valid value.
    const std::vector<Poke> pokes = {
        {"LowerG1", "0.3", DdeStatus::Ok},
        {"LowerG9", "0.4", DdeStatus::NoSuchItem},
        {"", "0.4", DdeStatus::InvalidName},
        {"Lower\nG1", "0.4", DdeStatus::InvalidName},
        {"LowerG1", std::string(DdeLimits::MaxTextLength + 1, '1'), DdeStatus::InvalidText},
        {"LowerG1", "\xc3(", DdeStatus::InvalidText},
        {"LowerG1", "", DdeStatus::Ok},
        {"LowerG1", "0.35", DdeStatus::Ok},
    };
    for (const Poke& p : pokes) {
        DdeStatus got = DdeStatus::Busy;
        conv->poke(p.item, p.text, [&](DdeStatus s) { got = s; });
        EXPECT_EQ(got, p.status) << p.item;
    }
    // The accepted pokes are "0.3", "" and "0.35"; the five rejected ones never reach a handler.
    EXPECT_EQ(xPokes, 3);
    EXPECT_EQ(yPokes, 0);
    EXPECT_EQ(x->text(), "0.35");
    EXPECT_EQ(y->text(), "0.75");

    y->setPokeable(false);
    // Starts as Ok so that Refused can only have come from the answer.
    DdeStatus got = DdeStatus::Ok;
    conv->poke("UpperG1", "1", [&](DdeStatus s) { got = s; });
    EXPECT_EQ(got, DdeStatus::Refused);
    EXPECT_EQ(y->text(), "0.75");

    EXPECT_EQ(conv->execute("SaveAs\r\nC:\\m.kmd"), DdeStatus::Ok);
    EXPECT_EQ(conv->execute("bad"), DdeStatus::Refused);
    // The size check comes before the handler, so this command is missing from the recorded list.
    EXPECT_EQ(conv->execute(std::string(DdeLimits::MaxTextLength + 1, 'x')),
              DdeStatus::InvalidText);
    EXPECT_EQ(commands, (std::vector<std::string>{"SaveAs\r\nC:\\m.kmd", "bad"}));
    // The listing is separated by spaces and still names UpperG1, although it no longer accepts
    // pokes.
    EXPECT_EQ(a->dispatchItems("MODEL1").text, "LowerG1 UpperG1");
}

// A handler that spins the event loop (a message box) must not see a second incoming call
// nested inside the first.
TEST_F(TwoInstances, IncomingCallsAreNotNested) {
    auto conv = b->openConversation("kelvra", "MODEL1");
    ASSERT_TRUE(conv);
    std::vector<DdeStatus> inner;
    // Runs while the outer poke is still being dispatched, so both calls here arrive nested. Each
    // is answered Busy at once rather than queued, and the outer poke still ends with Ok.
    x->setPokeHandler([&] {
        conv->poke("UpperG1", "nested", [&](DdeStatus s) { inner.push_back(s); });
        inner.push_back(conv->execute("cmd"));
    });
    // Accepts every command, so the nested execute can't fail through a refusal by the handler.
    topicA->setExecuteHandler([](const std::string&) { return true; });
    DdeStatus outer = DdeStatus::Busy;
    conv->poke("LowerG1", "1", [&](DdeStatus s) { outer = s; });
    EXPECT_EQ(outer, DdeStatus::Ok);
    EXPECT_EQ(inner, (std::vector<DdeStatus>{DdeStatus::Busy, DdeStatus::Busy}));
    EXPECT_EQ(y->text(), "");
    EXPECT_EQ(conv->request("LowerG1"), "1"); // requests stay possible: they change nothing
}

TEST_F(TwoInstances, HotLinksDeliverCurrentTextThenEveryChangeUntilTheLinkEnds) {
    x->setText("a");
    auto conv = b->openConversation("kelvra", "MODEL1");
    ASSERT_TRUE(conv);
    std::vector<std::string> seen;
    // The current text "a" is delivered during advise itself, before the item changes again.
    auto link = conv->advise("LowerG1", [&](const std::string& t) { seen.push_back(t); });
    ASSERT_TRUE(link);
    EXPECT_FALSE(conv->advise("NoSuchItem", [](const std::string&) {}));
    x->setText("b");
    x->setText("b"); // no change, nothing delivered
    y->setText("other item");
    // A poke feeds the link just as setText does, even when it comes from the conversation that
    // holds the link.
    conv->poke("LowerG1", "c");
    link.reset();
    x->setText("d");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));

    // A link ended from inside its own delivery, and a duplicate topic that is shadowed.
    DdeServerTopic shadow(*a, "MODEL1");
    auto shadowItem = shadow.createItem("LowerG1");
    shadowItem->setText("shadow");
    // Declared ahead of the advise call so that the callback can capture it and end its own link.
    std::unique_ptr<DdeAdviseLink> self;
    int calls = 0;
    self = conv->advise("LowerG1", [&](const std::string&) {
        // The first delivery, "d", happens inside advise, before self holds the link. The second,
        // "e", is the earliest that can end it, so "f" is not counted.
        if (++calls == 2)
            self.reset();
    });
    x->setText("e");
    x->setText("f");
    EXPECT_EQ(calls, 2);
    // The topic created first keeps answering for the name: the reply is x's "f", not "shadow".
    EXPECT_EQ(conv->request("LowerG1"), "f");
}

TEST_F(TwoInstances, EndedServersFailCleanly) {
    auto conv = b->openConversation("kelvra", "MODEL1");
    ASSERT_TRUE(conv);
    std::vector<std::string> seen;
    auto link = conv->advise("LowerG1", [&](const std::string& t) { seen.push_back(t); });
    x.reset(); // the item goes: requests fail, nothing more is delivered
    DdeStatus status = DdeStatus::Ok;
    EXPECT_FALSE(conv->request("LowerG1", &status));
    EXPECT_EQ(status, DdeStatus::NoSuchItem);

    // A topic destroyed before its items, and a bus destroyed before its topics.
    topicA.reset();
    // Losing the topic closes the conversation even though bus a is still running.
    EXPECT_FALSE(conv->isOpen());
    y->setText("still a text holder");
    EXPECT_EQ(y->text(), "still a text holder");
    auto topic = std::make_unique<DdeServerTopic>(*a, "MODEL1");
    auto item = topic->createItem("LowerG1");
    // Both topic and item outlive their bus here and are destroyed only when the test ends, so
    // neither may depend on it by then.
    a.reset();
    item->setText("no bus");
    EXPECT_FALSE(conv->request("LowerG1", &status));
    EXPECT_EQ(status, DdeStatus::NoAnswer);
    EXPECT_EQ(conv->execute("x"), DdeStatus::NoAnswer);
    // The link is released after its item, topic and bus are gone. The one text seen is the empty
    // one x held when the link was made.
    link.reset();
    EXPECT_EQ(seen, (std::vector<std::string>{""}));
}
