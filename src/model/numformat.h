// Number formatting and parsing for the model file: the fixed-width statement values, the
// two-decimal summary values, and a scanner that reads numbers from one line with errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Width of a statement value: sign position, d.dddddddddddddd (15 significant digits),
// "E", exponent sign and four exponent digits.
inline constexpr std::size_t StatementValueWidth = 23;

// Writes v as a 23-character statement value, e.g. 2.5 -> " 2.50000000000000E+0000" and
// -1 -> "-1.00000000000000E+0000". The digits are those of v correctly rounded to 15
// significant digits. v must be finite (every finite double fits the four exponent digits).
std::string FormatStatementValue(double v);

// Writes v in fixed point with two decimals and no padding: 0.45 -> "0.45", 1 -> "1.00".
std::string FormatSummaryValue(double v);

// Reads numbers one after another from a single line. Blanks and tabs between numbers are
// skipped; a number is the whole run of non-blank characters, so "2,5x" is an error rather
// than 2. Whatever follows the last number asked for is never looked at.
class LineNumberScanner {
public:
    explicit LineNumberScanner(std::string_view line) : m_rest(line) {}

    // A decimal integer with an optional sign that fits an int. On failure returns false and
    // leaves a message such as "'2.5' is not an integer" in error().
    bool readInt(int& value);
    // A finite real in any notation from_chars accepts (fixed or scientific, optional
    // leading '+'). "nan" and "inf" are refused: no model value can be infinite.
    bool readReal(double& value);

    // True when only blanks remain.
    bool atEnd() const;
    const std::string& error() const { return m_error; }

private:
    std::optional<std::string_view> nextToken();
    // The next token and its digits without a leading '+' (from_chars takes none).
    std::optional<std::pair<std::string_view, std::string_view>> nextNumberToken();

    std::string_view m_rest;
    std::string m_error;
};
