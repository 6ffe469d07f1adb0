// Printing and copying window images: vector output through a window's own paint function.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QWidget;

using TPaintFunction = std::function<void(QPainter&)>;

class TWindowPrint {
public:
    // Paints content of logical size `size` on the device, scaled to fit the printable page
    // (never enlarged beyond 4x, aspect kept) and centred horizontally at the top.
    static void PaintScaledToPage(QPagedPaintDevice& device, QSize size, const TPaintFunction& paint);

    // Shows the print dialog; on OK prints the content scaled to the page. Returns false when
    // the dialog was cancelled or no printer could be opened.
    static bool PrintWithDialog(QWidget* parent, QSize size, const TPaintFunction& paint);

    // Writes a PDF file with the content (used by tests and for printing to file).
    static bool PrintToPdf(const QString& fileName, QSize size, const TPaintFunction& paint);

    // Puts a bitmap image of the content on the clipboard.
    static void CopyToClipboard(QSize size, const TPaintFunction& paint);

    // Renders the content to an image of `size` on white.
    static QImage Render(QSize size, const TPaintFunction& paint);
};
