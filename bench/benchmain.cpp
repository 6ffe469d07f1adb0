// kelvra-bench: drag sessions, the worst case and the largest model, with cddlib and GLPK
// timed beside the engine and used to cross-check its results. Prints a table at the end;
// the exit status is 1 when a cross-check failed.
//
//   kelvra-bench [--smoke] [--quick] [--dir DIR] [--write-largest] [benchmark options]
//     --smoke          n = 3 only, a second or so: the cross-checks are what counts
//     --quick          skips cddlib on the worst case (about half a minute)
//     --dir DIR        where the largest models are written (default: the current directory)
//     --write-largest  writes the largest models into DIR and exits

#include "benchfigures.h"
#include "dragbench.h"
#include "loadbench.h"

#include "engine/tweightpolytope.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::BenchFigures;
using bench::Summary;

std::string ms(double v) {
    char buf[32];
    if (v <= 0.0)
        return "-";
    std::snprintf(buf, sizeof buf, v < 0.1 ? "%.4f" : v < 10 ? "%.3f" : "%.1f", v);
    return buf;
}

// With either side missing there is nothing to compare, so a dash is returned before the division.
// Ratios under 0.01 switch to exponent form, since three decimals would lose them: 0.5 against 100
// prints 5.00e-03, while 2 against 8 prints 0.250.
std::string ratio(double ours, double peer) {
    char buf[32];
    if (ours <= 0.0 || peer <= 0.0)
        return "-";
    std::snprintf(buf, sizeof buf, ours / peer < 0.01 ? "%.2e" : "%.3f", ours / peer);
    return buf;
}

// Reads its figures from the shared store, so it has to run after the benchmarks have filled it. A
// drag benchmark that was filtered out leaves dashes or zeros in its columns, while the worst-case
// and load sections are dropped altogether when their keys are absent.
void printTable(const std::vector<bench::DragCase>& cases) {
    const BenchFigures& f = BenchFigures::instance();
    std::printf("\nDrag steps on the pairwise scale (W = 400, one pixel per step, alternately "
                "tightening and loosening); times in ms, medians unless marked\n");
    std::printf("%3s %5s %12s %9s %9s %9s %9s %9s %10s %9s %9s %11s %11s\n", "n", "stmts",
                "vertices", "step", "step p99", "tighten", "loosen", "engine", "cddlib", "GLPK w",
                "GLPK w+v", "ours/cddlib", "ours/GLPK w");
    for (const auto& dc : cases) {
        // The suffix has to match the keys the drag benchmarks store under: for n = 10 the lookup
        // is "model/10".
        std::string n = "/";
        n += std::to_string(dc.n);
        const Summary step = f.summary("model" + n);
        const Summary vert = f.summary("vertices" + n);
        const double cdd = f.summary("cdd" + n).median;
        const double glpkW = f.summary("glpkWeights" + n).median;
        char vertices[32];
        std::snprintf(vertices, sizeof vertices, "%.0f/%.0f", vert.median, vert.max);
        // Each c_str() points into a temporary string that lives until the end of this full
        // expression, so the calls must stay inside the argument list.
        std::printf("%3d %5.0f %12s %9s %9s %9s %9s %9s %10s %9s %9s %11s %11s\n", dc.n,
                    f.value("statements" + n), vertices, ms(step.median).c_str(),
                    ms(step.p99).c_str(), ms(f.summary("modelTighten" + n).median).c_str(),
                    ms(f.summary("modelLoosen" + n).median).c_str(),
                    ms(f.summary("engine" + n).median).c_str(), ms(cdd).c_str(), ms(glpkW).c_str(),
                    ms(f.summary("glpkValues" + n).median).c_str(), ratio(step.median, cdd).c_str(),
                    ratio(step.median, glpkW).c_str());
    }
    std::printf("step: SetBound on the criterion with the path's value intervals and "
                "MinDifference; engine: the polytope alone;\ncddlib: vertices from scratch; "
                "GLPK w: the 2n local weight LPs; GLPK w+v: those plus the 20 value LPs\n");

    std::printf(
        "\nWhere a step's time goes (medians, ms): engine tighten / loosen, FindWeight of the "
        "path after a change, the least-difference pass restructured and split\n");
    for (const auto& dc : cases) {
        std::string n = "/";
        n += std::to_string(dc.n);
        // Each loosening step was filed under one of these two keys, so their counts add up to the
        // loosening total: 180 unchanged and 70 changed print as "180 of 250".
        const Summary same = f.summary("loosenSame" + n);
        const Summary changed = f.summary("loosenChanged" + n);
        std::printf("%3d  engine %s / %s (p99 %s)  FindWeight %s  MinDifference restructured %s, "
                    "split %s  degenerate vertices %.0f%%\n"
                    "     loosening steps that leave the set unchanged: %d of %d, step %s; "
                    "the others %s (p99 %s), of which the engine %s (p99 %s)\n",
                    dc.n, ms(f.summary("engineTighten" + n).median).c_str(),
                    ms(f.summary("engineLoosen" + n).median).c_str(),
                    ms(f.summary("engine" + n).p99).c_str(),
                    ms(f.summary("findWeight" + n).median).c_str(),
                    ms(f.summary("candidateMinDifference" + n).median).c_str(),
                    ms(f.summary("separableMinDifference" + n).median).c_str(),
                    100.0 * f.value("degenerate" + n), same.count, same.count + changed.count,
                    ms(same.median).c_str(), ms(changed.median).c_str(), ms(changed.p99).c_str(),
                    ms(f.summary("engineLoosenChanged" + n).median).c_str(),
                    ms(f.summary("engineLoosenChanged" + n).p99).c_str());
    }
    // worst/vertices is written at the end of the model's worst-case run, so it marks whether this
    // section has figures. The cddlib count has a key of its own because that run can be left out
    // separately.
    if (f.has("worst/vertices")) {
        const Summary loosen = f.summary("worst/loosen");
        const double glpk = f.summary("worst/glpkWeights").median;
        std::printf("\nWorst case (10 children, 90 bounds 2.00..2.99): vertices %.0f (cddlib %s); "
                    "loosening step %s ms (max %s), tightening %s ms, of each FindWeight %s ms; "
                    "GLPK 20 LPs %s ms; cddlib %s ms; loosen/GLPK %s\n",
                    f.value("worst/vertices"),
                    f.has("worst/cddVertices")
                        ? std::to_string(static_cast<int>(f.value("worst/cddVertices"))).c_str()
                        : "not run",
                    ms(loosen.median).c_str(), ms(loosen.max).c_str(),
                    ms(f.summary("worst/tighten").median).c_str(),
                    ms(f.summary("worst/findWeight").median).c_str(), ms(glpk).c_str(),
                    ms(f.summary("worst/cdd").median).c_str(), ratio(loosen.median, glpk).c_str());
    }
    for (const char* method : {"PAIRS", "KIVAR"}) {
        const std::string k = std::string("load/") + method;
        if (!f.has(k))
            continue;
        const Summary s = f.summary(k);
        // The dense count divides the median below, so a count of zero is turned into a time of
        // zero, which ms() prints as a dash.
        const double dense = f.value(k + "/dense");
        std::printf("Load and calculate the largest model (111 criteria, 10 alternatives), %s: "
                    "%s ms median, %.0f dense criteria, %s ms per dense criterion, %.0f vertices "
                    "held in %.1f MB (%.1f MB in use)\n",
                    method, ms(s.median).c_str(), dense,
                    ms(dense > 0 ? s.median / dense : 0).c_str(), f.value(k + "/vertices"),
                    f.value(k + "/reserved") / 1048576.0,
                    f.value(k + "/vertices") * (sizeof(TVertex) + sizeof(TTightSet)) / 1048576.0);
    }
    if (f.failures().empty()) {
        std::printf("\nCross-checks against cddlib and GLPK (1e-6): all %d agree\n", f.checks());
    } else {
        std::printf("\nCross-checks against cddlib and GLPK (1e-6): %zu of %d FAILED\n",
                    f.failures().size(), f.checks());
        for (const auto& line : f.failures())
            std::printf("  %s\n", line.c_str());
    }
}

} // namespace

// Options of this program are picked out and the others handed to the benchmark library. With
// "--quick --dir out --benchmark_filter=Drag", rest ends up holding the program name and the
// filter. A trailing --dir without a value also lands in rest and is reported as unrecognized,
// with exit status 2.
int main(int argc, char** argv) {
    bool smoke = false;
    bool quick = false;
    bool writeOnly = false;
    std::string dir = ".";
    std::vector<char*> rest{argv[0]};
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--smoke") == 0)
            smoke = true;
        else if (std::strcmp(argv[k], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[k], "--write-largest") == 0)
            writeOnly = true;
        else if (std::strcmp(argv[k], "--dir") == 0 && k + 1 < argc)
            dir = argv[++k];
        else
            rest.push_back(argv[k]);
    }
    // The models are written before the load benchmarks are registered on the same directory. A
    // failed write ends the run with status 2, kept apart from 1, which stands for a failed
    // cross-check.
    if (!smoke && !bench::writeLargestModels(dir))
        return 2;
    if (writeOnly)
        return 0;

    // Initialize removes the flags it recognises and lowers restCount, so whatever remains beyond
    // the program name is an unknown argument.
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 2;
    // The same list drives the registration and the table, so the rows and the stored keys agree.
    const auto cases = bench::dragCases(smoke);
    bench::registerDragBenchmarks(cases, !smoke, !smoke && !quick);
    if (!smoke)
        bench::registerLoadBenchmarks(dir);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable(cases);
    return BenchFigures::instance().failures().empty() ? 0 : 1;
}
