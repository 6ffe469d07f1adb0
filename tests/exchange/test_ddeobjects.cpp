// The linkable values: listener lists, local and external changes, hot links, poke on change,
// closing links, the number texts and the node rows, over the in-process transport.
#include "exchange/ddeconversation.h"
#include "exchange/ddelocalbus.h"
#include "exchange/ddeservertopic.h"
#include "exchange/tddeobject.h"
#include "exchange/tddereal.h"
#include "exchange/tnoderow.h"
#include "exchange/tnotifyeventlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<int> Token() {
    return std::make_shared<int>(0);
}

// Two program instances; instance A serves the values, instance B holds the "cells" that A's
// values link to (a stand-in for a spreadsheet).
struct Link : ::testing::Test {
    DdeLocalNetwork network;
    DdeLocalBus a{network, "kelvra"};
    DdeLocalBus sheet{network, "Excel"};
    DdeServerTopic model{a, "MODEL1"};
    DdeServerTopic cells{sheet, "Sheet1"};
    std::unique_ptr<DdeServerItem> r1c1 = cells.createItem("R1C1");
    std::shared_ptr<DdeConversation> conv = a.openConversation("Excel", "Sheet1");
    std::shared_ptr<int> owner = Token();
    std::vector<std::string> events; // "local:<text>", "external:<text>", "change:<text>"

    void Watch(TDDEObject& o) {
        o.AddLocalListener(owner,
                           [this](TDDEObject* s) { events.push_back("local:" + s->GetText()); });
        o.AddExternalListener(
            owner, [this](TDDEObject* s) { events.push_back("external:" + s->GetText()); });
        o.OnChange = [this](TDDEObject* s) { events.push_back("change:" + s->GetText()); };
    }
};

} // namespace

TEST(TNotifyEventList, NotifiesInOrderAndDropsOwnerClearedEntries) {
    TNotifyEventList list;
    std::vector<int> calls;
    auto keep = Token();
    auto gone = Token();
    auto* first = list.Add(keep, [&](TDDEObject*) { calls.push_back(1); });
    list.Add(gone, [&](TDDEObject*) { calls.push_back(2); });
    list.Add(keep, [&](TDDEObject*) { calls.push_back(3); });
    list.Add(std::weak_ptr<const void>{}, [&](TDDEObject*) { calls.push_back(4); }); // no owner
    list.Notify(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Count(), 3);

    calls.clear();
    gone.reset();               // the owner ends
    first->ClearOwner();        // the owner clears its entry
    EXPECT_EQ(list.Count(), 3); // dropped only at the next notification
    list.Notify(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{3}));
    EXPECT_EQ(list.Count(), 1);

    // An event that adds an entry: the new one runs in the same pass.
    calls.clear();
    bool added = false;
    list.Add(keep, [&](TDDEObject*) {
        calls.push_back(5);
        if (!added)
            list.Add(keep, [&](TDDEObject*) { calls.push_back(6); });
        added = true;
    });
    list.Notify(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{3, 5, 6}));
}

TEST_F(Link, LocalAndExternalChangesReachTheirOwnListeners) {
    TDDEObject o(&model, "NameG1");
    Watch(o);
    EXPECT_EQ(o.GetName(), "NameG1");
    o.SetText("Cost");
    EXPECT_EQ(events, (std::vector<std::string>{"local:Cost"}));

    // A poke from another program into the published item is an external change.
    events.clear();
    auto fromSheet = sheet.openConversation("kelvra", "MODEL1");
    ASSERT_TRUE(fromSheet);
    fromSheet->poke("NameG1", "Price");
    EXPECT_EQ(o.GetText(), "Price");
    EXPECT_EQ(events, (std::vector<std::string>{"change:Price", "external:Price"}));
    EXPECT_EQ(fromSheet->request("NameG1"), "Price");
}

TEST_F(Link, PokeOnChangeSendsEveryLocalChangeToTheRemoteItem) {
    TDDEReal v(&model, "V1G1A1");
    Watch(v);
    v.SetValue(0.25);
    v.PokeOnChange = true;
    v.SetConversation(conv);
    EXPECT_EQ(v.Conversation, conv);
    v.SetRemoteItem("R1C1"); // sent at once
    EXPECT_EQ(r1c1->text(), "0.25");
    v.SetValue(0.5);
    EXPECT_EQ(r1c1->text(), "0.5");
    // Without LinkActive, a change of the cell is not taken over.
    r1c1->setText("0.9");
    EXPECT_EQ(v.GetText(), "0.5");
    v.CloseLink();
    EXPECT_EQ(v.ClientItem.remoteItem(), "");
    v.SetValue(0.75);
    EXPECT_EQ(r1c1->text(), "0.9");
    EXPECT_EQ(events, (std::vector<std::string>{"local:0.25", "local:0.5", "local:0.75"}));
}

TEST_F(Link, ActiveLinksTakeOverRemoteChangesUntilClosed) {
    r1c1->setText("0.4");
    TDDEReal v(&model, "V2G1A1");
    Watch(v);
    v.SetConversation(conv);
    v.SetActive(true);
    v.SetRemoteItem("R1C1"); // the link delivers the cell's current text
    EXPECT_EQ(v.GetText(), "0.4");
    r1c1->setText("0.6");
    r1c1->setText(""); // an empty cell reads as 0
    EXPECT_EQ(v.GetText(), "0");
    EXPECT_EQ(v.GetValue(), 0.0);
    v.SetText("0.1"); // a local change: listeners only, the link is not poked
    r1c1->setText("0.7");
    EXPECT_EQ(v.GetText(), "0.7");
    v.CloseLink();
    EXPECT_FALSE(v.LinkActive);
    r1c1->setText("0.8");
    EXPECT_EQ(v.GetText(), "0.7");
    EXPECT_EQ(events, (std::vector<std::string>{"change:0.4", "external:0.4", "change:0.6",
                                                "external:0.6", "change:0", "external:0",
                                                "local:0.1", "change:0.7", "external:0.7"}));

    // A plain text object takes an empty text as it is; an equal text is no change.
    TDDEObject name(&model, "NameG1");
    name.SetText("x");
    name.SetConversation(conv);
    name.SetActive(true);
    name.SetRemoteItem("R1C1");
    EXPECT_EQ(name.GetText(), "0.8");
    r1c1->setText("");
    EXPECT_EQ(name.GetText(), "");
}

// Two values linked to each other in both directions settle instead of echoing forever.
TEST_F(Link, MutualLinksSettle) {
    TDDEReal mine(&model, "LowerG1");
    DdeServerTopic other(sheet, "MODEL2");
    TDDEReal theirs(&other, "LowerG7");
    auto back = sheet.openConversation("kelvra", "MODEL1");
    int changes = 0;
    theirs.OnChange = [&](TDDEObject*) { ++changes; };
    mine.SetConversation(a.openConversation("Excel", "MODEL2"));
    mine.PokeOnChange = true;
    mine.SetActive(true);
    mine.SetRemoteItem("LowerG7");
    theirs.SetConversation(back);
    theirs.SetActive(true);
    theirs.SetRemoteItem("LowerG1");
    mine.SetValue(0.3);
    EXPECT_EQ(theirs.GetText(), "0.3");
    EXPECT_EQ(mine.GetText(), "0.3");
    EXPECT_LE(changes, 3);
}

TEST(TDDEReal, TextThatIsNoFiniteNumberReportsAndYieldsZero) {
    std::vector<std::string> messages;
    TDDEReal v(nullptr, "V1");
    v.OnConversionError = [&](const std::string& m) { messages.push_back(m); };
    struct Case {
        std::string text;
        double value;
        bool reported;
    };
    const std::vector<Case> cases = {{"0.5", 0.5, false}, {" 2 ", 2, false}, {"abc", 0, true},
                                     {"", 0, true},       {"nan", 0, true},  {"-inf", 0, true},
                                     {"1e999", 0, true}};
    for (const Case& c : cases) {
        messages.clear();
        v.SetText(c.text);
        EXPECT_EQ(v.GetValue(), c.value) << c.text;
        EXPECT_EQ(messages.size(), c.reported ? 1u : 0u) << c.text;
    }
    v.SetText("abc");
    v.GetValue();
    EXPECT_EQ(messages.back(), "abcis not a floating point number");

    // Without a handler of its own, the process-wide one gets the message.
    std::string global;
    TDDEReal::SetDefaultConversionErrorHandler([&](const std::string& m) { global = m; });
    TDDEReal w(nullptr, "V2");
    w.SetText(std::string(1000, 'z'));
    EXPECT_EQ(w.GetValue(), 0.0);
    TDDEReal::SetDefaultConversionErrorHandler({});
    EXPECT_EQ(global, std::string(255, 'z') + "...is not a floating point number");
}

TEST(TNodeRow, PublishesNameAndIntervalWithTheZeroLimits) {
    DdeLocalNetwork network;
    DdeLocalBus bus(network, "kelvra");
    DdeServerTopic topic(bus, "MODEL1");
    TNodeRow criterion(&topic, "G3", true);
    TNodeRow alternative(&topic, "A2", false);
    EXPECT_EQ(topic.itemNames(), (std::vector<std::string>{"NameG3", "LowerG3", "UpperG3", "NameA2",
                                                           "LowerA2", "UpperA2"}));
    EXPECT_EQ(criterion.Name, "");
    EXPECT_EQ(criterion.LowerItem()->GetText(), "0");
    EXPECT_EQ(criterion.UpperItem()->GetText(), "1");
    struct Case {
        double lower, upper;
        const char* criterionLower;
        const char* alternativeLower;
    };
    const Case cases[] = {{0.001, 0.5, "0", "0.001"},
                          {0.0011, 0.5, "0.0011", "0.0011"},
                          {0.00001, 0.2, "0", "0"},
                          {0.000011, 0.2, "0", "1.1e-05"},
                          {0.25, 0.75, "0.25", "0.25"}};
    for (const Case& c : cases) {
        criterion.SetInterval(c.lower, c.upper);
        alternative.SetInterval(c.lower, c.upper);
        EXPECT_EQ(criterion.LowerItem()->GetText(), c.criterionLower);
        EXPECT_EQ(alternative.LowerItem()->GetText(), c.alternativeLower);
        EXPECT_EQ(alternative.UpperItem()->GetText(), FormatDdeNumber(c.upper));
    }
    int changes = 0;
    auto owner = std::make_shared<int>();
    criterion.LowerItem()->AddLocalListener(owner, [&](TDDEObject*) { ++changes; });
    criterion.UpperItem()->AddLocalListener(owner, [&](TDDEObject*) { ++changes; });
    criterion.SetInterval(0.25, 0.75); // unchanged: no local change, no poke
    criterion.SetInterval(0.25, 0.8);
    EXPECT_EQ(changes, 1);
    criterion.SetDisplayName("Cost");
    EXPECT_EQ(criterion.NameItem()->GetText(), "Cost");
}
