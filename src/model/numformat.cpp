/*
 * Turns doubles into the model file's number texts and reads numbers back. It uses to_chars and
 * from_chars, which ignore the locale, so the decimal separator is always a point. The scanner
 * holds the unread rest of a line: each read takes one token off it, whether or not that token
 * parses, and a failed read leaves the caller's value alone and the reason in error().
 */
#include "model/numformat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

std::string FormatStatementValue(double v) {
    // to_chars gives "d.dddddddddddddde[+-]xx[x]" (or "-d..."); only the exponent needs
    // widening to four digits.
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific, 14);
    std::string_view digits(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    std::string out;
    out.reserve(StatementValueWidth);
    if (!digits.empty() && digits.front() == '-') {
        out.push_back('-');
        digits.remove_prefix(1);
    } else {
        // The blank holds the sign position, so positive and negative values come out equally
        // wide.
        out.push_back(' ');
    }
    const std::size_t e = digits.find('e');
    if (!std::isfinite(v) || e == std::string_view::npos) {
        // Not representable in the field; callers refuse such values before writing.
        out.append(digits);
        return out;
    }
    out.append(digits.substr(0, e));
    out.push_back('E');
    std::string_view exponent = digits.substr(e + 1);
    out.push_back(exponent.front());
    exponent.remove_prefix(1);
    // to_chars writes at least two exponent digits: "00" gets two zeros in front, "300" gets one.
    // The min keeps the unsigned subtraction from wrapping around.
    out.append(4 - std::min<std::size_t>(4, exponent.size()), '0');
    out.append(exponent);
    return out;
}

std::string FormatSummaryValue(double v) {
    // The largest double has 309 digits before the point; with sign, point and two decimals that
    // makes 313 characters, so the buffer suffices for every value.
    std::array<char, 400> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 2);
    return std::string(buf.data(), res.ptr);
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string quoted(std::string_view token) {
    // A token can be as long as its line, so the message shows only its beginning.
    constexpr std::size_t shown = 40;
    std::string s = "'";
    s.append(token.substr(0, shown));
    if (token.size() > shown)
        s.append("...");
    s.append("'");
    return s;
}

} // namespace

std::optional<std::string_view> LineNumberScanner::nextToken() {
    std::size_t start = 0;
    while (start < m_rest.size() && isBlank(m_rest[start]))
        ++start;
    if (start == m_rest.size()) {
        m_rest = {};
        m_error = "a number is missing";
        return std::nullopt;
    }
    std::size_t end = start;
    while (end < m_rest.size() && !isBlank(m_rest[end]))
        ++end;
    const std::string_view token = m_rest.substr(start, end - start);
    m_rest.remove_prefix(end);
    return token;
}

std::optional<std::pair<std::string_view, std::string_view>> LineNumberScanner::nextNumberToken() {
    const auto token = nextToken();
    if (!token)
        return std::nullopt;
    std::string_view digits = *token;
    // In "+-3" the plus stays, so from_chars refuses the token instead of reading -3. A lone "+"
    // stays as well and fails as not a number.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    return std::pair{*token, digits};
}

bool LineNumberScanner::readInt(int& value) {
    const auto number = nextNumberToken();
    if (!number)
        return false;
    const auto [token, digits] = *number;
    int v = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        m_error = quoted(token) + " is out of range";
        return false;
    }
    // from_chars stops at the first character it cannot use: "2.5" yields 2 with ".5" left over,
    // so the end position is checked too. The second parse, as a real, only chooses between the
    // two messages.
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) {
        double real = 0;
        const auto asReal = std::from_chars(digits.data(), digits.data() + digits.size(), real);
        const bool isReal = asReal.ec == std::errc() && asReal.ptr == digits.data() + digits.size();
        m_error = quoted(token) + (isReal ? " is not an integer" : " is not a number");
        return false;
    }
    value = v;
    return true;
}

bool LineNumberScanner::readReal(double& value) {
    const auto number = nextNumberToken();
    if (!number)
        return false;
    const auto [token, digits] = *number;
    double v = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        m_error = quoted(token) + " is out of range";
        return false;
    }
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) {
        m_error = quoted(token) + " is not a number";
        return false;
    }
    // from_chars itself accepts "inf" and "nan", so they get this far without an error.
    if (!std::isfinite(v)) {
        m_error = quoted(token) + " is not a finite number";
        return false;
    }
    value = v;
    return true;
}

// Looks at the rest without consuming it, so further reads are unaffected.
bool LineNumberScanner::atEnd() const {
    for (char c : m_rest)
        if (!isBlank(c))
            return false;
    return true;
}
