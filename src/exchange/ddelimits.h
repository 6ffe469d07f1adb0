// Limits of the exchange layer and the checks applied to every name and text that arrives
// from another program, plus the mapping of service and topic names onto D-Bus names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace DdeLimits {

// A service name: dot-separated elements of [A-Za-z_][A-Za-z0-9_]*, 1..MaxServiceLength
// bytes in all ("kelvra", "Excel", "kelvra.i4711"). The shape is what a D-Bus bus name
// element accepts, so a service maps onto a bus name without escaping.
inline constexpr std::size_t MaxServiceLength = 100;
// Topic and item names: 1..MaxNameLength bytes of UTF-8 without control characters
// (below U+0020 and U+007F). Window captions, cell names and object names all fit.
inline constexpr std::size_t MaxNameLength = 255;
// Item texts, poked texts, execute commands and requested replies: at most MaxTextLength
// bytes (64 KiB). A value is a few characters; the longest legitimate text is the list of
// item names of a large selection (a 20 x 40 grid of 30-character names is about 25 KB).
inline constexpr std::size_t MaxTextLength = 65536;
// Time a blocking call to another program may take before it counts as not answering.
inline constexpr int CallTimeoutMs = 3000;

// The D-Bus names the layer lives under.
inline constexpr std::string_view BusNamePrefix = "org.kelvra.Exchange.";
inline constexpr std::string_view RootPath = "/org/kelvra/Exchange";
inline constexpr std::string_view TopicInterface = "org.kelvra.Exchange.Topic";
inline constexpr std::string_view ServerInterface = "org.kelvra.Exchange.Server";
inline constexpr std::string_view ErrorPrefix = "org.kelvra.Exchange.Error.";

bool IsValidService(std::string_view service);
bool IsValidName(std::string_view name); // topics and items
bool IsValidText(std::string_view text);
// True when s is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view s);

// "kelvra" -> "org.kelvra.Exchange.kelvra"; the service must be valid.
std::string BusNameOf(std::string_view service);
// The service a bus name stands for, or nothing if it is not one of ours.
std::optional<std::string> ServiceOfBusName(std::string_view busName);

// Topic <-> object path below RootPath. Every byte outside [A-Za-z0-9] becomes "_" and two
// lower-case hex digits ("NEW 1" -> "/org/kelvra/Exchange/NEW_201"); the mapping is one to
// one, so a path names exactly one topic.
std::string TopicPath(std::string_view topic);
// The topic of a path, or nothing if the path is not RootPath + "/" + one escaped element
// that decodes to a valid name.
std::optional<std::string> TopicOfPath(std::string_view path);

} // namespace DdeLimits
