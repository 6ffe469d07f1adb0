/*
 * Answers modal dialogs and plays mouse gestures for the editor's widget tests. ModalAnswers
 * shares its queue with a zero-interval timer that fires inside a dialog's own event loop, so the
 * object must exist before the dialog opens. Clicks go through QTest, while double clicks and
 * drags are sent directly to the widget that grabTarget() finds.
 */
#include "support_editor.h"

#include "gui_support.h"

#include "app/tmainform.h"
#include "editor/tnet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

struct ModalAnswers::State {
    QStringList answers;
    QStringList seen;
    QPointer<QTimer> timer;
};

ModalAnswers::ModalAnswers(QStringList answers) : m_state(std::make_shared<State>()) {
    m_state->answers = std::move(answers);
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    m_state->timer = timer;
    // The timer is a child of qApp, so its slot holds only a weak reference and returns once the
    // state is gone.
    std::weak_ptr<State> weak = m_state;
    QObject::connect(timer, &QTimer::timeout, timer, [weak] {
        auto state = weak.lock();
        if (!state || state->answers.isEmpty())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // One answer is spent on whatever modal widget is up, even one that fits none of the
        // branches below.
        const QString answer = state->answers.takeFirst();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            state->seen << input->labelText();
            if (answer.startsWith(QLatin1String("name:"))) {
                // Drops the five characters of the prefix: "name:Cost" enters "Cost".
                input->setTextValue(answer.mid(5));
                input->accept();
            } else {
                input->reject();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            state->seen << box->text();
            // OK is the default for every word other than yes and no. A box without the wanted
            // button is rejected, so it cannot block the test.
            QMessageBox::StandardButton b = QMessageBox::Ok;
            if (answer == QLatin1String("yes"))
                b = QMessageBox::Yes;
            else if (answer == QLatin1String("no"))
                b = QMessageBox::No;
            if (QAbstractButton* button = box->button(b))
                button->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            state->seen << dialog->windowTitle();
            dialog->reject();
        }
    });
    timer->start();
}

ModalAnswers::~ModalAnswers() {
    // The QPointer is null if qApp has already destroyed the timer, and deleting null does
    // nothing.
    delete m_state->timer.data();
}

const QStringList& ModalAnswers::seen() const {
    return m_state->seen;
}

int ModalAnswers::remaining() const {
    return int(m_state->answers.size());
}

void clickAt(QWidget* w, QPoint pos) {
    QWidget* target = w->childAt(pos) ? w->childAt(pos) : w;
    const QPoint local = target->mapFrom(w, pos);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
}

namespace {
// `buttons` is what is held after the event and `button` what changed: a release passes none and
// left, a drag move left and none.
void send(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
          Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}
} // namespace

QWidget* grabTarget(QWidget* w, QPoint pos) {
    QWidget* target = w->childAt(pos) ? w->childAt(pos) : w;
    // Climbs to the nearest ancestor that accepts mouse events, or to the topmost widget.
    while (target->testAttribute(Qt::WA_TransparentForMouseEvents) && target->parentWidget())
        target = target->parentWidget();
    return target;
}

void doubleClickAt(QWidget* w, QPoint pos) {
    QWidget* target = grabTarget(w, pos);
    const QPoint local = target->mapFrom(w, pos);
    send(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, local, Qt::NoButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonDblClick, local, Qt::LeftButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, local, Qt::NoButton, Qt::LeftButton);
}

void dragFromTo(QWidget* w, QPoint from, QPoint to) {
    // The widget under the press receives every later event of the gesture (mouse grab).
    QWidget* target = grabTarget(w, from);
    auto local = [&](QPoint p) { return target->mapFrom(w, p); };
    send(target, QEvent::MouseButtonPress, local(from), Qt::LeftButton, Qt::LeftButton);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // From x = 10 to 90 the moves fall on 20, 30 and so on; the eighth lands exactly on `to`.
        const QPoint p = from + (to - from) * i / steps;
        send(target, QEvent::MouseMove, local(p), Qt::LeftButton, Qt::NoButton);
    }
    send(target, QEvent::MouseButtonRelease, local(to), Qt::NoButton, Qt::LeftButton);
}

void moveOver(QWidget* w, QPoint pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TMainForm* mainForm() {
    return sharedMainForm();
}

void processDeferred() {
    processDeferredDeletes();
}

void closeAllModelWindows() {
    TMainForm* main = mainForm();
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList()) {
        // Makes close() schedule the deletion that processDeferred() then carries out.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
    }
    processDeferred();
}
