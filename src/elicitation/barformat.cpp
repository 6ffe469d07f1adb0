/*
 * Converts the bars' numbers to texts and pixels and back, and supplies the fonts, drawing helpers
 * and message box that go with them. FormatBarValue and StrToFloat are the two directions of an
 * edit box: one makes the short text shown, the other reads what was typed and throws when it is
 * not a number. The functions keep no state between calls.
 */
#include "elicitation/barformat.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace elicit {

QString FormatBarValue(double v) {
    if (!std::isfinite(v))
        return QString();
    char buf[32];
    // Two significant digits first, then one decimal, as "%.1e" rounds correctly.
    std::snprintf(buf, sizeof buf, "%.1e", v);
    const double twoDigits = std::strtod(buf, nullptr);
    // The test uses the rounded value, so 99.6, which rounds to 1.0e+02, is shown as 1.0E2 and not
    // as 100.0.
    if (std::fabs(twoDigits) >= 100.0) {
        // "3.4e+02" -> "3.4E2"
        std::string s(buf);
        const auto e = s.find('e');
        // stoi drops the plus sign and the leading zero: "+02" becomes 2.
        const int exponent = std::stoi(s.substr(e + 1));
        return QString::fromStdString(s.substr(0, e)) + QStringLiteral("E") +
               QString::number(exponent);
    }
    std::snprintf(buf, sizeof buf, "%.1f", twoDigits);
    QString text = QString::fromLatin1(buf);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

double StrToFloat(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    double v = 0.0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (!s.empty() && *first == '+')
        ++first;
    // from_chars ignores the locale and takes no leading plus, hence the skip above. It stops at
    // the first character that does not fit, so comparing ptr with last rejects a text such as
    // 2.5x.
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (s.empty() || ec != std::errc() || ptr != last || !std::isfinite(v))
        throw TConversionError{
            QStringLiteral("'%1' is not a valid floating point value").arg(text)};
    return v;
}

int RoundPixel(double v) {
    return static_cast<int>(std::nearbyint(v));
}

QFont EditFont(bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

QFont TickFont() {
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setPixelSize(9);
    return f;
}

QFont HeadingFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

QFont NameFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    return f;
}

void DrawFittedText(QPainter& p, const QRect& r, int flags, const QString& text, QFont f) {
    // f is a copy, so shrinking it does not reach the caller; at 7 pixels the loop stops and
    // eliding takes over.
    while (QFontMetrics(f).horizontalAdvance(text) > r.width() && f.pixelSize() > 7)
        f.setPixelSize(f.pixelSize() - 1);
    const QFontMetrics fm(f);
    p.setFont(f);
    p.drawText(r, flags, fm.elidedText(text, Qt::ElideMiddle, r.width()));
}

void DrawRadio(QPainter& p, const QRect& r, bool checked) {
    const QRect circle(r.left() + 1, r.top() + 1, 12, 12);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    if (checked) {
        p.setBrush(Qt::black);
        p.drawEllipse(circle.adjusted(3, 3, -3, -3));
    }
}

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvra"), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace elicit
