// A linkable value whose text is a number.
#pragma once

#include "exchange/ddenumbertext.h"
#include "exchange/tddeobject.h"

#include <functional>
#include <string>

class TDDEReal : public TDDEObject {
public:
    using TDDEObject::TDDEObject;

    // As the base, except that an empty delivered text is taken as "0".
    void ClientChanged() override;
    // The text as a number. A text that is not a finite number reports the text immediately
    // followed by "is not a floating point number" and yields 0.
    double GetValue();
    // The text classified without any report (for handlers that treat NaN and infinities
    // apart from text that is no number at all).
    DdeNumber ReadValue() const { return ParseDdeNumber(GetText()); }
    // SetText with v in general format, up to 15 significant digits.
    void SetValue(double v);

    // The message GetValue reports for text (texts longer than 255 characters are cut).
    static std::string ConversionMessage(const std::string& text);

    // Receives conversion messages of this value; when unset they go to the process-wide
    // handler. Handlers show plain text (the text may come from another program) and must
    // not open a new box while one is open.
    std::function<void(const std::string& message)> OnConversionError;
    static void SetDefaultConversionErrorHandler(std::function<void(const std::string&)> handler);
    void ReportConversionError();
};
