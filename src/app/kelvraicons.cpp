/*
 * Paints the program's icons with QPainter instead of loading image files. Each icon function
 * hands drawn() a painting routine that works on a 16 x 16 grid, and drawn() runs it once per
 * pixel size; tree() serves both the program icon and the model toolbar button. Within a routine
 * later shapes cover earlier ones, so the order of the calls matters.
 */
#include "app/kelvraicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// The icon holds the picture at size and at twice size: 16 gives pixmaps of 16 and 32 pixels, so a
// high-density screen gets a sharp one.
QIcon drawn(int size, const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (int s : {size, size * 2}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // At s = 32 one grid unit becomes two pixels, pen widths included.
        p.scale(s / 16.0, s / 16.0);
        draw(p);
        // The painter must let go of the pixmap before it is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void tree(QPainter& p) {
    p.setPen(QPen(Qt::black, 0.8));
    // Connectors come first, so that the boxes cover their ends.
    for (int y : {2, 7, 12})
        p.drawLine(QPointF(5.5, 7.5), QPointF(10, y + 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1, 5.5, 5, 4));
    p.setBrush(QColor(0x00, 0xFF, 0xFF));
    p.drawRect(QRectF(1.5, 8, 4, 1));
    p.setBrush(QColor(0xFF, 0xFF, 0x00));
    for (int y : {0, 5, 10})
        p.drawRect(QRectF(10, y + 0.5, 5, 3.5));
}

} // namespace

QIcon TKelvraIcons::Program() {
    return drawn(32, tree);
}

QIcon TKelvraIcons::ModelToolbar() {
    return drawn(16, tree);
}

QIcon TKelvraIcons::WeightingToolbar() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 0.8));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        for (int x : {1, 8, 15})
            p.drawLine(QPointF(x, 6.5), QPointF(x, 9.5));
        p.setBrush(QColor(0x00, 0xFF, 0xFF));
        p.drawRect(QRectF(4, 4, 7, 8));
        p.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
        p.drawRect(QRectF(5.5, 4, 3.5, 8));
    });
}

QIcon TKelvraIcons::Open() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QPen(QColor(0x60, 0x48, 0x10), 0.8));
        p.setBrush(QColor(0xF0, 0xC8, 0x50));
        QPainterPath back;
        back.moveTo(1, 3);
        back.lineTo(6, 3);
        back.lineTo(7.5, 4.5);
        back.lineTo(13, 4.5);
        back.lineTo(13, 13);
        back.lineTo(1, 13);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(0xFF, 0xE0, 0x80));
        QPolygonF front({QPointF(1, 13), QPointF(3.5, 7), QPointF(15.5, 7), QPointF(13, 13)});
        p.drawPolygon(front);
    });
}

QIcon TKelvraIcons::Save() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QPen(QColor(0x10, 0x20, 0x50), 0.8));
        p.setBrush(QColor(0x30, 0x50, 0xA0));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(4.5, 10, 7, 4.5));
    });
}
