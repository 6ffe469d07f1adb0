/*
 * One table ties each status to its description and to the end of its D-Bus error name, and the
 * three functions search it from either side. Whatever finds no row gets a fallback instead of an
 * error.
 */
#include "exchange/ddestatus.h"

#include "exchange/ddelimits.h"

#include <array>
#include <utility>

namespace {

struct StatusInfo {
    DdeStatus status;
    const char* text;
    const char* errorSuffix;
};

// A new status needs a row and a larger array size. A size without its row would leave an entry
// that reads as Ok with null texts.
constexpr std::array<StatusInfo, 9> kStatuses = {{
    {DdeStatus::Ok, "ok", "Ok"},
    {DdeStatus::NoSuchService, "no such service", "NoSuchService"},
    {DdeStatus::NoSuchTopic, "no such topic", "NoSuchTopic"},
    {DdeStatus::NoSuchItem, "no such item", "NoSuchItem"},
    {DdeStatus::InvalidName, "invalid name", "InvalidName"},
    {DdeStatus::InvalidText, "invalid text", "InvalidText"},
    {DdeStatus::Refused, "refused", "Refused"},
    {DdeStatus::Busy, "busy", "Busy"},
    {DdeStatus::NoAnswer, "no answer", "NoAnswer"},
}};

} // namespace

std::string DdeStatusText(DdeStatus status) {
    for (const auto& info : kStatuses)
        if (info.status == status)
            return info.text;
    return "unknown";
}

std::string DdeStatusErrorName(DdeStatus status) {
    for (const auto& info : kStatuses)
        if (info.status == status)
            return std::string(DdeLimits::ErrorPrefix) + info.errorSuffix;
    return std::string(DdeLimits::ErrorPrefix) + "Refused";
}

DdeStatus DdeStatusOfErrorName(const std::string& errorName) {
    // The full name must match, so a bare "Busy" without the prefix ends as Refused.
    for (const auto& info : kStatuses)
        if (errorName == std::string(DdeLimits::ErrorPrefix) + info.errorSuffix)
            return info.status;
    return DdeStatus::Refused;
}
