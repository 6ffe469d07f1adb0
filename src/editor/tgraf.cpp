/*
 * Builds the node boxes of the model window and turns mouse input on them into clicks, double
 * clicks and drags. A press records the start point, a move past the drag distance hands the
 * gesture to the window, and a release ends in a drop or in NodeClick, which acts by the current
 * tool mode. TakeName ties a new box to its model object through the key kept as the Qt object
 * name, so it must run before code that looks the node up. Linkable values go through a row that
 * the window's link list owns while the box keeps a plain pointer to it.
 */
#include "editor/tgraf.h"

#include "app/tmainform.h"
#include "editor/editorglobals.h"
#include "editor/tlevel.h"
#include "editor/tnet.h"
#include "exchange/tddereal.h"
#include "exchange/tnoderow.h"
#include "model/ahphierarchy.h"
#include "model/ahpobject.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TShapeOwn::TShapeOwn(QWidget* parent) : QWidget(parent) {
    // Presses on the bar pass through to the node box, which handles the whole gesture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShapeOwn::setBrushColor(const QColor& c) {
    m_color = c;
    update();
}

void TShapeOwn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

TSafeArea::TSafeArea(TNet* owner, int left, int top) : QWidget(owner) {
    setGeometry(left, top, 90, 32);
    show();
    // The band is a sibling of the node boxes, so it must lie beneath them or it would cover their
    // clicks.
    lower();
}

// A click on the band beside a node is no click on the background.
void TSafeArea::mousePressEvent(QMouseEvent* e) {
    // An unaccepted press would go on to the parent TNet, which in the placing modes would create
    // a node there.
    e->accept();
}

TGraf::TGraf(TNet* owner, TLevel* column, int x, int y)
    : QWidget(owner), m_net(owner), m_level(column) {
    // The band must exist before SetNodeTop, which moves it too. With y = 100 the box starts at 92
    // and the 32 pixel band at 84, both centred on 100.
    m_safeArea = new TSafeArea(owner, x, y - 16);
    resize(90, BoxHeight);
    SetNodeTop(y - 8);
    // The frame takes one pixel on each side; children stand in the client area inside it.
    m_client = new QWidget(this);
    m_client->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_client->setGeometry(1, 1, width() - 2, BoxHeight - 2);
    m_intervalBar = new TShapeOwn(m_client);
    m_intervalBar->setGeometry(0, 0, width(), BoxHeight - 1);
    m_textLabel = new QLabel(m_client);
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textLabel->setFont(nodeFont());
    m_textLabel->move(1, 0);
    m_textLabel->setContentsMargins(0, 0, 0, 0);
}

TGraf::~TGraf() {
    // The band is a child of the window and not of this box, so Qt would not delete it along with
    // the box.
    delete m_safeArea;
}

void TGraf::setBoxColor(const QColor& c) {
    m_boxColor = c;
    update();
}

void TGraf::SetDisplayName(const QString& text) {
    m_textLabel->setText(text);
    m_textLabel->adjustSize();
    // A font taller than the client area would make the label stick out, so its height is cut to
    // fit.
    m_textLabel->resize(m_textLabel->width(), qMin(m_textLabel->height(), m_client->height()));
    m_displayName = text;
    // The lookup uses key(), that is the object name, so TakeName sets that name before it calls
    // this method.
    if (AhpObject* o = m_net->model()->FindObject(key()))
        o->Caption = text.toStdString();
}

void TGraf::SetNodeTop(int top) {
    move(x(), top);
    m_safeArea->move(m_safeArea->x(), top - 8);
}

void TGraf::SetNodeLeft(int left) {
    move(left, y());
    m_safeArea->move(left, m_safeArea->y());
}

double TGraf::lowerThreshold() const {
    return isGoal() ? 0.001 : 0.00001;
}

bool TGraf::PromptName(QString& value) {
    const QString prompt = QStringLiteral("Name of the ") + m_kindName;
    for (;;) {
        bool ok = false;
        const QString entered =
            QInputDialog::getText(m_net, m_kindName, prompt, QLineEdit::Normal, value, &ok);
        // Cancel always ends the question, whatever text is in the box: the user must be
        // able to give up without first shortening a name that was too long.
        if (!ok)
            return false;
        // Stored before the length check, so that the next round of the dialog offers the rejected
        // text for shortening.
        value = entered;
        if (value.size() > MaxNameLength) {
            showPlainMessage(m_net, QStringLiteral("Maximum length of the name is 8 !"));
            continue;
        }
        return !value.isEmpty();
    }
}

void TGraf::NodeClick() {
    switch (currentToolMode()) {
    case tmConnect:
        m_net->NodeClicked(this);
        break;
    case tmRemove:
        // The removal is queued because this runs inside the node's own mouse handler, which still
        // has to return through the object.
        if (askYesNo(m_net, QStringLiteral("Do you really want to remove the element ?")))
            m_net->queueRemoval(this);
        break;
    case tmRename: {
        QString value;
        if (PromptName(value)) {
            SetDisplayName(value);
            setNameItem(value);
            // Comes last, since the windows told here read the new name from the node and the
            // model.
            m_net->namesChanged();
        }
        break;
    }
    default:
        break;
    }
    m_net->setModified(true);
}

// Scales the interval ends, fractions of 1, to the box width. In a 90 pixel box 0.2 to 0.6 gives
// left 18 and width 54 - 18 = 36.
void TGraf::UpdateIntervalBar() {
    const double lower = GetIntervalEnd(true);
    const double upper = GetIntervalEnd(false);
    const int w = width();
    const int left = int(std::nearbyint(lower * w));
    int barWidth = int(std::nearbyint(upper * w - left));
    // A narrow interval stays visible: 0.5 to 0.51 in 90 pixels rounds to a width of 1 and is
    // drawn 3 wide.
    if (barWidth < 3)
        barWidth = 3;
    m_intervalBar->setGeometry(left, 0, barWidth, BoxHeight - 1);
}

void TGraf::showSelected() {
    setBoxColor(LimeColor);
    m_intervalBar->setBrushColor(LimeColor);
}

// Draws bar, text and frame by hand in window coordinates, so TNet::paint can use a painter that
// is not on this widget.
void TGraf::paintNode(QPainter& p) const {
    const QRect box = geometry();
    p.save();
    p.fillRect(box, m_boxColor);
    const QRect client(box.topLeft() + m_client->pos(), m_client->size());
    p.setClipRect(client);
    if (m_intervalBar->isVisibleTo(const_cast<TGraf*>(this)))
        p.fillRect(m_intervalBar->geometry().translated(client.topLeft()),
                   m_intervalBar->brushColor());
    p.setFont(m_textLabel->font());
    p.setPen(Qt::black);
    p.drawText(m_textLabel->geometry().translated(client.topLeft()), Qt::AlignLeft | Qt::AlignTop,
               m_textLabel->text());
    // Ends the clipping to the client area; the frame drawn next lies outside it.
    p.restore();
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen draws the right and bottom edges one pixel further out, hence the smaller
    // rectangle.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.restore();
}

// Background and frame suffice here, as the bar and the label are child widgets that paint
// themselves.
void TGraf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_boxColor);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TGraf::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressWasDouble = false;
    m_dragging = false;
    m_pressPos = e->position().toPoint();
}

void TGraf::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint here = e->position().toPoint();
    if (!m_dragging) {
        // With the remove tool a shaky press stays a click instead of becoming a drag.
        if (currentToolMode() == tmRemove)
            return;
        if ((here - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        m_net->beginDrag(this);
    }
    m_net->dragOver(mapTo(m_net, here));
}

void TGraf::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        m_net->dragDrop(mapTo(m_net, e->position().toPoint()));
        return;
    }
    // In a double click the first release already called NodeClick; the flag keeps the second from
    // calling it again. A release outside the box cancels the click.
    if (!m_pressWasDouble && rect().contains(e->position().toPoint()))
        NodeClick();
}

void TGraf::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // The second press counts as a press, so a drag can also start from it.
    m_pressed = true;
    m_pressWasDouble = true;
    m_dragging = false;
    m_pressPos = e->position().toPoint();
    NodeDblClick();
}

TDDEReal* TGraf::LowerItem() const {
    return m_row ? m_row->LowerItem() : nullptr;
}

TDDEReal* TGraf::UpperItem() const {
    return m_row ? m_row->UpperItem() : nullptr;
}

TDDEObject* TGraf::NameItem() const {
    return m_row ? m_row->NameItem() : nullptr;
}

void TGraf::createLinkItems(const QString& suffix) {
    auto row = std::make_unique<TNodeRow>(m_net->ConstraintTopic(), suffix.toStdString(), isGoal());
    // Taken before the move below, which leaves the unique_ptr empty.
    m_row = row.get();
    (isGoal() ? m_net->CriterionLinks() : m_net->AlternativeLinks()).add(std::move(row));
    setNameItem(m_displayName);
}

void TGraf::setNameItem(const QString& name) {
    if (m_row)
        m_row->SetDisplayName(name.toStdString());
}

void TGraf::SetUpperValue(double v) {
    if (TDDEReal* item = UpperItem())
        item->SetValue(v);
}

void TGraf::SetLowerValue(double v) {
    // The limit itself counts as zero: a criterion publishes 0 for 0.001 but 0.002 unchanged.
    if (TDDEReal* item = LowerItem())
        item->SetValue(v <= lowerThreshold() ? 0.0 : v);
}

// Has two routes to a key: a prompt plus a new model object, or the given key looked up in the
// model. A given key without a model object still succeeds, with an empty caption.
bool TGraf::TakeName(const QString& name, char kind) {
    AhpHierarchy* model = m_net->model();
    QString display;
    std::string key;
    if (name.isEmpty()) {
        QString entered;
        if (!PromptName(entered)) {
            discard();
            return false;
        }
        key = m_net->newNodeKey(kind);
        if (kind == 'G')
            model->AddGoal(key, entered.toStdString());
        else
            model->AddAlternative(key, entered.toStdString());
        display = entered;
    } else {
        key = name.toStdString();
        const AhpObject* object = kind == 'G' ? static_cast<const AhpObject*>(model->FindGoal(key))
                                              : model->FindAlternative(key);
        if (object)
            display = QString::fromStdString(object->Caption);
    }
    // Checked before the object name is set, so the search for duplicates cannot match this node
    // itself.
    const QString error = m_net->nodeKeyError(QString::fromStdString(key));
    setObjectName(QString::fromStdString(key));
    if (!error.isEmpty()) {
        discard();
        showPlainMessage(m_net, error);
        return false;
    }
    SetDisplayName(display);
    return true;
}

// Deletes nothing; the column's create method calls deleteLater once the constructor has returned.
void TGraf::discard() {
    hide();
    m_safeArea->hide();
    if (m_level)
        m_level->Release();
    // Cleared so that the column is not released a second time through this node.
    m_level = nullptr;
}

void TGraf::releaseLinkItems() {
    if (!m_row)
        return;
    (isGoal() ? m_net->CriterionLinks() : m_net->AlternativeLinks()).remove(m_row);
    // Removing the row freed it, so the pointer is dropped; a second call then returns at once.
    m_row = nullptr;
}
