/*
 * Turns the service and topic names of a copying instance into a short text record, carries it
 * over the clipboard under its own MIME type and reads it back. Format and Parse handle the text,
 * while ToMimeData and FromMimeData wrap them for Qt. The last two functions join and split the
 * space-separated item names, which are not part of the record.
 */
#include "exchange/tddeclipboard.h"

#include "exchange/ddelimits.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <algorithm>

namespace {

constexpr std::string_view Header = "KelvraLink 1";
constexpr std::size_t MaxRecordLength = 1024;

QString MimeName() {
    return QString::fromLatin1(TDDEClipboard::MimeType.data(),
                               static_cast<qsizetype>(TDDEClipboard::MimeType.size()));
}

} // namespace

std::string TDDEClipboard::Format() const {
    return std::string(Header) + "\n" + DDEService + "\n" + DDETopic + "\n";
}

std::optional<TDDEClipboard> TDDEClipboard::Parse(std::string_view text) {
    if (text.size() > MaxRecordLength)
        return std::nullopt;
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // The newline after the third line leaves text empty and ends the loop, so the record has
        // three lines with or without it. One more newline adds an empty fourth line, and the
        // record is refused.
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    if (lines.size() != 3 || lines[0] != Header || !DdeLimits::IsValidService(lines[1]) ||
        !DdeLimits::IsValidName(lines[2]))
        return std::nullopt;
    return TDDEClipboard{std::string(lines[1]), std::string(lines[2])};
}

std::unique_ptr<QMimeData> TDDEClipboard::ToMimeData() const {
    auto data = std::make_unique<QMimeData>();
    data->setData(MimeName(), QByteArray::fromStdString(Format()));
    return data;
}

std::optional<TDDEClipboard> TDDEClipboard::FromMimeData(const QMimeData& data) {
    if (!data.hasFormat(MimeName()))
        return std::nullopt;
    const QByteArray bytes = data.data(MimeName());
    if (static_cast<std::size_t>(bytes.size()) > MaxRecordLength)
        return std::nullopt;
    // Parse reads bytes in place but returns strings of its own, so the result does not depend on
    // this buffer.
    return Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string JoinItemNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += ' ';
        text += name;
    }
    return text;
}

std::vector<std::string> SplitItemNames(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto end = text.find(' ');
        const std::string_view name = text.substr(0, end);
        // Two spaces in a row give an empty name, which is skipped: "a  b a" yields a, b.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.emplace_back(name);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return names;
}
