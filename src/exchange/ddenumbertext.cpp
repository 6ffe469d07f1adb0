/*
 * Converts between text and double without regard to the locale. Parsing trims the text and then
 * requires that the number fills all that remains, while formatting rounds, so a value need not
 * survive the round trip exactly.
 */
#include "exchange/ddenumbertext.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

DdeNumber ParseDdeNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is removed here. The second test stops
    // "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return {};
    }
    if (text.empty())
        return {};
    double v = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Tested before the range error, so that "1e999x" counts as not a number rather than as out of
    // range.
    if (end != last)
        return {};
    if (ec == std::errc::result_out_of_range) {
        // Both overflow and underflow end here (v untouched); a negative exponent means the
        // magnitude is too small for a double, which reads as 0.
        const auto e = text.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-')
            return {DdeNumberKind::Finite, 0.0};
        return {DdeNumberKind::NotFinite, 0.0};
    }
    if (ec != std::errc())
        return {};
    if (!std::isfinite(v))
        return {DdeNumberKind::NotFinite, 0.0};
    return {DdeNumberKind::Finite, v};
}

std::string FormatDdeNumber(double v) {
    if (!std::isfinite(v))
        return "0";
    if (v == 0.0)
        v = 0.0; // no "-0"
    char buffer[64];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written "0.3".
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}
