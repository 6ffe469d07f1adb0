// Time per pixel step of dragging an edge of a pairwise bar across its scale, for a criterion
// with ten children and every pair stated, including the model update, the refresh of the
// result windows and the repaint of every window (offscreen). Prints median, p99 and worst.
//
//   bench_statement_drag [--sweeps N]
#include "editor/tnet.h"
#include "elicitation/tcompairbar.h"
#include "elicitation/tconstraintform.h"
#include "model/ahphierarchy.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Top criterion G0 with ten sub-criteria and ten alternatives below each of them.
std::unique_ptr<AhpHierarchy> tenChildren() {
    auto m = AhpHierarchy::Create("bench");
    m->AddGoal("G0", "Goal");
    m->SetTopGoal("G0");
    for (int c = 1; c <= 10; ++c) {
        const std::string key = "G" + std::to_string(c);
        m->AddGoal(key, "C" + std::to_string(c));
        m->Link("G0", key);
    }
    for (int a = 1; a <= 10; ++a)
        m->AddAlternative("A" + std::to_string(a), "Alt" + std::to_string(a));
    return m;
}

// Every pair stated as 1/2 <= w_i / w_j <= 2.
void statePairs(AhpHierarchy& m) {
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j)
            if (i != j)
                m.SetBound("G0", i, 2.0, j);
}

// All 90 ordered pairs bounded with distinct values 2.00, 2.01, ..., 2.89.
void stateDistinct(AhpHierarchy& m) {
    int n = 0;
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j)
            if (i != j)
                m.SetBound("G0", i, 2.0 + 0.01 * n++, j);
}

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct Figures {
    double median = 0, p99 = 0, worst = 0;
    std::size_t steps = 0;
    double computesPerStep = 0; // criteria the model computed, per step
};

Figures summarize(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    Figures f;
    f.steps = t.size();
    if (t.empty())
        return f;
    f.median = t[t.size() / 2];
    f.p99 = t[std::min(t.size() - 1, std::size_t(double(t.size()) * 0.99))];
    f.worst = t.back();
    return f;
}

// Drags the right edge of bar (1, 2) from the scale end to the start and back, `sweeps` times,
// one pixel per step; each step is timed up to the end of the repaint of every window.
Figures dragSweeps(void (*state)(AhpHierarchy&), int sweeps) {
    auto model = tenChildren();
    state(*model);
    model->Calculation();
    auto* net = new TNet(std::move(model));
    net->resize(800, 500);
    net->show();
    TConstraintForm* form = TConstraintForm::Open(net, "G0");
    QApplication::processEvents();
    auto* bar = qobject_cast<TCompairBar*>(form->bars().front());
    const int y = bar->trackRect().top() + 8;
    const int left = bar->ScaleLeft;
    const int right = bar->ScaleRight;
    std::vector<double> times;
    using Clock = std::chrono::steady_clock;
    AhpHierarchy* m = net->model();
    m->ResetComputeCount();
    for (int s = 0; s < sweeps; ++s) {
        // Grab the right edge just outside the band on the track.
        bar->Reposition();
        const int start = bar->bandLeft() + bar->bandWidth() + 3;
        send(bar, QEvent::MouseButtonPress, QPoint(start, y), Qt::LeftButton, Qt::LeftButton);
        auto step = [&](int x) {
            const auto t0 = Clock::now();
            send(bar, QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::LeftButton);
            QApplication::processEvents(); // the posted repaints of every window
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        };
        for (int x = start; x <= right + 2; ++x)
            step(x);
        for (int x = right + 2; x >= left - 2; --x)
            step(x);
        send(bar, QEvent::MouseButtonRelease, QPoint(left - 2, y), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    const double computes =
        double(m->ComputeCount()) / double(std::max<std::size_t>(1, times.size()));
    form->close();
    delete net;
    QApplication::processEvents();
    Figures f = summarize(times);
    f.computesPerStep = computes;
    return f;
}

// The model alone: the right-edge bound of (1, 2) set to every ratio of the pixel sweep
// (W = 160), each SetBound timed (cut or rebuild of the polytope and the recomputation).
Figures engineSweeps(void (*state)(AhpHierarchy&), int sweeps) {
    auto m = tenChildren();
    state(*m);
    m->Calculation();
    std::vector<double> ratios;
    for (int P = 160; P >= 0; --P) {
        const double x = (P - 80.0) * 18.0 / 160.0;
        const double v = x >= 0 ? 1 + x : 1 / (1 - x);
        ratios.push_back(v > 9 ? 10000.0 : v);
    }
    std::vector<double> times;
    using Clock = std::chrono::steady_clock;
    m->ResetComputeCount();
    for (int s = 0; s < sweeps; ++s)
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t k = 0; k < ratios.size(); ++k) {
                const double v = pass == 0 ? ratios[k] : ratios[ratios.size() - 1 - k];
                const auto t0 = Clock::now();
                m->SetBound("G0", 2, v, 1);
                times.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
    Figures f = summarize(times);
    f.computesPerStep = double(m->ComputeCount()) / double(std::max<std::size_t>(1, times.size()));
    return f;
}

void report(const char* what, const Figures& f) {
    std::printf(
        "%-52s steps %5zu  median %7.3f ms  p99 %7.3f ms  worst %7.3f ms  computes/step %.2f\n",
        what, f.steps, f.median, f.p99, f.worst, f.computesPerStep);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int sweeps = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--sweeps") == 0)
            sweeps = std::max(1, std::atoi(argv[i + 1]));
    report("drag, 10 children, every pair stated [1/2, 2]", dragSweeps(statePairs, sweeps));
    report("drag, 10 children, 90 distinct bounds 2.00..2.89", dragSweeps(stateDistinct, sweeps));
    report("engine only, every pair stated [1/2, 2]", engineSweeps(statePairs, sweeps));
    report("engine only, 90 distinct bounds 2.00..2.89", engineSweeps(stateDistinct, sweeps));
    return 0;
}
