/*
 * Times loading a large model from disk and checks that the loaded model reproduces the results of
 * the one that was saved. writeLargestModels builds and saves both variants and keeps their top
 * intervals in static storage, where the benchmark function later looks them up. It therefore has
 * to run in the same process before the registered benchmarks do. Timings, sizes and failures go
 * to the shared BenchFigures instance.
 */
#include "loadbench.h"

#include "benchfigures.h"
#include "dragmodel.h"

#include "model/modelfile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>

namespace bench {

namespace {

constexpr int Branching = 10;
constexpr int Alternatives = 10;

// name is the file within the directory; figure is the key of the timings and the prefix of the
// derived figures, such as "load/PAIRS/vertices".
struct LargestFile {
    const char* name;
    const char* figure;
    bool kivar;
};

constexpr LargestFile Files[] = {{"largest-pairs.kmd", "load/PAIRS", false},
                                 {"largest-kivar.kmd", "load/KIVAR", true}};

// Overall value intervals of the top criterion, 1-based alternatives.
TIntervalArray topValues(const AhpHierarchy& m) {
    return m.TopGoal != nullptr ? m.TopGoal->ValueIntervals : TIntervalArray{};
}

struct Expected {
    TIntervalArray values;
    int denseCriteria = 0;
};

// One slot per variant, living until the process ends. A slot not yet filled has denseCriteria 0
// and default values.
Expected& expected(bool kivar) {
    static Expected e[2];
    return e[kivar ? 1 : 0];
}

void loadAndCalculate(benchmark::State& state, std::string path, LargestFile file) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    std::unique_ptr<AhpHierarchy> last;
    for (auto _ : state) {
        // Destroys the previous model before the clock is read, so its teardown stays out of this
        // sample and two large models are not held at once.
        last.reset();
        const auto t0 = Clock::now();
        ModelFileError error;
        last = AhpHierarchy::LoadFromFile(path, &error);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!last) {
            // SkipWithError does not leave the function by itself; the return ends the loop and
            // keeps the code below from using a null model.
            state.SkipWithError(error.text().c_str());
            BenchFigures::instance().fail(error.text());
            return;
        }
    }
    auto& f = BenchFigures::instance();
    f.setSamples(file.figure, times);
    const Expected& e = expected(file.kivar);
    f.setValue(std::string(file.figure) + "/dense", e.denseCriteria);
    // The file must give back the results of the model it was written from.
    double vertices = 0.0;
    double reserved = 0.0; // bytes the vertex and tight-set vectors hold, capacity included
    // The model of the last iteration survives the loop, and its polytopes supply the size
    // figures.
    for (const AhpGoal* goal : last->Goals) {
        const TWeightPolytope& p = goal->Polytope;
        vertices += static_cast<double>(p.Vertices().size());
        reserved += static_cast<double>(p.Vertices().capacity() * sizeof(TVertex) +
                                        p.TightSets().capacity() * sizeof(TTightSet));
    }
    f.setValue(std::string(file.figure) + "/vertices", vertices);
    f.setValue(std::string(file.figure) + "/reserved", reserved);
    const TIntervalArray got = topValues(*last);
    double worst = 0.0;
    // The intervals are 1-based. Both sides come from the same statements, so the tolerance has to
    // cover just the rounding of the round trip and the recalculation.
    for (int r = 1; r <= Alternatives; ++r)
        worst = std::max({worst, std::abs(got[r].Lower - e.values[r].Lower),
                          std::abs(got[r].Upper - e.values[r].Upper)});
    if (!(worst <= 1e-9))
        f.fail(std::string(file.figure) + ": loaded results differ from the written model's by " +
               std::to_string(worst));
}

} // namespace

bool writeLargestModels(const std::string& dir) {
    for (const LargestFile& file : Files) {
        auto model = makeLargestModel(Branching, Alternatives, file.kivar, 5);
        Expected& e = expected(file.kivar);
        e.values = topValues(*model);
        // The top and its ten children make 11 dense criteria; under KIVAR the 100 leaves add to
        // them, giving 111.
        e.denseCriteria = 1 + Branching + (file.kivar ? Branching * Branching : 0);
        int dense = 0;
        // Each comparison adds 0 or 1. A criterion with ten children counts as dense when all 10 *
        // 9 = 90 ordered pairs are stated. The check runs before saving, so a model that is not
        // the intended size is not written.
        for (const AhpGoal* goal : model->Goals)
            dense += toStatements(goal->Polytope.StatementMatrix(), goal->ChildCount()).count() ==
                     goal->ChildCount() * (goal->ChildCount() - 1);
        if (dense != e.denseCriteria) {
            std::cerr << "kelvra-bench: the largest model holds " << dense
                      << " criteria with every pair stated, not " << e.denseCriteria << "\n";
            return false;
        }
        const std::string path = dir + "/" + file.name;
        ModelFileError error;
        if (!model->SaveToFile(path, nullptr, &error)) {
            std::cerr << "kelvra-bench: " << error.text() << "\n";
            return false;
        }
    }
    return true;
}

void registerLoadBenchmarks(const std::string& dir) {
    // The path and the file entry are passed on to loadAndCalculate as its extra arguments when
    // the benchmark runs.
    for (const LargestFile& file : Files)
        benchmark::RegisterBenchmark(
            (std::string("Load/") + (file.kivar ? "KIVAR" : "PAIRS")).c_str(), loadAndCalculate,
            dir + "/" + file.name, file)
            ->Unit(benchmark::kMillisecond);
}

} // namespace bench
