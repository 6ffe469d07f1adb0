/*
 * Answers modal dialogs from a test whose own call is blocked in the dialog's event loop. An
 * answer is armed before the dialog opens; a zero timer then polls until a modal widget is active
 * and hands it over. Pending polls carry the generation they were armed in, so raising the counter
 * retires them all. The list behind seen must outlive every answer still armed.
 */
#include "support_modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace {

int generation = 0;

// Re-arms itself until a modal widget is up (the timer fires inside its event loop); drops
// out once cancelModalAnswers() has been called.
void whenModal(std::function<void(QWidget*)> act, int gen) {
    QTimer::singleShot(0, [act = std::move(act), gen]() mutable {
        if (gen != generation)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(std::move(act), gen);
            return;
        }
        act(modal);
    });
}

} // namespace

void answerNextModal(std::function<void(QWidget*)> answer, QStringList* seen) {
    whenModal(
        [answer = std::move(answer), seen](QWidget* modal) {
            // The text is recorded first because the answer may close the box.
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && seen)
                seen->append(box->text());
            answer(modal);
        },
        generation);
}

void cancelModalAnswers() {
    ++generation;
}

void answerMessageBoxes(QStringList buttons, QStringList* seen) {
    if (buttons.isEmpty())
        return;
    const QString button = buttons.takeFirst();
    answerNextModal(
        [button, rest = buttons, seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            // Armed before the click, since the click may open the next box and not return until
            // that one is answered.
            answerMessageBoxes(rest, seen);
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().remove(QLatin1Char('&')) ==
                    QString(button).remove(QLatin1Char('&'))) {
                    b->click();
                    return;
                }
            }
            // Without a matching button the box is still dismissed, so the blocked call can
            // return.
            box->reject();
        },
        seen);
}
