// The link record on the clipboard and the item-name lists served for Paste Link.
#include "exchange/tddeclipboard.h"

#include <QMimeData>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The record is a header line with a version, then service and topic, each line ended by a
// newline. Parse refuses a missing, extra or empty line, another version, and a service or topic
// that breaks the naming rules, such as a 300-character topic.
TEST(TDDEClipboard, RoundTripsAndRefusesAnythingElse) {
    const TDDEClipboard record{"kelvra.i4711", "Model 1 [draft]"};
    EXPECT_EQ(record.Format(), "KelvraLink 1\nkelvra.i4711\nModel 1 [draft]\n");
    const auto back = TDDEClipboard::FromMimeData(*record.ToMimeData());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->DDEService, "kelvra.i4711");
    EXPECT_EQ(back->DDETopic, "Model 1 [draft]");

    for (const std::string& bad : std::vector<std::string>{
             "", "KelvraLink 1\nkelvra\n", "KelvraLink 2\nkelvra\nNEW1\n",
             "KelvraLink 1\nkel vra\nNEW1\n", "KelvraLink 1\nkelvra\n\n",
             "KelvraLink 1\nkelvra\nNEW1\nextra\n", "KelvraLink 1\nkelvra\nNE\tW1\n",
             "KelvraLink 1\nkelvra\n" + std::string(300, 'T') + "\n",
             "KelvraLink 1\nkelvra\n" + std::string(2000, 'T')})
        EXPECT_FALSE(TDDEClipboard::Parse(bad)) << bad.substr(0, 40);
    // The text itself is a valid record, so the refusal comes from its being offered as plain text
    // only.
    QMimeData text;
    text.setText(QString::fromStdString(record.Format())); // plain text is not a link record
    EXPECT_FALSE(TDDEClipboard::FromMimeData(text));
}

// Runs of spaces yield no empty names, and a repeated name keeps its first position: "a b a c b"
// gives a, b, c.
TEST(TDDEClipboard, ItemNameListsSplitAtSpacesEachNameOnce) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"V1G2A1 V2G2A1", {"V1G2A1", "V2G2A1"}},
        {"V1G2A1 V2G2A1 ", {"V1G2A1", "V2G2A1"}},
        {"  a  b ", {"a", "b"}},
        {"a b a c b", {"a", "b", "c"}},
        {"", {}},
        {"single", {"single"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitItemNames(c.text), c.names) << c.text;
    const std::vector<std::string> names = {"NameG1", "LowerG1", "UpperG1"};
    // Joining and splitting are inverse here because the names are distinct and hold no spaces.
    EXPECT_EQ(SplitItemNames(JoinItemNames(names)), names);
}
