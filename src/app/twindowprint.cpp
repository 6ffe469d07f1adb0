/*
 * Sends content drawn by a caller's paint function to a printer, a PDF file or a bitmap. Both
 * paged outputs set up their device and then go through PaintOnPage, which alone decides the
 * scale; the clipboard copy goes through Render, which does not scale. The paint function
 * therefore works in the same logical pixels whatever the target.
 */
#include "app/twindowprint.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

void TWindowPrint::PaintOnPage(QPagedPaintDevice& device, QSize size, const TPaintFunction& paint,
                               Scale scale) {
    // An empty size would make the divisions below divide by zero.
    if (size.isEmpty())
        return;
    QPainter p;
    if (!p.begin(&device))
        return;
    p.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double fit =
        std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
    const double screen = device.logicalDpiX() / 96.0;
    // With ScreenSize at 600 dpi the screen factor is 6.25. If the printable width is 4252 pixels
    // and sets the limit, content 400 wide could grow 10.63 times but gets 6.25, while content 960
    // wide is held to 4.43 to fit.
    const double factor = scale == Scale::FitPage ? fit : std::min(fit, screen);
    // Painter coordinates start at the printable area's top-left corner.
    p.scale(factor, factor);
    // The clip is set after scaling, so it is in content pixels and cuts off whatever is painted
    // outside the given size.
    p.setClipRect(QRect(QPoint(0, 0), size));
    paint(p);
    p.end();
}

// Returns a reference to one static function object, so an assignment through it changes the
// dialog for all later PrintWithDialog calls.
std::function<bool(QPrinter&, QWidget*)>& TWindowPrint::dialogRunner() {
    static std::function<bool(QPrinter&, QWidget*)> runner = [](QPrinter& printer,
                                                                QWidget* parent) {
        if (QPrinterInfo::availablePrinters().isEmpty())
            QMessageBox::warning(parent, QStringLiteral("Kelvra"),
                                 QStringLiteral("No printer is installed. You can still print "
                                                "to a PDF file."));
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return runner;
}

bool TWindowPrint::PrintWithDialog(QWidget* parent, QSize size, const TPaintFunction& paint,
                                   Scale scale) {
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogRunner()(printer, parent))
        return false;
    if (!printer.isValid())
        return false;
    PaintOnPage(printer, size, paint, scale);
    return printer.printerState() != QPrinter::Error;
}

bool TWindowPrint::PrintToPdf(const QString& fileName, QSize size, const TPaintFunction& paint,
                              Scale scale) {
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    PaintOnPage(writer, size, paint, scale);
    // PaintOnPage reports no result, so the file size decides; its painter has ended by now, which
    // completes the document.
    return QFileInfo(fileName).size() > 0;
}

QImage TWindowPrint::Render(QSize size, const TPaintFunction& paint) {
    // A width or height below 1 is raised to 1, because a QImage without pixels cannot be painted
    // on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p);
    p.end();
    return image;
}

void TWindowPrint::CopyToClipboard(QSize size, const TPaintFunction& paint) {
    QGuiApplication::clipboard()->setImage(Render(size, paint));
}
