/*
 * Runs the tool window whose six buttons set the editing mode of the main form. The mode value
 * doubles as the button's id in an exclusive group, so the pressed button can be turned back into
 * a mode without a table. Clicks pass the mode on at once, and showing the window passes it on
 * again.
 */
#include "editor/tmodeltoolbar.h"

#include "app/tmainform.h"
#include "app/tooltypes.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QShowEvent>
#include <QToolButton>

TModelToolBar::TModelToolBar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ModelToolBar"));
    setWindowTitle(QStringLiteral("Model"));
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setFixedSize(117, 132);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // The numbers 6 to 105 are top positions; buttons are 20 pixels high and follow each other at
    // steps of 19 or 20.
    m_alternative = addButton("AlternativeButton", QStringLiteral("Alternative"), 6, tmAlternative);
    m_criteria = addButton("CriteriaButton", QStringLiteral("Criterion"), 25, tmCriterion);
    m_connect = addButton("ConnectButton", QStringLiteral("Connect"), 45, tmConnect);
    m_rename = addButton("RenameButton", QStringLiteral("Rename"), 65, tmRename);
    m_disconnect = addButton("DisconnectButton", QStringLiteral("Disconnect"), 85, tmDisconnect);
    m_remove = addButton("RemoveButton", QStringLiteral("Remove"), 105, tmRemove);
    // Checking a button from code does not emit clicked, so the main form first hears of this mode
    // in showEvent.
    m_alternative->setChecked(true);
    connect(m_alternative, &QToolButton::clicked, this, &TModelToolBar::AlternativeButtonClick);
    connect(m_criteria, &QToolButton::clicked, this, &TModelToolBar::CriteriaButtonClick);
    connect(m_connect, &QToolButton::clicked, this, &TModelToolBar::ConnectButtonClick);
    connect(m_rename, &QToolButton::clicked, this, &TModelToolBar::RenameButtonClick);
    connect(m_disconnect, &QToolButton::clicked, this, &TModelToolBar::DisconnectButtonClick);
    connect(m_remove, &QToolButton::clicked, this, &TModelToolBar::RemoveButtonClick);
}

QToolButton* TModelToolBar::addButton(const char* name, const QString& caption, int top,
                                      quint8 mode) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setGeometry(6, top, 104, 20);
    b->setFocusPolicy(Qt::TabFocus);
    // The mode serves as the id that checkedId() returns in PressedMode.
    m_group->addButton(b, mode);
    return b;
}

quint8 TModelToolBar::PressedMode() const {
    const int id = m_group->checkedId();
    // checkedId() is -1 when no button is down; the alternative mode then stands in.
    return id < 0 ? quint8(tmAlternative) : quint8(id);
}

static void setMode(quint8 mode) {
    // Without a main form there is nobody to tell, and the call does nothing.
    if (TMainForm* main = TMainForm::instance())
        main->setToolMode(mode);
}

void TModelToolBar::AlternativeButtonClick() {
    // A user's click has checked the button already; this covers calls made from code, and the
    // exclusive group releases the others.
    m_alternative->setChecked(true);
    setMode(tmAlternative);
}
void TModelToolBar::CriteriaButtonClick() {
    m_criteria->setChecked(true);
    setMode(tmCriterion);
}
void TModelToolBar::ConnectButtonClick() {
    m_connect->setChecked(true);
    setMode(tmConnect);
}
void TModelToolBar::RenameButtonClick() {
    m_rename->setChecked(true);
    setMode(tmRename);
}
void TModelToolBar::DisconnectButtonClick() {
    m_disconnect->setChecked(true);
    setMode(tmDisconnect);
}
void TModelToolBar::RemoveButtonClick() {
    m_remove->setChecked(true);
    setMode(tmRemove);
}

void TModelToolBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the window again restores the mode of its pressed button (after weighting).
    if (!event->spontaneous())
        setMode(PressedMode());
}

void TModelToolBar::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; the View menu's ToolBar item follows.
    event->accept();
    // Unticks the menu item, which would otherwise still claim that the window is shown.
    if (TMainForm* main = TMainForm::instance())
        main->setToolBarChecked(false);
}
