// The link record that Copy Link puts on the clipboard and Paste Link reads back, and the
// list of item names the copying instance serves for it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

// Names the conversation a pasting instance opens: DDEService is the instance service of the
// copying instance (DdeBus::instanceService(), e.g. "kelvra.i4711"), so the link reaches that
// very instance even when several run; DDETopic is the topic whose item SelectedItem lists
// the copied items' names.
class TDDEClipboard {
public:
    std::string DDEService;
    std::string DDETopic;

    static constexpr std::string_view MimeType = "application/x-kelvra-link";
    static constexpr std::string_view SelectedItem = "Selected";

    // Three lines: "KelvraLink 1", the service, the topic.
    std::string Format() const;
    // A record read from the clipboard comes from any program: nothing unless it is exactly
    // three lines (at most 1 KiB) with a valid service and topic name.
    static std::optional<TDDEClipboard> Parse(std::string_view text);

    std::unique_ptr<QMimeData> ToMimeData() const;
    static std::optional<TDDEClipboard> FromMimeData(const QMimeData& data);
};

// "a b c": the item names of a selection in row-major order, separated by single spaces.
std::string JoinItemNames(const std::vector<std::string>& names);
// The names of such a text in order, each only once; runs of spaces and a missing space at
// the end separate nothing more (a last name without a space still ends the list).
std::vector<std::string> SplitItemNames(std::string_view text);
