/*
 * Adds number handling to a linkable value: the value stays text, which GetValue parses on each
 * call and SetValue writes as a local change. Failed conversions go to the value's own handler or,
 * without one, to a handler shared by the process.
 */
#include "exchange/tddereal.h"

#include <utility>

namespace {

std::function<void(const std::string&)>& DefaultHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

constexpr std::size_t MaxQuotedLength = 255;

} // namespace

void TDDEReal::ClientChanged() {
    const std::string& text = ClientItem.text();
    TakeOverClientText(text.empty() ? std::string("0") : text);
}

double TDDEReal::GetValue() {
    const DdeNumber n = ReadValue();
    if (n.kind == DdeNumberKind::Finite)
        return n.value;
    ReportConversionError();
    return 0.0;
}

void TDDEReal::SetValue(double v) {
    SetText(FormatDdeNumber(v));
}

std::string TDDEReal::ConversionMessage(const std::string& text) {
    std::string shown = text;
    if (shown.size() > MaxQuotedLength) {
        std::size_t cut = MaxQuotedLength;
        // Byte 255 is the first one dropped. If a two-byte character fills bytes 254 and 255, cut
        // steps back to 254 and the character goes as a whole.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        shown = shown.substr(0, cut) + "...";
    }
    return shown + "is not a floating point number";
}

void TDDEReal::SetDefaultConversionErrorHandler(std::function<void(const std::string&)> handler) {
    DefaultHandler() = std::move(handler);
}

void TDDEReal::ReportConversionError() {
    const std::string message = ConversionMessage(GetText());
    auto handler = OnConversionError ? OnConversionError : DefaultHandler();
    if (handler)
        handler(message);
}
