// Shared pieces of the interval bars: value texts, text-to-number conversion, colours, fonts,
// and the messages the bars show.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;
class QWidget;

namespace elicit {

// A ratio bound of 10000 or more states nothing; below FiniteLimit it counts as stated.
inline constexpr double Unbounded = 10000.0;
inline constexpr double StatedLimit = 9999.999;
// What a SMART/SWING left edge at the origin stores for "no lower bound".
inline constexpr double NoLowerBound = 9999999.0;

inline const QColor Aqua{0, 255, 255};
inline const QColor Teal{0, 128, 128};
inline const QColor Lime{0, 255, 0};
inline const QColor Fuchsia{255, 0, 255};

// One decimal, rounded first to two significant digits: 2.5, 0.3 (0.25), 9.0, 12.0; values
// of 100 and more in exponent form with two significant digits ("3.4E2", five characters so
// that it fits an edit box).
QString FormatBarValue(double v);

// Whole text as a decimal real (blanks around it allowed, as the user sees them).
// Throws TConversionError with "'<text>' is not a valid floating point value" otherwise.
double StrToFloat(const QString& text);

struct TConversionError {
    QString message;
};

// Pixel positions from reals: nearest integer, halves to even.
int RoundPixel(double v);

// The font of the edit boxes and of the row labels of pairwise bars.
QFont EditFont(bool bold = false);
// The scale numbers.
QFont TickFont();
// The font of the statement window's heading and legend.
QFont HeadingFont();
// The font of child names on rating and SMART/SWING bars.
QFont NameFont();

// Draws text in r with font f, made smaller (down to 7 pixels) or elided so that it fits r's
// width: names of up to eight wide characters must not run into the scale.
void DrawFittedText(QPainter& p, const QRect& r, int flags, const QString& text, QFont f);

// A radio button as printed: a circle, filled when checked, at the left of r.
void DrawRadio(QPainter& p, const QRect& r, bool checked);

// A plain OK message box with the program's title.
void ShowMessage(QWidget* parent, const QString& text);

inline const char* ConflictingRatiosText = "Conflicting ratios !";

} // namespace elicit
