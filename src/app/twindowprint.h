// Printing and copying window images: vector output through a window's own paint function.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

using TPaintFunction = std::function<void(QPainter&)>;

class TWindowPrint {
public:
    // FitPage: as large as the printable page allows (aspect kept); the model window.
    // ScreenSize: the size it has on a 96-dpi screen, shrunk only when larger than the page.
    enum class Scale { FitPage, ScreenSize };

    // Paints content of logical size `size` (screen pixels) on the device, scaled as asked
    // and placed at the top-left of the printable area. Fonts must be set in pixels so they
    // follow the scale; hatch brushes scale too.
    static void PaintOnPage(QPagedPaintDevice& device, QSize size, const TPaintFunction& paint,
                            Scale scale);

    // Shows the print dialog; on OK prints the content. Returns false when the dialog was
    // cancelled or the printer could not be opened (nothing is printed then).
    static bool PrintWithDialog(QWidget* parent, QSize size, const TPaintFunction& paint,
                                Scale scale);

    // Writes a PDF file with the content on one A4 page.
    static bool PrintToPdf(const QString& fileName, QSize size, const TPaintFunction& paint,
                           Scale scale);

    // Puts a bitmap image of the content on the clipboard.
    static void CopyToClipboard(QSize size, const TPaintFunction& paint);

    // Renders the content to an image of `size` on white.
    static QImage Render(QSize size, const TPaintFunction& paint);

    // Runs the print dialog for a printer; tests replace it to answer without a dialog.
    // Returns true when the user confirmed.
    static std::function<bool(QPrinter&, QWidget*)>& dialogRunner();
};
