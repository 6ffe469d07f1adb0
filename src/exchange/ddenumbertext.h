// Text <-> real conversion of the linkable values (locale independent, "." as the point).
#pragma once

#include <string>
#include <string_view>

enum class DdeNumberKind {
    Finite,    // value holds the number
    NotNumber, // not a number at all ("abc", "", "1,5", "2x")
    NotFinite, // "nan", "inf", or out of the range of a double ("1e999")
};

struct DdeNumber {
    DdeNumberKind kind = DdeNumberKind::NotNumber;
    double value = 0.0; // 0 unless kind is Finite
};

// Reads a whole text as one number: blanks around it are allowed, an optional sign, fixed or
// scientific notation.
DdeNumber ParseDdeNumber(std::string_view text);
// General format with up to 15 significant digits: 0.5 -> "0.5", 10000 -> "10000",
// 0.0001 -> "0.0001", 1e-05 -> "1e-05". Non-finite values are written "0".
std::string FormatDdeNumber(double v);
