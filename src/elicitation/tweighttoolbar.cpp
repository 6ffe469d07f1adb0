/*
 * Keeps the main form's tool mode in step with a small floating window of two mutually exclusive
 * buttons. Pressing Weighting or showing the window with that button down sets the weighting mode,
 * and closing the window resets the mode and the main form's toolbar check. Rating only shows a
 * message and leaves the mode alone.
 */
#include "elicitation/tweighttoolbar.h"

#include "app/tmainform.h"
#include "app/tooltypes.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QMessageBox>
#include <QShowEvent>
#include <QToolButton>

TWeightToolBar::TWeightToolBar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("WeightToolBar"));
    setWindowTitle(QStringLiteral("Weighting"));
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setFixedSize(120, 51);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_weighting = new QToolButton(this);
    m_weighting->setObjectName(QStringLiteral("Weighting"));
    m_weighting->setText(QStringLiteral("Weighting"));
    m_weighting->setGeometry(6, 5, 104, 20);
    m_rating = new QToolButton(this);
    m_rating->setObjectName(QStringLiteral("Rating"));
    m_rating->setText(QStringLiteral("Rating"));
    m_rating->setGeometry(6, 24, 104, 20);
    for (QToolButton* b : {m_weighting, m_rating}) {
        b->setCheckable(true);
        // The buttons take the keyboard focus by Tab but not by a mouse click.
        b->setFocusPolicy(Qt::TabFocus);
        m_group->addButton(b);
    }
    // setChecked does not emit clicked, so this leaves the main form's mode untouched; showEvent
    // sets it later.
    m_weighting->setChecked(true);
    connect(m_weighting, &QToolButton::clicked, this, &TWeightToolBar::WeightingClick);
    connect(m_rating, &QToolButton::clicked, this, &TWeightToolBar::RatingClick);
}

void TWeightToolBar::WeightingClick() {
    // Needed for direct calls; after a real click the button is already down.
    m_weighting->setChecked(true);
    if (TMainForm* main = TMainForm::instance())
        main->setToolMode(tmWeighting);
}

void TWeightToolBar::RatingClick() {
    // The button stays down (the mode is unchanged) until Weighting is pressed.
    m_rating->setChecked(true);
    QMessageBox::information(this, QStringLiteral("Kelvra"),
                             QStringLiteral("Has not been implemented yet !"));
}

void TWeightToolBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not set the mode again.
    if (!event->spontaneous() && m_weighting->isChecked())
        WeightingClick();
}

void TWeightToolBar::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; node clicks then do nothing (tmNone).
    event->accept();
    if (TMainForm* main = TMainForm::instance()) {
        main->setToolBarChecked(false);
        main->setToolMode(tmNone);
    }
}
