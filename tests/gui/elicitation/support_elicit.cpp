/*
 * Builds small hierarchies, plays user input into bars and edit boxes, answers message boxes from
 * a timer, and compares a form with its model after a save and reload. A drag is a press, moves
 * and a release, in that order. The message box answerer works while its object lives and shares
 * its state with the pending timer callback. The two picture functions do nothing unless
 * KELVRA_SHOT_DIR is set.
 */
#include "support_elicit.h"

#include "editor/tnet.h"
#include "elicitation/tbar.h"
#include "elicitation/tconstraintform.h"
#include "model/ahphierarchy.h"
#include "results/tweightform.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Criteria get the keys G1, G2 and so on under G0, alternatives A1, A2 and so on. No criterion is
// linked to an alternative here. The calculation runs last, when all nodes and links are in place.
std::unique_ptr<AhpHierarchy> makeModel(int criteria, int alternatives) {
    auto m = AhpHierarchy::Create("M");
    // Node positions for a model window: the top, its criteria and the alternatives in
    // three columns.
    AhpGoal* top = m->AddGoal("G0", "Goal");
    top->X = 10;
    top->Y = 100;
    m->SetTopGoal("G0");
    for (int c = 1; c <= criteria; ++c) {
        const std::string key = "G" + std::to_string(c);
        AhpGoal* g = m->AddGoal(key, "C" + std::to_string(c));
        g->X = 160;
        // The sum is an int and is narrowed to 16 bits: criterion 3 stands at 130, and the value
        // fits up to c = 818 (32730).
        g->Y = std::int16_t(10 + 40 * c);
        m->Link("G0", key);
    }
    for (int a = 1; a <= alternatives; ++a) {
        AhpObject* alt = m->AddAlternative("A" + std::to_string(a), "Alt" + std::to_string(a));
        alt->X = 320;
        alt->Y = std::int16_t(10 + 40 * a);
    }
    m->Calculation();
    return m;
}

// Held by shared pointer, because a timer callback can still be queued when the answerer is
// destroyed.
struct MessageBoxAnswerer::State {
    QStringList texts;
    bool active = true;
};

namespace {
// Each shot looks once for a modal message box and then queues the next shot. The timer also fires
// inside a dialog's own event loop, so a box opened by a blocking call is answered before that
// call returns.
void armAnswer(const std::shared_ptr<MessageBoxAnswerer::State>& state) {
    QTimer::singleShot(0, qApp, [state] {
        // Ends the chain: without a new shot, the last reference to the state goes with this
        // lambda.
        if (!state->active)
            return;
        // Other modal dialogs stay open; only message boxes are recorded and accepted.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            state->texts << box->text();
            box->accept();
        }
        armAnswer(state);
    });
}
} // namespace

MessageBoxAnswerer::MessageBoxAnswerer() : m_state(std::make_shared<State>()) {
    armAnswer(m_state);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    m_state->active = false;
}

const QStringList& MessageBoxAnswerer::texts() const {
    return m_state->texts;
}

void pressOn(TBar* bar, QPoint pos) {
    QTest::mousePress(bar, Qt::LeftButton, {}, pos);
}

// A move has no button of its own but reports the left one as held, as in a real drag. It is
// delivered synchronously, so the bar has handled it on return.
void moveTo(TBar* bar, QPoint pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(bar->mapToGlobal(pos)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

void releaseAt(TBar* bar, QPoint pos) {
    QTest::mouseRelease(bar, Qt::LeftButton, {}, pos);
}

// Moves one pixel at a time: from x 10 to 13 the bar sees 11, 12 and 13, then the release at 13.
// With equal ends there is only a press and a release.
void dragHorizontally(TBar* bar, QPoint from, int toX) {
    pressOn(bar, from);
    const int step = toX >= from.x() ? 1 : -1;
    for (int x = from.x(); x != toX; x += step)
        moveTo(bar, QPoint(x + step, from.y()));
    releaseAt(bar, QPoint(toX, from.y()));
}

// The widget must be a QLineEdit. An empty text clears the box and still presses Return.
void typeAndEnter(QWidget* edit, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(edit);
    e->setFocus();
    e->selectAll();
    e->del();
    if (!text.isEmpty())
        QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// Only the event is sent; the application's focus widget stays the same.
void leaveBox(QWidget* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

namespace {
// The tolerance grows with the size of b: 1e-9 up to 1, but 5e-6 at 5000.
void expectSameReal(double a, double b, const std::string& what) {
    if (a >= 9999.999 && b >= 9999.999)
        return; // both state nothing
    EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << what;
}
} // namespace

// The reloaded model serves as the reference for both the live model and the windows. A failed
// ASSERT leaves only this function, and the calling test goes on.
void expectMatchesReloaded(AhpHierarchy& model, const std::string& key, TConstraintForm& form) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("reload.kmd")).toStdString();
    ASSERT_TRUE(model.SaveToFile(path));
    auto reloaded = AhpHierarchy::LoadFromFile(path);
    ASSERT_TRUE(reloaded);
    AhpGoal* goal = reloaded->FindGoal(key);
    ASSERT_NE(goal, nullptr);
    const int n = goal->ChildCount();
    const bool ratings = form.statementCase() == TConstraintForm::Case::Ratings;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j)
                continue;
            const std::string at = key + " [" + std::to_string(i) + "," + std::to_string(j) + "]";
            expectSameReal(model.GetBound(key, i, j), reloaded->GetBound(key, i, j), "bound " + at);
            expectSameReal(model.GetImpliedBound(key, i, j), reloaded->GetImpliedBound(key, i, j),
                           "implied " + at);
        }
        if (ratings) {
            EXPECT_DOUBLE_EQ(model.GetValueBound(key, i, true),
                             reloaded->GetValueBound(key, i, true));
            EXPECT_DOUBLE_EQ(model.GetValueBound(key, i, false),
                             reloaded->GetValueBound(key, i, false));
        }
    }
    // What the local weight window shows.
    TWeightForm* local = form.localWeights();
    ASSERT_NE(local, nullptr);
    // Checked before the loop, which asks for bars 1 to n.
    ASSERT_EQ(local->barCount(), n);
    for (int k = 1; k <= n; ++k) {
        // Ratings are compared with the value bounds, other statements with the closure weight
        // bounds.
        const double lo = ratings ? reloaded->GetValueBound(key, k, true)
                                  : reloaded->GetClosureWeightBound(key, k, true);
        const double hi = ratings ? reloaded->GetValueBound(key, k, false)
                                  : reloaded->GetClosureWeightBound(key, k, false);
        EXPECT_NEAR(local->bar(k).Lower(), lo, 1e-9) << "local weight " << k;
        EXPECT_NEAR(local->bar(k).Upper(), hi, 1e-9) << "local weight " << k;
    }
    // The overall value intervals at the top, and the global weight window when there is one.
    if (reloaded->TopGoal) {
        const std::string top = reloaded->TopGoal->Name;
        for (int a = 1; a <= reloaded->Alternatives.Count(); ++a) {
            EXPECT_NEAR(model.GetWeightBound(top, a, true), reloaded->GetWeightBound(top, a, true),
                        1e-9);
            EXPECT_NEAR(model.GetWeightBound(top, a, false),
                        reloaded->GetWeightBound(top, a, false), 1e-9);
            // The global window is optional, and alternatives beyond its bar count are skipped.
            if (form.net() && form.net()->weightForm() &&
                form.net()->weightForm()->barCount() >= a) {
                EXPECT_NEAR(form.net()->weightForm()->bar(a).Lower(),
                            reloaded->GetWeightBound(top, a, true), 1e-9);
                EXPECT_NEAR(form.net()->weightForm()->bar(a).Upper(),
                            reloaded->GetWeightBound(top, a, false), 1e-9);
            }
        }
    }
}

void shoot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("KELVRA_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The picture is put together from each window's own grab, so the overlap follows the sort below
// and not the real stacking.
void shootScreen(const QString& name) {
    const QString dir = qEnvironmentVariable("KELVRA_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage image(screen.size(), QImage::Format_RGB32);
    image.fill(QColor(90, 110, 130));
    QPainter p(&image);
    // Main window first, then the others (tool windows on top).
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    // The sort is stable: windows of the same kind keep the order Qt listed them in.
    std::stable_sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) {
        return qobject_cast<QMainWindow*>(a) && !qobject_cast<QMainWindow*>(b);
    });
    for (QWidget* w : windows)
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            p.drawPixmap(w->geometry().topLeft() - screen.topLeft(), w->grab());
    p.end();
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
