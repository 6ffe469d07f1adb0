/*
 * Pictures the program's visible top-level windows and composes them into one desktop image.
 * SaveAll grabs the main window first, then the others, saves each bare client image, and paints
 * it into the desktop below a title bar made by drawFrame. fileStem supplies the names of the
 * numbered files. The desktop itself is saved last, when every window has been painted into it.
 */
#include "app/tscreenshot.h"

#include "app/tmainform.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int TitleHeight = 22;
constexpr int Border = 1;

// Joins the object name, or the class name when that is empty, with the caption. Each run of
// characters other than ASCII letters and digits becomes one underscore and the outer ones are
// cut, so class TNet with the caption "Cost (A)" gives "Cost_A_" and finally "tnet-cost_a".
QString fileStem(const QWidget* w) {
    QString stem = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    QString title = w->windowTitle();
    title.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    title.remove(QRegularExpression(QStringLiteral("^_+|_+$")));
    // A caption that equals the stem apart from case is not added a second time.
    if (!title.isEmpty() && title.compare(stem, Qt::CaseInsensitive) != 0)
        stem += QLatin1Char('-') + title;
    return stem.toLower();
}

// A plain window frame (offscreen windows have none) so floating windows read as windows.
// As under a window manager, the window's position is that of its frame; the client area
// lies below the title bar. Returns the client's top-left corner.
QPoint drawFrame(QPainter& p, const QRect& window, const QString& title, bool tool) {
    // The rectangle passed in has the frame's corner but the client's size, so a 300 by 200 client
    // gets a 302 by 224 frame.
    const QRect frame(window.left(), window.top(), window.width() + 2 * Border,
                      window.height() + TitleHeight + 2 * Border);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    const QRect bar(frame.left() + 1, frame.top() + 1, frame.width() - 2, TitleHeight);
    p.fillRect(bar, tool ? QColor(0x4A, 0x6E, 0xA8) : QColor(0x2B, 0x57, 0x97));
    QFont f = QApplication::font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The 28 pixels taken off the elided width are the 6 before the text and the 22 kept free for
    // the close box.
    p.drawText(bar.adjusted(6, 0, -22, 0), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(title, Qt::ElideRight, bar.width() - 28));
    // close box
    const QRect box(bar.right() - 17, bar.top() + 4, 14, 14);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3));
    p.drawLine(QPoint(box.left() + 3, box.bottom() - 3), QPoint(box.right() - 3, box.top() + 3));
    return {frame.left() + Border, frame.top() + Border + TitleHeight};
}

} // namespace

QStringList TScreenshot::SaveAll(TMainForm& main, const QString& dir) {
    QDir().mkpath(dir);
    // Closed windows are deleted later: let that happen so they are not pictured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QStringList written;
    // A file that cannot be written is left out of the returned list and does not stop the others.
    auto save = [&](const QImage& image, const QString& name) {
        const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
        if (image.save(path))
            written << path;
    };

    QList<QWidget*> floating;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &main && w->isVisible() && !w->isMinimized() && w->width() > 0)
            floating << w;
    }
    // Always-on-top tool windows are painted last, as the window manager stacks them.
    std::stable_sort(floating.begin(), floating.end(), [](QWidget* a, QWidget* b) {
        return !(a->windowFlags() & Qt::WindowStaysOnTopHint) &&
               (b->windowFlags() & Qt::WindowStaysOnTopHint);
    });

    const QRect screen = main.availableScreenGeometry();
    QImage desktop(screen.size(), QImage::Format_RGB32);
    desktop.fill(QColor(0x3A, 0x6E, 0xA5));
    QPainter p(&desktop);
    // Window positions are screen coordinates, so the shift maps the screen's top-left corner to
    // pixel 0,0 of the image.
    p.translate(-screen.topLeft());
    if (main.isVisible()) {
        const QPixmap frame = main.grab();
        save(frame.toImage(), QStringLiteral("main"));
        QPoint client = main.geometry().topLeft();
        if (!main.isMaximized() && !main.isFullScreen())
            client = drawFrame(p, main.geometry(), main.windowTitle(), false);
        p.drawPixmap(client, frame);
    }
    int n = 0;
    for (QWidget* w : floating) {
        const QPixmap image = w->grab();
        // The two-digit counter keeps the names distinct when windows share a stem, as in
        // "01-tnet" and "02-tnet".
        save(image.toImage(),
             QStringLiteral("%1-%2").arg(++n, 2, 10, QLatin1Char('0')).arg(fileStem(w)));
        const QPoint client =
            drawFrame(p, w->geometry(), w->windowTitle(), w->windowFlags() & Qt::Tool);
        p.drawPixmap(client, image);
    }
    p.end();
    save(desktop, QStringLiteral("workbench"));
    return written;
}
