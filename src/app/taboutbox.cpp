/*
 * Builds the modal About dialog with icon, name, version and a Close button, and centres it
 * whenever it is shown. The constructor fixes the size, and showEvent relies on that size to work
 * out the position.
 */
#include "app/taboutbox.h"

#include "app/kelvraicons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Kelvra"));
    setModal(true);
    // Drops the question mark button a dialog's title bar can carry; there is no context help
    // here.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(TKelvraIcons::Program().pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Kelvra"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    // Set in pixels, not points, so the name keeps its proportion to the fixed window size at any
    // font DPI.
    big.setPixelSize(20);
    big.setBold(true);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version 1.0"), this);
    version->setObjectName(QStringLiteral("Version"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("OKButton"));
    // As the default button it also answers the Enter key.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(20, 20, 20, 14);
    all->addLayout(top);
    all->addSpacing(16);
    all->addLayout(buttons);
    setFixedSize(280, 170);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Centred on the screen of the main window (or the primary screen).
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // On an area of 1280 x 900 at the origin the centre is (639, 449), which puts the 280 x
        // 170 box at (499, 364).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
