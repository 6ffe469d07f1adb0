// A fixture with a fresh, empty model window in the shared main window.
#pragma once

#include "app/tmainform.h"
#include "app/tooltypes.h"
#include "editor/talternative.h"
#include "editor/tgoal.h"
#include "editor/tlevel.h"
#include "editor/tnet.h"
#include "support_editor.h"

#include <QMdiSubWindow>
#include <gtest/gtest.h>

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        closeAllModelWindows();
        main = mainForm();
        net = new TNet();
        main->addModelWindow(net);
        processDeferred();
        ASSERT_EQ(net->clientWidth(), 537);
    }
    void TearDown() override { closeAllModelWindows(); }

    void mode(quint8 m) { main->setToolMode(m); }
    // A background click in criterion mode naming the new node.
    TGoal* addCriterion(QPoint at, const QString& name) {
        mode(tmCriterion);
        const int before = int(net->GoalControls().size());
        ModalAnswers answers({"name:" + name});
        clickAt(net, at);
        return net->GoalControls().size() > before ? net->GoalControls().last() : nullptr;
    }
    TAlternative* addAlternative(int y, const QString& name) {
        mode(tmAlternative);
        const int before = int(net->AlternativeControls().size());
        ModalAnswers answers({"name:" + name});
        // x does not matter for alternatives; 3 is left of every node.
        clickAt(net, QPoint(3, y));
        return net->AlternativeControls().size() > before ? net->AlternativeControls().last()
                                                          : nullptr;
    }
    static QPoint centre(const TGraf* n) { return n->geometry().center(); }
    void connect(TGraf* a, TGraf* b) {
        mode(tmConnect);
        clickAt(net, centre(a));
        clickAt(net, centre(b));
    }

    TMainForm* main = nullptr;
    TNet* net = nullptr;
};
