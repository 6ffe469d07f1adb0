// The rating and ratio rows over a real model: what they show, what a change from outside
// does to the model, and their refresh.
#include "exchange/ddeconversation.h"
#include "exchange/ddelocalbus.h"
#include "exchange/ddeservertopic.h"
#include "exchange/iconstrainthost.h"
#include "exchange/tddereal.h"
#include "exchange/tvalueconstraint.h"
#include "exchange/tweightconstraint.h"
#include "model/ahphierarchy.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The model window's part: display names "name of <key>", a log of the refresh requests and
// the messages.
class FakeHost : public IConstraintHost {
public:
    FakeHost(AhpHierarchy& model, DdeServerTopic* topic) : m_model(model), m_topic(topic) {}
    AhpHierarchy& ConstraintModel() override { return m_model; }
    DdeServerTopic* ConstraintTopic() override { return m_topic; }
    std::string DisplayName(const std::string& key) const override {
        auto it = names.find(key);
        return it == names.end() ? "?" + key : it->second;
    }
    void StatementsChanged(const std::string& criterionKey) override {
        changed.push_back(criterionKey);
        if (onChanged)
            onChanged();
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::map<std::string, std::string> names{
        {"G1", "Goal"}, {"G2", "Cost"}, {"A1", "Car"}, {"A2", "Bike"}, {"A3", "Bus"}};
    std::vector<std::string> changed;
    std::vector<std::string> messages;
    std::function<void()> onChanged;

private:
    AhpHierarchy& m_model;
    DdeServerTopic* m_topic;
};

// G1 (top) -> G2 (leaf) -> alternatives A1, A2, A3.
struct Rows : ::testing::Test {
    DdeLocalNetwork network;
    DdeLocalBus bus{network, "kelvra"};
    DdeLocalBus outside{network, "Excel"};
    DdeServerTopic topic{bus, "MODEL1"};
    AhpHierarchy model{"MODEL1"};
    FakeHost host{model, &topic};

    void SetUp() override {
        model.AddGoal("G1", "Goal");
        model.AddGoal("G2", "Cost");
        ASSERT_TRUE(model.Link("G1", "G2"));
        for (const char* a : {"A1", "A2", "A3"})
            ASSERT_TRUE(model.AddAlternative(a, a));
        model.SetTopGoal("G1");
        model.Calculation();
    }

    // Sends text into item as another program would.
    void PokeFromOutside(const std::string& item, const std::string& text) {
        auto conv = outside.openConversation("kelvra", "MODEL1");
        ASSERT_TRUE(conv);
        DdeStatus status = DdeStatus::Busy;
        conv->poke(item, text, [&](DdeStatus s) { status = s; });
        ASSERT_EQ(status, DdeStatus::Ok) << item;
    }
};

} // namespace

TEST_F(Rows, RatingRowShowsNamesAndRatingAndPublishesItsItems) {
    model.SetValueBound("G2", 2, true, 0.2);
    model.SetValueBound("G2", 2, false, 0.6);
    TValueConstraint row(host, "G2", "A2", 2);
    EXPECT_EQ(row.Name, "G2A2");
    EXPECT_EQ(topic.itemNames(), (std::vector<std::string>{"GG2A2", "AG2A2", "V1G2A2", "V2G2A2"}));
    EXPECT_EQ(row.GItem()->GetText(), "Cost");
    EXPECT_EQ(row.AItem()->GetText(), "Bike");
    EXPECT_EQ(row.V1()->GetText(), "0.2");
    EXPECT_EQ(row.V2()->GetText(), "0.6");
    EXPECT_TRUE(host.changed.empty());
}

TEST_F(Rows, RatingChangesFromOutsideGoThroughTheModel) {
    struct Case {
        const char* item;
        const char* text;
        double lower, upper; // the rating afterwards
        bool message;
    };
    const Case cases[] = {
        {"V1G2A2", "0.3", 0.3, 1.0, false},
        {"V2G2A2", "0.7", 0.3, 0.7, false},
        {"V1G2A2", "abc", 0.0, 0.7, true}, // no number: 0, as the user typed it
        {"V1G2A2", "0.4", 0.4, 0.7, false},
        {"V1G2A2", "nan", 0.4, 0.7, true}, // never reaches the model
        {"V2G2A2", "-inf", 0.4, 0.7, true},
        {"V2G2A2", "1.5", 0.4, 1.0, false}, // clamped to [0, 1] by the model
        {"V2G2A2", "0.2", 0.2, 0.2, false}, // crossing moves the other end
        {"V1G2A2", "-3", 0.0, 0.2, false},
    };
    TValueConstraint row(host, "G2", "A2", 2);
    for (const Case& c : cases) {
        const std::size_t before = host.messages.size();
        PokeFromOutside(c.item, c.text);
        EXPECT_DOUBLE_EQ(model.GetValueBound("G2", 2, true), c.lower) << c.item << " " << c.text;
        EXPECT_DOUBLE_EQ(model.GetValueBound("G2", 2, false), c.upper) << c.item << " " << c.text;
        // The row mirrors the model again, whatever arrived.
        EXPECT_EQ(row.V1()->GetText(), FormatDdeNumber(c.lower)) << c.text;
        EXPECT_EQ(row.V2()->GetText(), FormatDdeNumber(c.upper)) << c.text;
        EXPECT_EQ(host.messages.size() - before, c.message ? 1u : 0u) << c.text;
    }
    EXPECT_EQ(host.messages, (std::vector<std::string>{"abcis not a floating point number",
                                                       "nanis not a floating point number",
                                                       "-infis not a floating point number"}));
    EXPECT_EQ(host.changed.size(), 7u); // every case but the two non-finite ones
    for (int k : {1, 3}) {              // the other alternatives' ratings are untouched
        EXPECT_EQ(model.GetValueBound("G2", k, true), 0.0);
        EXPECT_EQ(model.GetValueBound("G2", k, false), 1.0);
    }
}

TEST_F(Rows, RatingRowFollowsItsAlternativeWhenNumbersShift) {
    TValueConstraint row(host, "G2", "A3", 3);
    model.DeleteAlternative("A1");
    model.Calculation();
    EXPECT_EQ(row.AlternativeNumber(), 2);
    row.V1()->SetText("0.5");
    row.V1()->ExternalChanged(); // a paste into the grid
    EXPECT_DOUBLE_EQ(model.GetValueBound("G2", 2, true), 0.5);
    EXPECT_EQ(model.GetValueBound("G2", 1, true), 0.0);
}

TEST_F(Rows, RatioRowShowsStatedBoundsAndRefreshes) {
    TWeightConstraint row(host, "G2", "A1", 1, "A3", 3);
    EXPECT_EQ(row.Name, "G2A1A3");
    EXPECT_EQ(topic.itemNames(), (std::vector<std::string>{"WG2A1A3", "W1G2A1A3", "W2G2A1A3",
                                                           "V1G2A1A3", "V2G2A1A3"}));
    EXPECT_EQ(row.Items[0]->GetText(), "Cost");
    EXPECT_EQ(row.Items[1]->GetText(), "Car");
    EXPECT_EQ(row.Items[2]->GetText(), "Bus");
    EXPECT_EQ(row.V1()->GetText(), "0.0001"); // nothing stated
    EXPECT_EQ(row.V2()->GetText(), "10000");

    // A bar moved: 1.5 <= w_A1 / w_A3 <= 4, then the row is refreshed.
    model.SetBound("G2", 3, 1.0 / 1.5, 1);
    model.SetBound("G2", 1, 4.0, 3);
    std::vector<std::string> seen;
    auto owner = std::make_shared<int>();
    row.V1()->AddLocalListener(owner, [&](TDDEObject* s) { seen.push_back(s->GetText()); });
    row.V2()->AddLocalListener(owner, [&](TDDEObject* s) { seen.push_back(s->GetText()); });
    row.Refresh();
    EXPECT_EQ(seen, (std::vector<std::string>{"1.5", "4"}));
    row.Refresh(); // nothing changed: no local change reported
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Rows, RatioLowerBoundFromOutsideStatesTheReciprocal) {
    struct Case {
        const char* text;
        double stated; // GetBound(G2, b, a): w_b <= stated * w_a
        const char* shown;
        bool message;
    };
    const Case cases[] = {
        {"2", 0.5, "2", false},
        {"0", 0.5, "2", false}, // zero and negatives state nothing
        {"-1", 0.5, "2", false},
        {"abc", 0.5, "2", true},
        {"nan", 0.5, "2", true},
        {"inf", 0.5, "2", true},
        {"4", 0.25, "4", false},
        {"1e-300", 10000.0, "0.0001", false}, // reciprocal beyond NoBound: no statement
        {"0.5", 2.0, "0.5", false},
        {"5e-324", 10000.0, "0.0001", false}, // reciprocal overflows to inf
    };
    TWeightConstraint row(host, "G2", "A1", 1, "A2", 2);
    for (const Case& c : cases) {
        host.messages.clear();
        PokeFromOutside("V1G2A1A2", c.text);
        EXPECT_DOUBLE_EQ(model.GetBound("G2", 2, 1), c.stated) << c.text;
        EXPECT_EQ(model.GetBound("G2", 1, 2), 10000.0) << c.text;
        EXPECT_EQ(row.V1()->GetText(), c.shown) << c.text;
        EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u) << c.text;
    }
    EXPECT_EQ(host.changed, std::vector<std::string>(5, "G2"));
    // Both bounds stated by a bar: 1 <= w_A1 / w_A2 <= 1.
    model.SetBound("G2", 2, 1.0, 1);
    model.SetBound("G2", 1, 1.0, 2);
    row.Refresh();
    EXPECT_EQ(row.V1()->GetText(), "1");
    EXPECT_EQ(row.V2()->GetText(), "1");

    // V2 has no handler: a new text changes only the item.
    PokeFromOutside("V2G2A1A2", "3");
    EXPECT_EQ(row.V2()->GetText(), "3");
    EXPECT_EQ(model.GetBound("G2", 1, 2), 1.0);
}

// The window may rebuild its tables when a row reports a change: the row that reported it
// is gone before its own change handling has returned.
TEST_F(Rows, RowsMayBeRemovedByTheRefreshTheyCause) {
    auto rating = std::make_unique<TValueConstraint>(host, "G2", "A1", 1);
    auto ratio = std::make_unique<TWeightConstraint>(host, "G2", "A1", 1, "A2", 2);
    int externals = 0;
    auto owner = std::make_shared<int>();
    rating->V1()->AddExternalListener(owner, [&](TDDEObject*) { ++externals; });
    host.onChanged = [&] { rating.reset(); };
    PokeFromOutside("V1G2A1", "0.4");
    EXPECT_FALSE(rating);
    EXPECT_EQ(externals, 0);
    EXPECT_DOUBLE_EQ(model.GetValueBound("G2", 1, true), 0.4);
    host.onChanged = [&] { ratio.reset(); };
    PokeFromOutside("V1G2A1A2", "2");
    EXPECT_FALSE(ratio);
    EXPECT_DOUBLE_EQ(model.GetBound("G2", 2, 1), 0.5);
    EXPECT_EQ(topic.itemNames(), std::vector<std::string>{});
}
