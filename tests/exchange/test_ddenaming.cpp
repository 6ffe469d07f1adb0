// Names, limits, the topic <-> object path mapping and the number texts of the exchange layer.
#include "exchange/ddelimits.h"
#include "exchange/ddenumbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace DdeLimits;

// Each text runs through both predicates, and every service accepted here is also an accepted
// name. The service rule is narrower: dot-separated elements that don't start with a digit, so
// "kelvra.i4711" passes while "kelvra.4711" is only a name. The repeated letters pin inclusive
// limits, 100 for a service and 255 for a name.
TEST(DdeNaming, ServiceAndItemNameRules) {
    struct Case {
        std::string text;
        bool service;
        bool name;
    };
    const Case cases[] = {
        {"kelvra", true, true},
        {"Excel", true, true},
        {"kelvra.i4711", true, true},
        {"kelvra.i4711_2", true, true},
        {"_x", true, true},
        {"", false, false},
        {"1kelvra", false, true},
        {"kelvra.", false, true},
        {".kelvra", false, true},
        {"kel..vra", false, true},
        {"kel vra", false, true},
        {"kelvra.4711", false, true},
        {"Sheet1 [Book]", false, true},
        {"tab\there", false, false},
        {"new\nline", false, false},
        {std::string("del\x7f"), false, false},
        {std::string(100, 'a'), true, true},
        {std::string(101, 'a'), false, true},
        {std::string(255, 'a'), false, true},
        {std::string(256, 'a'), false, false},
        {"Gr\xc3\xb6\xc3\x9f"
         "e",
         false, true},                      // valid UTF-8
        {"\xc3", false, false},             // truncated sequence
        {"\xc0\xaf", false, false},         // overlong '/'
        {"\xed\xa0\x80", false, false},     // surrogate
        {"\xf4\x90\x80\x80", false, false}, // above U+10FFFF
        {"\xff", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidService(c.text), c.service) << c.text;
        EXPECT_EQ(IsValidName(c.text), c.name) << c.text;
    }
    EXPECT_TRUE(IsValidText(std::string(MaxTextLength, 'x')));
    EXPECT_FALSE(IsValidText(std::string(MaxTextLength + 1, 'x')));
    // Short enough, but the lead byte is followed by '(' instead of a continuation byte, so the
    // encoding alone makes it fail.
    EXPECT_FALSE(IsValidText("\xc3("));
    // The bus name is a fixed prefix plus the service, and the reverse strips that prefix; a name
    // under another prefix yields an empty result.
    EXPECT_EQ(BusNameOf("kelvra.i12"), "org.kelvra.Exchange.kelvra.i12");
    EXPECT_EQ(ServiceOfBusName("org.kelvra.Exchange.kelvra.i12"), "kelvra.i12");
    EXPECT_FALSE(ServiceOfBusName("org.other.kelvra"));
}

// Every valid name maps to a path of D-Bus path characters that maps back to it, and no other
// spelling of a path is accepted (one topic, one path).
TEST(DdeNaming, TopicPathsRoundTripAndAreCanonical) {
    // The fixed seed draws the same topics in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The last two bytes form one UTF-8 character but are drawn separately, so a topic can hold a
    // lone half, which IsValidName refuses below.
    const std::string alphabet = "aZ09_ .-/[]:\\\xc3\xa4";
    int checked = 0;
    for (int n = 0; n < 2000; ++n) {
        std::string topic;
        const int len = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < len; ++i)
            topic += alphabet[rng() % alphabet.size()];
        if (!IsValidName(topic))
            continue;
        ++checked;
        const std::string path = TopicPath(topic);
        const std::string element = path.substr(RootPath.size() + 1);
        ASSERT_EQ(path.substr(0, RootPath.size() + 1), std::string(RootPath) + "/");
        for (char c : element)
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << path;
        ASSERT_EQ(TopicOfPath(path), topic);
    }
    // Keeps the loop from passing emptily: if IsValidName refused nearly everything, no path would
    // be checked.
    EXPECT_GT(checked, 500);
    const std::string root(RootPath);
    // An escape is an underscore and two hex digits: _20 is the space, and the 1 after it stands
    // for itself.
    EXPECT_EQ(TopicOfPath(root + "/NEW_201"), "NEW 1");
    // Among the refused spellings, _41 is 'A', which needs no escape, _2A has an upper-case hex
    // digit, and _0a decodes to a newline, which no valid name holds.
    for (const std::string& bad : std::vector<std::string>{
             root, root + "/", root + "/a/b", root + "/a_2", root + "/a_", root + "/_41",
             root + "/_2A", root + "/_0a", root + "/x_zz", "/other/NEW1", root + "x/NEW1"})
        EXPECT_FALSE(TopicOfPath(bad)) << bad;
}

// The whole text must be a number apart from surrounding blanks. Underflow stays finite, so 1e-400
// reads as 0, while 1e999 overflows to NotFinite. Both failing kinds carry the value 0, so only
// the kind tells "abc" from a real zero.
TEST(DdeNumberText, ParsingClassifiesTexts) {
    struct Case {
        const char* text;
        DdeNumberKind kind;
        double value;
    };
    const Case cases[] = {
        {"0.5", DdeNumberKind::Finite, 0.5},    {"  2.25\t", DdeNumberKind::Finite, 2.25},
        {"+3", DdeNumberKind::Finite, 3},       {"-1e-3", DdeNumberKind::Finite, -0.001},
        {"1E4", DdeNumberKind::Finite, 10000},  {".5", DdeNumberKind::Finite, 0.5},
        {"1e-400", DdeNumberKind::Finite, 0},   {"abc", DdeNumberKind::NotNumber, 0},
        {"", DdeNumberKind::NotNumber, 0},      {"   ", DdeNumberKind::NotNumber, 0},
        {"1,5", DdeNumberKind::NotNumber, 0},   {"2x", DdeNumberKind::NotNumber, 0},
        {"1 2", DdeNumberKind::NotNumber, 0},   {"+-1", DdeNumberKind::NotNumber, 0},
        {"0x10", DdeNumberKind::NotNumber, 0},  {"nan", DdeNumberKind::NotFinite, 0},
        {"-inf", DdeNumberKind::NotFinite, 0},  {"Infinity", DdeNumberKind::NotFinite, 0},
        {"1e999", DdeNumberKind::NotFinite, 0},
    };
    for (const Case& c : cases) {
        const DdeNumber n = ParseDdeNumber(c.text);
        EXPECT_EQ(n.kind, c.kind) << c.text;
        EXPECT_EQ(n.value, c.value) << c.text;
    }
}

// Negative zero loses its sign and NaN becomes "0", so neither leaves a text that reads back as
// something other than a plain zero.
TEST(DdeNumberText, FormattingIsGeneralWith15DigitsAndReadsBack) {
    EXPECT_EQ(FormatDdeNumber(0.5), "0.5");
    EXPECT_EQ(FormatDdeNumber(1.0), "1");
    EXPECT_EQ(FormatDdeNumber(10000.0), "10000");
    EXPECT_EQ(FormatDdeNumber(0.0001), "0.0001");
    EXPECT_EQ(FormatDdeNumber(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FormatDdeNumber(-0.0), "0");
    EXPECT_EQ(FormatDdeNumber(NAN), "0");
    std::mt19937_64 rng(11);
    // Drawing the exponent rather than the value spreads the magnitudes evenly over the decades
    // from 1e-12 to 1e12; odd and even rounds give the two signs.
    std::uniform_real_distribution<double> exponent(-12, 12);
    for (int i = 0; i < 1000; ++i) {
        const double v = std::pow(10.0, exponent(rng)) * (i % 2 ? 1 : -1);
        const DdeNumber back = ParseDdeNumber(FormatDdeNumber(v));
        ASSERT_EQ(back.kind, DdeNumberKind::Finite);
        // Rounding to 15 significant digits shifts a value by at most 5e-15 of its size, so a
        // relative bound of 1e-14 holds where exact equality would not.
        ASSERT_NEAR(back.value, v, std::fabs(v) * 1e-14);
    }
}
