/*
 * Checks names and texts, and maps services and topics onto D-Bus names and back. The functions
 * that decode also validate their result, so what they return has passed the same check as a name
 * given directly. Those that encode do no checking and leave it to the caller.
 */
#include "exchange/ddelimits.h"

namespace DdeLimits {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsPathChar(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1; // upper-case hex is not produced, so it is not accepted: one path per topic
}

} // namespace

// The lead byte fixes how many bytes follow and the smallest code point allowed for that length;
// each following byte adds six bits. For C3 A9, cp starts at 3 and becomes 3 * 64 + 0x29 = 0xE9,
// which is above the minimum of 0x80.
bool IsUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence ends at index i + extra, which must lie inside the text before the loop
        // reads it.
        if (i + static_cast<std::size_t>(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned cc = p[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // C0 80 decodes to 0, below its minimum of 0x80, and is rejected as overlong.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool IsValidService(std::string_view service) {
    if (service.empty() || service.size() > MaxServiceLength)
        return false;
    bool elementStart = true;
    for (char c : service) {
        if (c == '.') {
            if (elementStart)
                return false; // empty element
            elementStart = true;
            continue;
        }
        const bool ok = elementStart ? (IsAsciiLetter(c) || c == '_')
                                     : (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_');
        if (!ok)
            return false;
        elementStart = false;
    }
    // Still true after a trailing dot, so "a." fails here, while "a..b" fails in the loop.
    return !elementStart;
}

bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength || !IsUtf8(name))
        return false;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without the cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool IsValidText(std::string_view text) {
    return text.size() <= MaxTextLength && IsUtf8(text);
}

std::string BusNameOf(std::string_view service) {
    return std::string(BusNamePrefix) + std::string(service);
}

std::optional<std::string> ServiceOfBusName(std::string_view busName) {
    if (busName.substr(0, BusNamePrefix.size()) != BusNamePrefix)
        return std::nullopt;
    std::string service(busName.substr(BusNamePrefix.size()));
    if (!IsValidService(service))
        return std::nullopt;
    return service;
}

std::string TopicPath(std::string_view topic) {
    static const char* hex = "0123456789abcdef";
    std::string path(RootPath);
    path += '/';
    for (char c : topic) {
        if (IsPathChar(c)) {
            path += c;
        } else {
            // Unsigned, so that the shift gives an index from 0 to 15. The underscore itself is
            // escaped as "_5f", which lets the decoder read each "_" as the start of an escape.
            const auto u = static_cast<unsigned char>(c);
            path += '_';
            path += hex[u >> 4];
            path += hex[u & 0x0F];
        }
    }
    return path;
}

std::optional<std::string> TopicOfPath(std::string_view path) {
    // The length test comes first: it makes the index of the slash valid and rules out an empty
    // element.
    if (path.size() <= RootPath.size() + 1 || path.substr(0, RootPath.size()) != RootPath ||
        path[RootPath.size()] != '/')
        return std::nullopt;
    const std::string_view element = path.substr(RootPath.size() + 1);
    // A topic byte takes at most three path characters, so an element over 765 cannot yield a
    // valid name.
    if (element.size() > 3 * MaxNameLength)
        return std::nullopt;
    std::string topic;
    for (std::size_t i = 0; i < element.size(); ++i) {
        const char c = element[i];
        if (IsPathChar(c)) {
            topic += c;
            continue;
        }
        // Both digits must exist: in "a_2" the escape starts at 1, and 1 + 2 reaches the size of
        // 3.
        if (c != '_' || i + 2 >= element.size())
            return std::nullopt;
        const int hi = HexValue(element[i + 1]);
        const int lo = HexValue(element[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        const char decoded = static_cast<char>(hi * 16 + lo);
        // "_41" would decode to "A" and give that topic a second path.
        if (IsPathChar(decoded))
            return std::nullopt; // escaped although it needs no escape: not our spelling
        topic += decoded;
        i += 2;
    }
    if (!IsValidName(topic))
        return std::nullopt;
    return topic;
}

} // namespace DdeLimits
