/*
 * Times the drag sessions step by step, the engine's polytope alone, the cddlib and GLPK peers,
 * and a fixed worst case. Benchmarks of one case rebuild the same sessions from the same seeds, so
 * their figures describe the same drags. They take their own clock readings around the work of
 * interest and store them by key after the loop, where the table finds them. The peer runs also
 * check the model's results. Iteration counts are fixed at registration because the session loops
 * walk through a fixed number of steps.
 */
#include "dragbench.h"

#include "dragsession.h"
#include "mindifferencecandidate.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string key(const char* what, int n) {
    return std::string(what) + "/" + std::to_string(n);
}

// Depends on n and c alone, so each benchmark that calls sessions() replays identical drags; n =
// 5, c = 2 gives 5000 + 14 + 1 = 5015.
std::uint64_t criterionSeed(int n, int c) {
    return 1000 * static_cast<std::uint64_t>(n) + 7 * static_cast<std::uint64_t>(c) + 1;
}

std::vector<std::unique_ptr<DragSession>> sessions(const DragCase& dc) {
    std::vector<std::unique_ptr<DragSession>> out;
    for (int c = 0; c < dc.criteria; ++c)
        out.push_back(std::make_unique<DragSession>(dc.n, dc.steps, criterionSeed(dc.n, c)));
    return out;
}

// One iteration = one step of the model's SetBound on the dragged criterion (cut or rebuild,
// then the top's FindWeight along the path).
void modelDrag(benchmark::State& state, DragCase dc) {
    auto all = sessions(dc);
    std::vector<double> steps, tighten, loosen, vertices, loosenSame, loosenChanged;
    std::size_t s = 0;
    for (auto _ : state) {
        // Moves on only when another step is due, so s stays within the sessions as long as the
        // iteration count is criteria * steps: 4 sessions of 500 steps serve exactly 2000
        // iterations.
        if (all[s]->finished())
            ++s;
        DragSession& session = *all[s];
        // Both the direction and the old closure must be taken before advance() moves the session
        // on. The copy is made before t0, so it does not count in the stored time.
        const bool tight = session.nextStep().tighten;
        const TRatioMatrix before = session.model().dragged().Polytope.UpperRatioMatrix();
        const auto t0 = Clock::now();
        session.advance();
        const double ms = millisecondsSince(t0);
        steps.push_back(ms);
        (tight ? tighten : loosen).push_back(ms);
        // The closure is the exact largest ratio over the set: equal closures, equal sets.
        if (!tight)
            (session.model().dragged().Polytope.UpperRatioMatrix() == before ? loosenSame
                                                                             : loosenChanged)
                .push_back(ms);
        vertices.push_back(
            static_cast<double>(session.model().dragged().Polytope.Vertices().size()));
    }
    auto& f = BenchFigures::instance();
    f.setSamples(key("model", dc.n), steps);
    f.setSamples(key("modelTighten", dc.n), tighten);
    f.setSamples(key("modelLoosen", dc.n), loosen);
    f.setSamples(key("vertices", dc.n), vertices);
    f.setSamples(key("loosenSame", dc.n), loosenSame);
    f.setSamples(key("loosenChanged", dc.n), loosenChanged);
    f.setValue(key("statements", dc.n), all.front()->initial().count());
    // Vertices with more than n - 1 tight constraints at the end of the sessions: the engine
    // pairs these with every vertex on the other side of a cut.
    double degenerate = 0.0, total = 0.0;
    for (const auto& session : all)
        for (const TTightSet& z : session->model().dragged().Polytope.TightSets()) {
            total += 1.0;
            // With the weights summing to 1, n - 1 further tight constraints can fix a vertex, so
            // for n = 10 a tenth one makes it degenerate. The stored figure is a share from 0 to 1
            // that the table multiplies by 100.
            degenerate += std::popcount(z.Low) + std::popcount(z.High) > dc.n - 1 ? 1.0 : 0.0;
        }
    f.setValue(key("degenerate", dc.n), total > 0.0 ? degenerate / total : 0.0);
    state.counters["vertices"] = summarize(vertices).median;
}

// The same steps on the polytope alone (admission, cut or rebuild; no value intervals).
void engineDrag(benchmark::State& state, DragCase dc) {
    auto all = sessions(dc);
    std::vector<std::unique_ptr<TWeightPolytope>> polytopes;
    // The sessions only supply the steps here; each polytope starts from its session's initial
    // statements and must receive every step in order to stay in line with it.
    for (const auto& session : all) {
        polytopes.push_back(std::make_unique<TWeightPolytope>());
        polytopes.back()->RebuildFrom(dc.n, session->initial().s);
    }
    std::vector<double> steps, tighten, loosen, loosenChanged;
    std::size_t s = 0;
    for (auto _ : state) {
        if (all[s]->finished())
            ++s;
        const bool tight = all[s]->nextStep().tighten;
        int a = 0, b = 0;
        double v = 0.0;
        all[s]->takeStep(a, v, b);
        const TRatioMatrix before = polytopes[s]->UpperRatioMatrix();
        const auto t0 = Clock::now();
        applyToPolytope(*polytopes[s], a, v, b);
        const double ms = millisecondsSince(t0);
        steps.push_back(ms);
        (tight ? tighten : loosen).push_back(ms);
        // The closure is compared after the time has been taken, and a loosening that leaves it
        // unchanged is kept out of the second list.
        if (!tight && polytopes[s]->UpperRatioMatrix() != before)
            loosenChanged.push_back(ms);
    }
    auto& f = BenchFigures::instance();
    f.setSamples(key("engine", dc.n), steps);
    f.setSamples(key("engineTighten", dc.n), tighten);
    f.setSamples(key("engineLoosen", dc.n), loosen);
    f.setSamples(key("engineLoosenChanged", dc.n), loosenChanged);
}

// Runs `peer` on the first `states` states of every session (the state after each step) and
// checks the model against the peers there.
template <class Peer>
void peerStates(benchmark::State& state, const DragCase& dc, int states, const char* figure,
                Peer peer) {
    auto all = sessions(dc);
    std::vector<double> times;
    std::size_t s = 0;
    for (auto _ : state) {
        // Needs criteria * states iterations, with states no larger than the session's steps. For
        // 4 criteria and 2 states, iterations 1 and 2 use the first session, 3 and 4 the second.
        if (all[s]->done() >= states)
            ++s;
        DragSession& session = *all[s];
        // Advancing the model is setup for the peer, so it is left out of both the library's time
        // and the times list.
        state.PauseTiming();
        session.advance();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        auto result = peer(session);
        times.push_back(millisecondsSince(t0));
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        // A peer that returns points has its vertices matched at each state. The others are
        // checked only at counts 1, 11, 21 and so on, so 50 states give 5 checks per session.
        if constexpr (std::is_same_v<decltype(result), std::vector<Point>>) {
            checkAgainstPeers(session.model(), &result, key(figure, dc.n));
        } else if (session.done() % 10 == 1) {
            checkAgainstPeers(session.model(), nullptr, key(figure, dc.n));
        }
        state.ResumeTiming();
    }
    BenchFigures::instance().setSamples(key(figure, dc.n), times);
}

void cddStates(benchmark::State& state, DragCase dc) {
    const CddPeer cdd;
    peerStates(state, dc, dc.cddStates, "cdd",
               [&cdd](DragSession& s) { return cdd.vertices(s.statements()); });
}

void glpkWeightStates(benchmark::State& state, DragCase dc) {
    const GlpkPeer glpk;
    peerStates(state, dc, dc.glpkStates, "glpkWeights",
               [&glpk](DragSession& s) { return glpk.weightIntervals(s.statements()); });
}

void glpkValueStates(benchmark::State& state, DragCase dc) {
    const GlpkPeer glpk;
    peerStates(state, dc, dc.glpkStates, "glpkValues", [&glpk](DragSession& s) {
        // The value LPs take the children's intervals as input, so these are read from the model,
        // inside the timed call. Appending v to w returns both results as one, and the figure
        // covers the cost of both.
        const auto child = s.model().childIntervals(s.model().dragged());
        auto w = glpk.weightIntervals(s.statements());
        auto v = glpk.valueIntervals(s.statements(), child);
        w.insert(w.end(), v.begin(), v.end());
        return w;
    });
}

// Where a loosening step's time goes: the top's FindWeight alone after marking the dragged
// criterion out of date (its ComputeInner over its vertices, then the top's), and the
// restructured least-difference pass on the same vertices.
void findWeightOnly(benchmark::State& state, DragCase dc) {
    auto all = sessions(dc);
    std::vector<double> findWeight, candidate, separated;
    std::size_t s = 0;
    for (auto _ : state) {
        // Sessions are not advanced here; they take turns in their starting state, so 200
        // iterations over 4 sessions visit each 50 times.
        DragModel& m = all[s++ % all.size()]->model();
        AhpGoal& g2 = m.dragged();
        auto t0 = Clock::now();
        g2.SetWeightInvalid();
        m.model().FindWeight();
        findWeight.push_back(millisecondsSince(t0));
        TDifferenceMatrix md{};
        t0 = Clock::now();
        candidateMinDifference(g2, m.alternatives(), 9999999.0, md);
        candidate.push_back(millisecondsSince(t0));
        TDifferenceMatrix split{};
        t0 = Clock::now();
        const bool separable = separableMinDifference(g2, m.alternatives(), 9999999.0, split);
        separated.push_back(millisecondsSince(t0));
        state.PauseTiming();
        BenchFigures::instance().checked(2);
        // Compared within 1e-12, and only when the split pass returned true. The negated test also
        // catches NaN, for which a plain greater-than would be false.
        for (int r = 1; separable && r <= m.alternatives(); ++r)
            for (int k = 1; k <= m.alternatives(); ++k)
                if (!(std::abs(split[r][k] - g2.MinDifference[r][k]) <= 1e-12)) {
                    BenchFigures::instance().fail(key("separable MinDifference", dc.n) +
                                                  " differs from the model's");
                    // Pushes both loop counters to their end, so one iteration adds at most one
                    // failure line for this comparison.
                    r = k = m.alternatives();
                }
        // No tolerance here: the restructured pass must reproduce the model's figures exactly.
        for (int r = 1; r <= m.alternatives(); ++r)
            for (int k = 1; k <= m.alternatives(); ++k)
                if (md[r][k] != g2.MinDifference[r][k]) {
                    BenchFigures::instance().fail(key("candidate MinDifference", dc.n) +
                                                  " differs from the model's");
                    r = k = m.alternatives();
                }
        state.ResumeTiming();
    }
    BenchFigures::instance().setSamples(key("findWeight", dc.n), findWeight);
    BenchFigures::instance().setSamples(key("candidateMinDifference", dc.n), candidate);
    BenchFigures::instance().setSamples(key("separableMinDifference", dc.n), separated);
}

// The worst case on G2: each loosening step moves one bound a pixel's worth outwards (a
// rebuild), the next step moves it back (a cut).
struct WorstCase {
    // Declared before model, because members are initialised in declaration order and model is
    // built from st.
    Statements st = makeWorstCase(2024);
    DragModel model{st, 10, 99};
};

// Built on first use and shared by the worst-case benchmarks, so changes made to its model carry
// over from one to the next.
WorstCase& worstCase() {
    static WorstCase w;
    return w;
}

void worstDrag(benchmark::State& state) {
    WorstCase& w = worstCase();
    const PairScale scale;
    std::vector<double> loosen, tighten, findWeight;
    int step = 0;
    for (auto _ : state) {
        // Pairs (a, b) walk through the table; a < b keeps a single bar's right edge moving.
        const int a = 1 + (step / 2) % 9;
        const int b = a + 1;
        // Steps 0 and 1 share the pair (1, 2), steps 2 and 3 the pair (2, 3), up to (9, 10), then
        // the walk starts over. v comes from st, which is not modified, so an odd step restores
        // the original bound, and an even number of iterations leaves the model on the statements
        // the peers are given.
        const double v = w.st.s[b][a];
        const bool looser = step % 2 == 0;
        const double value =
            looser ? scale.pixelToValue(scale.valueToPixel(v, false) + 1, false) : v;
        const auto t0 = Clock::now();
        w.model.state(a, value, b);
        (looser ? loosen : tighten).push_back(millisecondsSince(t0));
        ++step;
        state.PauseTiming();
        const auto t1 = Clock::now();
        w.model.dragged().SetWeightInvalid();
        w.model.model().FindWeight();
        findWeight.push_back(millisecondsSince(t1));
        state.ResumeTiming();
    }
    auto& f = BenchFigures::instance();
    f.setSamples("worst/loosen", loosen);
    f.setSamples("worst/tighten", tighten);
    f.setSamples("worst/findWeight", findWeight);
    f.setValue("worst/vertices", static_cast<double>(w.model.dragged().Polytope.Vertices().size()));
    state.counters["vertices"] = f.value("worst/vertices");
}

void worstGlpk(benchmark::State& state) {
    WorstCase& w = worstCase();
    const GlpkPeer glpk;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto r = glpk.weightIntervals(w.st);
        times.push_back(millisecondsSince(t0));
        benchmark::DoNotOptimize(r);
    }
    BenchFigures::instance().setSamples("worst/glpkWeights", times);
    checkAgainstPeers(w.model, nullptr, "worst");
}

void worstCdd(benchmark::State& state) {
    WorstCase& w = worstCase();
    const CddPeer cdd;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto v = cdd.vertices(w.st);
        times.push_back(millisecondsSince(t0));
        state.PauseTiming();
        BenchFigures::instance().setValue("worst/cddVertices", static_cast<double>(v.size()));
        checkAgainstPeers(w.model, &v, "worst");
        state.ResumeTiming();
    }
    BenchFigures::instance().setSamples("worst/cdd", times);
}

} // namespace

std::vector<DragCase> dragCases(bool smoke) {
    if (smoke)
        return {{3, 2, 200, 50, 50}};
    // The fields are n, criteria, steps, cddStates and glpkStates. The last row thus means 2000
    // drag steps but only 8 cddlib and 200 GLPK states. Neither state count may exceed steps, as
    // peerStates advances a session that far.
    return {
        {3, 4, 1000, 200, 200}, {5, 4, 1000, 200, 200}, {7, 4, 1000, 50, 100}, {10, 4, 500, 2, 50}};
}

void registerDragBenchmarks(const std::vector<DragCase>& cases, bool withWorstCase,
                            bool withWorstCdd) {
    const auto ms = benchmark::kMillisecond;
    // The iteration counts mirror the loops that use them; letting the library choose could run
    // past the last session. dc is copied into each registration, so cases need not outlive the
    // call.
    for (const DragCase& dc : cases) {
        std::string n = "/n:";
        n += std::to_string(dc.n);
        benchmark::RegisterBenchmark(("Drag/model" + n).c_str(), modelDrag, dc)
            ->Iterations(dc.criteria * dc.steps)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("Drag/engine" + n).c_str(), engineDrag, dc)
            ->Iterations(dc.criteria * dc.steps)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("Drag/findWeight" + n).c_str(), findWeightOnly, dc)
            ->Iterations(200)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("Peer/cddlib" + n).c_str(), cddStates, dc)
            ->Iterations(dc.criteria * dc.cddStates)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("Peer/glpkWeights" + n).c_str(), glpkWeightStates, dc)
            ->Iterations(dc.criteria * dc.glpkStates)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("Peer/glpkWeightsValues" + n).c_str(), glpkValueStates, dc)
            ->Iterations(dc.criteria * dc.glpkStates)
            ->Unit(ms);
    }
    if (withWorstCase) {
        // Eight steps are four loosenings, each undone by the next step, so the peers registered
        // after it find the original bounds.
        benchmark::RegisterBenchmark("Worst/model", worstDrag)->Iterations(8)->Unit(ms);
        benchmark::RegisterBenchmark("Worst/glpkWeights", worstGlpk)->Iterations(20)->Unit(ms);
        if (withWorstCdd)
            benchmark::RegisterBenchmark("Worst/cddlib", worstCdd)->Iterations(1)->Unit(ms);
    }
}

} // namespace bench
