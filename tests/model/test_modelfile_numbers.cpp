// Statement and summary value formatting and the line number scanner.
#include "model/numformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The same field built from printf's %E, an independent formatter: "2.50000000000000E+00"
// with its exponent widened to four digits and a blank for a positive sign.
std::string viaPrintf(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", v);
    std::string s(buf);
    // The search is for the exponent mark; a formatted finite value holds just one E, so
    // everything before it is sign and mantissa.
    const auto e = s.find('E');
    // Skipping two characters drops the E and the exponent sign that %E prints every time, leaving
    // bare digits: "E-04" gives "04", which the loop pads to "0004".
    std::string exponent = s.substr(e + 2);
    while (exponent.size() < 4)
        exponent.insert(exponent.begin(), '0');
    // printf already writes the minus of a negative number, so a blank is added just for the
    // others. This keeps both kinds equally wide.
    std::string out = (s[0] == '-') ? "" : " ";
    out += s.substr(0, e + 2) + exponent;
    return out;
}

} // namespace

// The expected texts are written out by hand and cover rounding in the last digit, zero,
// three-digit exponents and both ends of the double range. Each has 23 characters: sign, digit,
// point, 14 decimals, E, exponent sign and four exponent digits.
TEST(StatementValue, FixedCases) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.5, " 2.50000000000000E+0000"},
        {-1.0, "-1.00000000000000E+0000"},
        {0.0, " 0.00000000000000E+0000"},
        {1.0 / 3.0, " 3.33333333333333E-0001"},
        {2.0 / 3.0, " 6.66666666666667E-0001"},
        {10000.0, " 1.00000000000000E+0004"},
        {9999.999, " 9.99999900000000E+0003"},
        {1e300, " 1.00000000000000E+0300"},
        {-4.5e-120, "-4.50000000000000E-0120"},
        {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
        {std::numeric_limits<double>::max(), " 1.79769313486232E+0308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatStatementValue(c.value), c.text) << c.value;
        EXPECT_EQ(std::strlen(c.text), StatementValueWidth);
    }
}

TEST(StatementValue, AgreesWithPrintfAndReadsBackTo15Digits) {
    // The fixed seed repeats the same values on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int n = 0; n < 20000; ++n) {
        // The product stays below 1e301 in magnitude, inside the range of double, so no infinity
        // reaches the formatter.
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const std::string text = FormatStatementValue(v);
        ASSERT_EQ(text, viaPrintf(v));
        ASSERT_EQ(text.size(), StatementValueWidth);
        LineNumberScanner scanner(text);
        double back = 0;
        // A positive value starts with a blank, so this also requires the scanner to skip leading
        // blanks.
        ASSERT_TRUE(scanner.readReal(back)) << text;
        // 15 significant digits survive the trip both ways (DBL_DIG): writing again gives
        // the same text, and the value moved by at most half a unit in the 15th digit.
        EXPECT_EQ(FormatStatementValue(back), text);
        // Half a unit in the 15th digit is relatively largest for a mantissa near 1, where it is
        // 5e-15; the rest of the factor leaves room for rounding when the text is read.
        EXPECT_LE(std::abs(back - v), std::abs(v) * 5.1e-15);
    }
}

// The halves depend on the stored binary value: 0.675 and 12.345 are stored slightly above the
// decimal and round up, while 0.125 is exact, a true tie, and goes to the even digit, 0.12.
TEST(SummaryValue, TwoDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.45, "0.45"},  {1.0, "1.00"},     {0.0, "0.00"},     {0.675, "0.68"},
                 {0.125, "0.12"}, {2.0 / 3, "0.67"}, {12.345, "12.35"}, {-0.5, "-0.50"}};
    for (const auto& c : cases) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", c.value);
        EXPECT_EQ(FormatSummaryValue(c.value), buf) << c.value;
        EXPECT_EQ(FormatSummaryValue(c.value), c.text) << c.value;
    }
}

TEST(LineNumberScanner, ReadsStatementLinesAndReportsBadTokens) {
    {
        LineNumberScanner s("3  1.5\t1 trailing words ignored");
        int i = 0, j = 0;
        double v = 0;
        ASSERT_TRUE(s.readInt(i));
        ASSERT_TRUE(s.readReal(v));
        ASSERT_TRUE(s.readInt(j));
        EXPECT_EQ(i, 3);
        EXPECT_EQ(v, 1.5);
        EXPECT_EQ(j, 1);
        // Three successful reads leave the words unread, so a caller that wants nothing after the
        // numbers has to ask atEnd() itself.
        EXPECT_FALSE(s.atEnd());
    }
    const struct {
        const char* line;
        bool isInt;
        bool ok;
        double value;
        const char* error;
    } cases[] = {
        {"12", true, true, 12, ""},
        {"+7", true, true, 7, ""},
        {"-1", true, true, -1, ""},
        {"2.5", true, false, 0, "'2.5' is not an integer"},
        {"99999999999", true, false, 0, "'99999999999' is out of range"},
        {"+-3", true, false, 0, "'+-3' is not a number"},
        {"   ", true, false, 0, "a number is missing"},
        {" 2.50000000000000E+0000", false, true, 2.5, ""},
        {"1e-3", false, true, 0.001, ""},
        {".5", false, true, 0.5, ""},
        {"+4", false, true, 4, ""},
        {"2,5x", false, false, 0, "'2,5x' is not a number"},
        {"1e999", false, false, 0, "'1e999' is out of range"},
        {"nan", false, false, 0, "'nan' is not a finite number"},
        {"-inf", false, false, 0, "'-inf' is not a finite number"},
        {"", false, false, 0, "a number is missing"},
    };
    for (const auto& c : cases) {
        // A new scanner for every row keeps the error of one row from showing up in the next.
        LineNumberScanner s(c.line);
        bool ok = false;
        double got = 0;
        if (c.isInt) {
            int v = 0;
            ok = s.readInt(v);
            // An int converts to double exactly, so one value column serves both kinds of read.
            got = v;
        } else {
            ok = s.readReal(got);
        }
        EXPECT_EQ(ok, c.ok) << c.line;
        // Value and message are alternatives: after a failed read the number is not compared, and
        // after a successful one the error text is not.
        if (ok)
            EXPECT_EQ(got, c.value) << c.line;
        else
            EXPECT_EQ(s.error(), c.error) << c.line;
    }
}
