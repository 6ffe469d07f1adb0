// kelvra-cli: exit codes and messages, and the JSON results checked against computations made
// here from the JSON's own vertices and child values.
#include "cli/clicommands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Calls the command-line entry point in-process with string streams, so a test can compare exit
// code, stdout and stderr without starting a program.
CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

fs::path examples() {
    // The fallback goes up three levels, from tests/cli/test_cli.cpp to the source root, and then
    // into examples.
    const char* dir = std::getenv("KELVRA_EXAMPLES_DIR");
    // Without the variable: the source tree this test file was compiled from.
    return dir ? fs::path(dir)
               : fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
}

std::vector<fs::path> exampleFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(examples()))
        if (e.path().extension() == ".kmd")
            files.push_back(e.path());
    // directory_iterator gives no fixed order, so sorting makes the runs and their failure output
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string slurp(const fs::path& p) {
    // Binary mode keeps line ends as stored, which a byte comparison depends on.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A temporary directory that lives as long as the object. The process id in its name separates
// test programs running at the same time. Only one object should exist at a time within a process,
// as all would share the directory and the first destroyed removes it.
class Scratch {
public:
    Scratch() : m_dir(fs::temp_directory_path() / ("kelvra-cli-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir);
    }
    ~Scratch() { fs::remove_all(m_dir); }
    fs::path file(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the path is returned.
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return m_dir / name;
    }
    fs::path path(const std::string& name) const { return m_dir / name; }

private:
    fs::path m_dir;
};

} // namespace

// Runs a table of argument lists through the program. Exit code 2 stands for wrong usage, 1 for a
// file that can't be read, parsed or written, and 0 for success; each failing case also names a
// piece of text expected in stderr.
TEST(Cli, UsageAndFileErrors) {
    Scratch scratch;
    // The malformed number stands on the ninth line, counting the empty sixth one, and the message
    // must name that line.
    const std::string bad =
        scratch
            .file("bad.kmd", "HIERARCHY\r\nm\r\nPAIRS\r\nGOAL\r\nG1\r\n\r\n0 0\r\n"
                             "KIVAR CONSTRAINTS\r\n1 2,5x 2\r\n")
            .string();
    const std::string missing = scratch.path("missing.kmd").string();
    const std::string car = (examples() / "car.kmd").string();
    const struct {
        std::vector<std::string> args;
        int code;
        const char* err; // expected in stderr ("" for an empty stderr)
    } cases[] = {
        {{}, 2, "kelvra-cli: no command given"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"evaluate"}, 2, "evaluate: a model file is needed"},
        {{"evaluate", car, "--xml"}, 2, "evaluate: unknown option '--xml'"},
        {{"evaluate", car, car}, 2, "only one model file"},
        {{"check"}, 2, "check: exactly one model file is needed"},
        {{"save-roundtrip", car}, 2, "an input and an output file are needed"},
        {{"evaluate", missing}, 1, ": cannot open: No such file or directory"},
        {{"check", bad}, 1, "bad.kmd: line 9: statement: '2,5x' is not a number"},
        {{"save-roundtrip", car, scratch.path("no/such/dir.kmd").string()},
         1,
         "cannot create a file in"},
        {{"--help"}, 0, ""},
        {{"check", car}, 0, ""},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        // Names the command in a failure message, as the loop runs all cases through the same
        // checks.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(r.code, c.code);
        if (*c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        if (c.code == 2) {
            EXPECT_NE(r.err.find("--help"), std::string::npos);
        }
        // A failed command must leave stdout empty, so a script reading it gets no partial result.
        if (c.code != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_NE(run({"--help"}).out.find("Usage: kelvra-cli COMMAND"), std::string::npos);
    EXPECT_EQ(run({"check", car}).out,
              "ok: model \"Choosing a family car\", method PAIRS, 5 alternatives, 8 criteria, "
              "top criterion G1\n");
}

// Loads and saves each example and compares the files byte for byte, so spacing, line ends and
// number format have to survive as well as the values.
TEST(Cli, SaveRoundTripWritesTheSameBytes) {
    Scratch scratch;
    for (const fs::path& file : exampleFiles()) {
        const fs::path out = scratch.path(file.filename().string());
        const CliRun r = run({"save-roundtrip", file.string(), out.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(slurp(out), slurp(file)) << file;
    }
}

TEST(Cli, TextReportListsResults) {
    const CliRun r = run({"evaluate", (examples() / "facility.kmd").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Only fragments are searched for, so the wording and spacing between them may change.
    for (const char* part :
         {"Model \"Siting a warehouse\", method KIVAR, top criterion G1 Site",
          "Overall value intervals", "A2 Harbour", "A2 dominates A1",
          "A2 dominates all alternatives", "Criterion G1 Site: 4 sub-criteria, ambiguity index",
          "Criterion G2 Access: 4 alternatives"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// For every example: the JSON has the documented shape, and its numbers agree with what can be
// computed from the JSON itself: vertices are weights that meet every statement, local weight
// intervals contain every vertex, an inner criterion's values are the extremes over its
// vertices of the weighted children's values, dominance is exactly the positive least
// differences at the top.
TEST(Cli, JsonResultsAgreeWithIndependentComputation) {
    std::set<std::string> methods;
    for (const fs::path& file : exampleFiles()) {
        SCOPED_TRACE(file.string());
        const CliRun r = run({"evaluate", file.string(), "--json"});
        ASSERT_EQ(r.code, 0) << r.err;
        const json j = json::parse(r.out);
        methods.insert(j.at("method").get<std::string>());
        const int alternatives = static_cast<int>(j.at("alternatives").size());
        // With one alternative, zero wins would equal alternatives - 1 and the dominates-all check
        // below would name it.
        ASSERT_GT(alternatives, 1);
        // Criteria refer to their children by key; the map lets the inner-criterion check find a
        // child's values.
        std::map<std::string, json> byKey;
        for (const json& c : j.at("criteria"))
            byKey[c.at("key").get<std::string>()] = c;
        ASSERT_FALSE(j.at("top").is_null());
        const json& top = byKey.at(j.at("top").get<std::string>());
        EXPECT_EQ(j.at("overall"), top.at("values"));

        const double eps = 1e-9;
        for (const auto& [key, c] : byKey) {
            SCOPED_TRACE(key);
            const auto& children = c.at("children");
            const std::size_t n = children.size();
            ASSERT_FALSE(c.at("vertices").empty());
            for (const json& v : c.at("vertices")) {
                ASSERT_EQ(v.size(), n);
                double sum = 0;
                for (std::size_t k = 0; k < n; ++k) {
                    const double w = v[k].get<double>();
                    EXPECT_GE(w, -eps);
                    // An unbounded ratio counts as NoBound in the closed form, so a lower
                    // bound may exceed an exact 0 by up to 1 / NoBound.
                    EXPECT_GE(w, c.at("local_weights")[k][0].get<double>() - 1.0001e-4);
                    EXPECT_LE(w, c.at("local_weights")[k][1].get<double>() + 1e-6);
                    sum += w;
                }
                EXPECT_NEAR(sum, 1.0, eps);
                for (const json& s : c.at("statements")) {
                    // A statement [i, bound, j] reads as w_i <= bound * w_j: [1, 3, 2] is met by
                    // the vertex (0.75, 0.25), where both sides are 0.75.
                    const int i = s[0], jj = s[2];
                    const double bound = s[1];
                    // Numbers above n have no weight in the vertex, and a statement of an item
                    // about itself compares no two weights.
                    if (i == jj || i > static_cast<int>(n) || jj > static_cast<int>(n))
                        continue;
                    EXPECT_LE(v[i - 1].get<double>(), bound * v[jj - 1].get<double>() + 1e-7);
                }
            }
            if (c.contains("ratings")) {
                ASSERT_TRUE(children[0].get<std::string>()[0] == 'A');
                if (j.at("method") != "KIVAR") {
                    EXPECT_EQ(c.at("values"), c.at("ratings"));
                    continue;
                }
                // Under KIVAR a leaf's values are its alternatives' local weight extremes.
                for (int a = 0; a < alternatives; ++a) {
                    // Start beyond any possible weight, so the first vertex sets both ends.
                    double lo = 1e300, hi = -1e300;
                    for (const json& v : c.at("vertices")) {
                        lo = std::min(lo, v[a].get<double>());
                        hi = std::max(hi, v[a].get<double>());
                    }
                    EXPECT_NEAR(c.at("values")[a][0].get<double>(), lo, 1e-9);
                    EXPECT_NEAR(c.at("values")[a][1].get<double>(), hi, 1e-9);
                }
                continue;
            }
            // Inner criterion: value interval of alternative a over the vertices.
            for (int a = 0; a < alternatives; ++a) {
                double lo = 1e300, hi = -1e300;
                for (const json& v : c.at("vertices")) {
                    double l = 0, h = 0;
                    for (std::size_t k = 0; k < n; ++k) {
                        const json& child = byKey.at(children[k].get<std::string>());
                        // Weights 0.25 and 0.75 on child intervals [0.2, 0.4] and [0.6, 0.8] give
                        // l = 0.05 + 0.45 = 0.5 and h = 0.1 + 0.6 = 0.7. As weights aren't
                        // negative, the low ends give the least sum and the high ends the
                        // greatest.
                        l += v[k].get<double>() * child.at("values")[a][0].get<double>();
                        h += v[k].get<double>() * child.at("values")[a][1].get<double>();
                    }
                    lo = std::min(lo, l);
                    hi = std::max(hi, h);
                }
                EXPECT_NEAR(c.at("values")[a][0].get<double>(), lo, 1e-9);
                EXPECT_NEAR(c.at("values")[a][1].get<double>(), hi, 1e-9);
            }
        }

        // JSON arrays compare in order, so the pairs are built by rising dominating number and
        // then rising dominated number, the order in which the program must list them.
        json expected = json::array();
        std::vector<int> wins(alternatives + 1, 0);
        for (int r1 = 1; r1 <= alternatives; ++r1)
            for (int k = 1; k <= alternatives; ++k)
                if (r1 != k && top.at("min_difference")[r1 - 1][k - 1].get<double>() > 0) {
                    expected.push_back(json::array({r1, k}));
                    ++wins[r1];
                }
        EXPECT_EQ(j.at("dominance"), expected);
        // Stays null when no alternative beats all others; otherwise a later match replaces an
        // earlier one.
        json all = nullptr;
        for (int r1 = 1; r1 <= alternatives; ++r1)
            if (wins[r1] == alternatives - 1)
                all = r1;
        EXPECT_EQ(j.at("dominates_all"), all);
        for (const json& a : j.at("alternatives")) {
            EXPECT_TRUE(a.contains("key"));
            EXPECT_TRUE(a.contains("caption"));
        }
    }
    // Makes sure the example files cover all three methods; without this, a missing kind of
    // example would go unnoticed.
    EXPECT_EQ(methods, (std::set<std::string>{"KIVAR", "PAIRS", "SMART"}));
}
