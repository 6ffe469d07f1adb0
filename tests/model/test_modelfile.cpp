// The model file: layout written byte for byte, the reader's tolerance, its errors, round trips.
#include "model/ahphierarchy.h"
#include "model/modelfile.h"
#include "model/modelfilecheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lines joined with CRLF, the file's line end.
std::string crlf(const std::vector<std::string>& lines) {
    // The last line gets a line end as well, so pieces made by separate calls can be joined with +
    // to form one file.
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

// Position 0 ends a list of statements. The double blank matters, because the tests compare the
// written text byte for byte.
const std::string Stop = "0  0.00000000000000E+0000 0";
const std::string Unit = " 0.00000000000000E+0000  1.00000000000000E+0000 ";

// A whole file around the criterion section of the layout example: G2 "Cost" under G1, box
// at 212 148, reference bar 1 0, w_1 <= 2 w_2 among two alternatives.
const std::string LayoutExample =
    crlf({"HIERARCHY", "Layout example", "PAIRS", "TOPGOAL", "G1", "ALTERNATIVES", "A1", "Car one",
          "452 100", "A2", "Car two", "452 140", "END",
          // the section of the example, line for line
          "GOAL", "G2", "Cost", "212 148", "REFERENCE BAR", "1 0", "SUPERGOALS", "G1", "END",
          "KIVAR CONSTRAINTS", "1  2.00000000000000E+0000 2", Stop, "SMART CONSTRAINTS", Stop,
          "VALUE INTERVALS", Unit, Unit, "-1 -1", "END",
          // its parent
          "GOAL", "G1", "Choice", "92 148", "REFERENCE BAR", "1 0", "SUBGOALS", "G2", "END",
          "KIVAR CONSTRAINTS", Stop, "SMART CONSTRAINTS", Stop, "END", "END",
          // G1 has the single child G2 (weight 1), so the values are G2's ratings, [0, 1]
          "WEIGHTS", "A1[0.00,1.00]", "A2[0.00,1.00]"});

// The name is used for error messages; the model itself is read from the text and no file is
// opened.
std::unique_ptr<AhpHierarchy> load(const std::string& text, ModelFileError* error = nullptr) {
    return LoadModelFromText(text, "test.kmd", error);
}

// The model is not const because saving with a layout also writes the supplied positions and bars
// back into it. A failed save is recorded as a test failure, but the caller still gets the text.
std::string save(AhpHierarchy& model, const IModelLayout* layout = nullptr) {
    std::string text;
    ModelFileError error;
    EXPECT_TRUE(SaveModelToText(model, text, layout, &error)) << error.text();
    return text;
}

std::string slurp(const fs::path& p) {
    // Binary mode keeps the CRLF line ends as they are in the file, which a byte comparison needs.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path examplesDir() {
    // The fallback goes up three steps from tests/model/test_modelfile.cpp, through model and
    // tests, to the root that holds the examples directory.
    const char* dir = std::getenv("KELVRA_EXAMPLES_DIR");
    // Without the variable: the source tree this test file was compiled from.
    return dir ? fs::path(dir)
               : fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
}

} // namespace

TEST(ModelFile, LayoutExampleRoundTripsByteForByte) {
    ModelFileError error;
    auto model = load(LayoutExample, &error);
    ASSERT_TRUE(model) << error.text();
    // G2 is written before its parent G1, so the reader has to cope with a SUPERGOALS entry for a
    // criterion whose own section comes later.
    AhpGoal* g2 = model->FindGoal("G2");
    ASSERT_TRUE(g2);
    EXPECT_EQ(g2->Caption, "Cost");
    EXPECT_EQ(g2->X, 212);
    EXPECT_EQ(g2->Y, 148);
    // The two numbers under REFERENCE BAR are the index and the length, in that order.
    EXPECT_EQ(g2->ReferenceIndex, 1);
    EXPECT_EQ(g2->ReferenceLength, 0);
    EXPECT_EQ(g2->GetConstraint(1, 2), 2.0); // w_1 <= 2 w_2 is entry [2][1]
    EXPECT_EQ(g2->SavedRatioStatements[2][1], 2.0);
    EXPECT_EQ(model->TopGoal, model->FindGoal("G1"));
    // Because the text contains the WEIGHTS section, this also checks that the results were
    // calculated and formatted as before.
    EXPECT_EQ(save(*model), LayoutExample);
}

TEST(ModelFile, EveryExampleRoundTripsByteForByte) {
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(examplesDir())) {
        if (entry.path().extension() != ".kmd")
            continue;
        ++seen;
        const std::string text = slurp(entry.path());
        ModelFileError error;
        auto model = AhpHierarchy::LoadFromFile(entry.path().string(), &error);
        // A file that does not load ends the test here, since the checks below need a model.
        ASSERT_TRUE(model) << error.text();
        EXPECT_EQ(save(*model), text) << entry.path();
        EXPECT_EQ(CheckModelFileRoundTrip(text), "") << entry.path();
    }
    // Without this count a wrong or empty directory would let the test pass without checking a
    // single file.
    EXPECT_GE(seen, 4);
}

// Hand-worked results: G1 weighs G2 and G3 equally (1 <= w2/w3 <= 1), so every overall value
// is the mean of the two ratings; A1 [0.2,0.4] and [0.6,0.8] gives [0.4,0.6], A2 [0.1,0.2] and
// [0.1,0.3] gives [0.1,0.25]; A1 dominates A2 by 0.4 - 0.25.
TEST(ModelFile, LoadedModelIsCalculated) {
    // The numbers are in short form rather than the writer's exponent form, and the SMART section
    // is left out; the reader takes both.
    const std::string text = crlf({"HIERARCHY",  "m",
                                   "PAIRS",      "TOPGOAL",
                                   "G1",         "ALTERNATIVES",
                                   "A1",         "",
                                   "0 0",        "A2",
                                   "",           "0 0",
                                   "END",        "GOAL",
                                   "G1",         "",
                                   "0 0",        "SUBGOALS",
                                   "G2",         "G3",
                                   "END",        "KIVAR CONSTRAINTS",
                                   "1 1 2",      "2 1 1",
                                   "0 0 0",      "END",
                                   "GOAL",       "G2",
                                   "",           "0 0",
                                   "SUPERGOALS", "G1",
                                   "END",        "VALUE INTERVALS",
                                   "0.2 0.4",    "0.1 0.2",
                                   "-1 -1",      "END",
                                   "GOAL",       "G3",
                                   "",           "0 0",
                                   "SUPERGOALS", "G1",
                                   "END",        "VALUE INTERVALS",
                                   "0.6 0.8",    "0.1 0.3",
                                   "-1 -1",      "END",
                                   "END"});
    ModelFileError error;
    auto model = load(text, &error);
    ASSERT_TRUE(model) << error.text();
    // Nothing calls Calculation here: loading leaves a calculated model. For A1 the ends are (0.2
    // + 0.6) / 2 = 0.4 and (0.4 + 0.8) / 2 = 0.6.
    EXPECT_NEAR(model->GetWeightBound("G1", 1, true), 0.4, 1e-12);
    EXPECT_NEAR(model->GetWeightBound("G1", 1, false), 0.6, 1e-12);
    EXPECT_NEAR(model->GetWeightBound("G1", 2, true), 0.1, 1e-12);
    EXPECT_NEAR(model->GetWeightBound("G1", 2, false), 0.25, 1e-12);
    // The least difference is taken criterion by criterion: 0.5 * (0.2 - 0.2) + 0.5 * (0.6 - 0.3)
    // = 0.15.
    EXPECT_NEAR(model->TopGoal->MinDifference[1][2], 0.15, 1e-12);
    EXPECT_TRUE(model->Dominates(1, 2));
    EXPECT_NE(save(*model).find("\r\nWEIGHTS\r\nA1[0.40,0.60]\r\nA2[0.10,0.25]\r\n"),
              std::string::npos);
}

TEST(ModelFile, ReaderTolerance) {
    const std::string head = crlf({"HIERARCHY", "m", "PAIRS"});
    const struct {
        const char* name;
        std::string text;
        // Runs on the loaded model. A fatal assertion inside it leaves only this function, after
        // which the loop goes on to the round trip check.
        std::function<void(AhpHierarchy&)> check;
    } cases[] = {
        {"criterion named before its section",
         head + crlf({"TOPGOAL", "G1", "GOAL", "G1", "Top", "0 0", "SUBGOALS", "G9", "END", "END",
                      "GOAL", "G9", "Later", "5 6", "SUPERGOALS", "G1", "END", "END"}),
         [](AhpHierarchy& m) {
             // Naming G9 under SUBGOALS is enough to create it; its own section then fills in the
             // caption and position of that same object.
             ASSERT_TRUE(m.FindGoal("G9"));
             EXPECT_EQ(m.FindGoal("G9")->Caption, "Later");
             EXPECT_EQ(m.FindGoal("G1")->SubGoals[1], m.FindGoal("G9"));
             // The link is named from both sides, under SUBGOALS and again under SUPERGOALS, and
             // must still count once.
             EXPECT_EQ(m.FindGoal("G9")->SuperGoals.Count(), 1);
         }},
        {"CONSTRAINTS fills the ratio matrix; 3 1.5 1 states w_3 <= 1.5 w_1",
         head + crlf({"GOAL", "G1", "", "0 0", "CONSTRAINTS", "3 1.5 1", "0 0 0", "END"}),
         [](AhpHierarchy& m) {
             // The first index is the item on the right of the inequality and the second the one
             // on the left, so w_3 <= 1.5 w_1 goes to [1][3].
             EXPECT_EQ(m.FindGoal("G1")->SavedRatioStatements[1][3], 1.5);
             EXPECT_EQ(m.FindGoal("G1")->GetConstraint(3, 1), 1.5);
         }},
        {"unknown keywords ignored, missing END at end of file, LF line ends",
         "HIERARCHY\nm\nWHATEVER\nSMART\nGOAL\nG1\ncap\n1 2\nNOTE\nSMART CONSTRAINTS\n"
         "1 2.5 2\n",
         [](AhpHierarchy& m) {
             // The list has neither a stop line nor an END; the end of the file closes both. The
             // statement is in force at once because the method is SMART.
             EXPECT_EQ(m.Method, WeightingMethod::SMART);
             EXPECT_EQ(m.FindGoal("G1")->SavedSmartStatements[2][1], 2.5);
             EXPECT_EQ(m.FindGoal("G1")->GetConstraint(1, 2), 2.5);
         }},
        {"END with a trailing blank is no keyword",
         head + crlf({"GOAL", "G1", "", "0 0", "END ", "GOAL", "G2", "", "0 0", "END"}),
         [](AhpHierarchy& m) {
             // "END " did not close G1's section, so "GOAL" and "G2" were ignored lines in it
             EXPECT_FALSE(m.FindGoal("G2"));
         }},
        {"the last HIERARCHY wins",
         crlf({"HIERARCHY", "first", "KIVAR", "END", "WEIGHTS", "x[0.1,0.2]", "HIERARCHY", "second",
               "SMART", "END"}),
         [](AhpHierarchy& m) {
             // The second header replaces name and method. What follows the first END, the WEIGHTS
             // lines included, does not stop the search for another model.
             EXPECT_EQ(m.Name, "second");
             EXPECT_EQ(m.Method, WeightingMethod::SMART);
         }},
        {"a repeated alternative is skipped with its caption and position",
         head + crlf({"ALTERNATIVES", "A1", "one", "1 1", "A1", "again", "not read", "A2", "two",
                      "2 2", "END"}),
         [](AhpHierarchy& m) {
             // The text "not read" stands where the position of the repeated A1 would be. It is no
             // pair of numbers, so parsing it would have refused the file.
             ASSERT_EQ(m.Alternatives.Count(), 2);
             EXPECT_EQ(m.Alternatives[1]->Caption, "one");
             EXPECT_EQ(m.Alternatives[2]->Name, "A2");
         }},
        {"the statements in force follow the method even when it comes last",
         crlf({"HIERARCHY", "m", "GOAL", "G1", "", "0 0", "KIVAR CONSTRAINTS", "1 4 2", "0 0 0",
               "SMART CONSTRAINTS", "1 2 2", "0 0 0", "END", "SMART", "END"}),
         [](AhpHierarchy& m) { EXPECT_EQ(m.FindGoal("G1")->GetConstraint(1, 2), 2.0); }},
        {"names are cut to 30 characters, captions to 255",
         head + crlf({"GOAL", std::string(40, 'n'), std::string(300, 'c'), "0 0", "END"}),
         [](AhpHierarchy& m) {
             // The lookup uses the shortened name, as the long one is not stored anywhere. The
             // caption is cut separately, at its own limit.
             ASSERT_TRUE(m.FindGoal(std::string(30, 'n')));
             EXPECT_EQ(m.FindGoal(std::string(30, 'n'))->Caption, std::string(255, 'c'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new error object for each case keeps a message from an earlier one out of the failure
        // text.
        ModelFileError error;
        auto model = load(c.text, &error);
        ASSERT_TRUE(model) << error.text();
        c.check(*model);
        EXPECT_EQ(CheckModelFileRoundTrip(c.text), "");
    }
}

TEST(ModelFile, WriterOmitsEmptySections) {
    // No alternatives, no top criterion, no statements.
    AhpHierarchy model("bare");
    model.AddGoal("G1", "Leaf");
    const std::string text = save(model);
    // TOPGOAL, ALTERNATIVES and WEIGHTS disappear when there is nothing to list. The statement
    // sections and the ratings of a leaf are written even when empty, reduced to their closing
    // lines.
    EXPECT_EQ(text, crlf({"HIERARCHY", "bare", "PAIRS", "GOAL", "G1", "Leaf", "0 0",
                          "REFERENCE BAR", "0 0", "KIVAR CONSTRAINTS", Stop, "SMART CONSTRAINTS",
                          Stop, "VALUE INTERVALS", "-1 -1", "END", "END"}));
}

TEST(ModelFile, ChainOrderIsKeptAcrossSaveAndLoad) {
    AhpHierarchy model("order");
    for (const char* key : {"G1", "G2", "G3", "G4"})
        model.AddGoal(key, key);
    model.SetTopGoal("G1");
    // The chain is built from the top down, while the writer puts sub-criteria ahead of their
    // parents.
    model.Link("G1", "G2");
    model.Link("G2", "G3");
    model.Link("G3", "G4");
    const std::string first = save(model);
    auto back = load(first);
    ASSERT_TRUE(back);
    std::vector<std::string> order;
    for (const AhpGoal* g : back->Goals)
        order.push_back(g->Name);
    // The loaded model holds its criteria bottom up, the reverse of the order in which they were
    // added.
    EXPECT_EQ(order, (std::vector<std::string>{"G4", "G3", "G2", "G1"}));
    // Saving the reordered model gives the same text again, so the order settles after one save
    // and does not flip back and forth.
    EXPECT_EQ(save(*back), first);
}

TEST(ModelFile, RefusedFilesNameTheLine) {
    const std::string head = crlf({"HIERARCHY", "m", "PAIRS"}); // lines 1-3
    const std::string goal = crlf({"GOAL", "G1", "", "0 0"});   // lines 4-7
    std::string elevenAlternatives = head + "ALTERNATIVES\r\n";
    for (int k = 1; k <= 11; ++k)
        elevenAlternatives += crlf({"A" + std::to_string(k), "", "0 0"});
    std::string elevenSubGoals = head + goal + "SUBGOALS\r\n";
    for (int k = 2; k <= 12; ++k)
        elevenSubGoals += "G" + std::to_string(k) + "\r\n";
    std::string elevenRatings = head + goal + "VALUE INTERVALS\r\n";
    for (int k = 1; k <= 11; ++k)
        elevenRatings += "0 1\r\n";
    const struct {
        std::string text;
        // Counted from 1. A value of 0 means that the error concerns the file as a whole and not
        // one line.
        int line;
        const char* message;
    } cases[] = {
        {head + goal + crlf({"KIVAR CONSTRAINTS", "1 2,5x 2"}), 9,
         "statement: '2,5x' is not a number"},
        {head + goal + crlf({"KIVAR CONSTRAINTS", "11 2 1"}), 9,
         "statement 11 1: positions run from 1 to 10"},
        {head + goal + crlf({"SMART CONSTRAINTS", "1 2 0"}), 9,
         "statement 1 0: positions run from 1 to 10"},
        {head + goal + crlf({"KIVAR CONSTRAINTS", "1 -2 2"}), 9,
         "statement 1 2: a ratio bound must be positive, not -2.00"},
        {head + goal + crlf({"KIVAR CONSTRAINTS", "1 nan 2"}), 9,
         "statement: 'nan' is not a finite number"},
        {head + goal + crlf({"VALUE INTERVALS", "0.5"}), 9, "rating: a number is missing"},
        {elevenRatings, 19, "criterion \"G1\" has more than 10 ratings"},
        {elevenAlternatives, 35,
         "a model holds at most 10 alternatives; \"A11\" would be the "
         "eleventh"},
        {elevenSubGoals, 19, "criterion \"G1\" would have more than 10 sub-criteria"},
        {head + crlf({"GOAL", "G1", "", "40000 0"}), 7,
         "position x: 40000 is out of range (-32768 to 32767)"},
        {head + crlf({"GOAL", "G1", "", "12"}), 7, "position y: a number is missing"},
        {head + crlf({"ALTERNATIVES", "A1", "caption"}), 6,
         "the file ends where the position of \"A1\" should follow"},
        {head + goal + crlf({"SUBGOALS", "G1"}), 9,
         "criterion \"G1\" cannot be its own sub-criterion"},
        {head + goal +
             crlf({"SUBGOALS", "G2", "END", "END", "GOAL", "G2", "", "0 0", "SUBGOALS", "G1"}),
         17, "linking \"G1\" below \"G2\" makes a cycle: \"G2\" is already below \"G1\""},
        {crlf({"no model", "here"}), 0, "no \"HIERARCHY\" line: this is not a model file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The error starts out empty for each text, so file, line and message all have to be set
        // by this load.
        ModelFileError error;
        // A refused file yields no model at all, not one filled up to the faulty line.
        EXPECT_FALSE(load(c.text, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.file, "test.kmd");
        EXPECT_EQ(CheckModelFileRoundTrip(c.text), "");
    }
    ModelFileError error{"dir/m.kmd", 17, "'2,5x' is not a number"};
    EXPECT_EQ(error.text(), "dir/m.kmd: line 17: '2,5x' is not a number");
    error.line = 0;
    EXPECT_EQ(error.text(), "dir/m.kmd: '2,5x' is not a number");
}

TEST(ModelFile, WriterRefusesWhatCannotBeReadBack) {
    const struct {
        const char* name;
        // Puts one thing into an otherwise valid model that the line-based format cannot hold. A
        // line break would shift all later lines, and a name "END" would close the list it stands
        // in.
        std::function<void(AhpHierarchy&)> spoil;
        const char* message;
    } cases[] = {
        {"line break in a caption", [](AhpHierarchy& m) { m.FindGoal("G1")->Caption = "a\nb"; },
         "cannot save: the caption of criterion \"G1\" holds a line break"},
        {"alternative named END", [](AhpHierarchy& m) { m.AddAlternative("END", ""); },
         "cannot save: alternative \"END\" cannot be stored in a list of names"},
        {"infinite rating",
         [](AhpHierarchy& m) {
             m.AddAlternative("A1", "");
             // The rating is written straight into the table because SetValueBound would clamp
             // infinity to 1.
             m.FindGoal("G1")->Ratings[1].Upper = std::numeric_limits<double>::infinity();
         },
         "cannot save: rating 1 of \"G1\" is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AhpHierarchy model("m");
        model.AddGoal("G1", "");
        c.spoil(model);
        // Starting from a non-empty text shows that a refused save clears it, so a caller cannot
        // mistake old content for the result.
        std::string text = "stale";
        ModelFileError error;
        EXPECT_FALSE(SaveModelToText(model, text, nullptr, &error));
        EXPECT_EQ(error.message, c.message);
        EXPECT_TRUE(text.empty());
    }
}

namespace {

class FakeLayout : public IModelLayout {
public:
    // Alternatives and criteria share this map and are looked up by name.
    std::map<std::string, Position> positions;
    std::map<std::string, ReferenceBar> bars;
    // An empty result means the layout does not know the item, in which case the writer keeps the
    // position held by the model. Reference bars work the same way.
    std::optional<Position> NodePosition(const std::string& key) const override {
        auto it = positions.find(key);
        return it == positions.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<ReferenceBar> NodeReferenceBar(const std::string& key) const override {
        auto it = bars.find(key);
        return it == bars.end() ? std::nullopt : std::optional(it->second);
    }
};

} // namespace

TEST(ModelFile, LayoutSuppliesPositionsAndReferenceBars) {
    auto model = load(LayoutExample);
    ASSERT_TRUE(model);
    FakeLayout layout;
    // The layout is deliberately partial: A2 and G2 get positions, G1 gets a bar, and A1 gets
    // nothing, so supplied and kept values appear side by side in one file.
    layout.positions["A2"] = {460, 180};
    layout.positions["G2"] = {230, 150};
    layout.bars["G1"] = {2, 120};
    const std::string text = save(*model, &layout);
    EXPECT_NE(text.find("A2\r\nCar two\r\n460 180\r\n"), std::string::npos);
    EXPECT_NE(text.find("A1\r\nCar one\r\n452 100\r\n"), std::string::npos); // unknown: kept
    // G2 has a new position but no bar in the layout, so its old bar "1 0" remains. G1 below is
    // the opposite case: its position stays and its bar changes.
    EXPECT_NE(text.find("G2\r\nCost\r\n230 150\r\nREFERENCE BAR\r\n1 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("G1\r\nChoice\r\n92 148\r\nREFERENCE BAR\r\n2 120\r\n"), std::string::npos);
    // Saving also stores the supplied values in the model, so a later save without a layout would
    // write the same ones.
    EXPECT_EQ(model->FindGoal("G1")->ReferenceLength, 120);
    EXPECT_EQ(model->Alternatives[2]->X, 460);
}

// A pair fixed exactly (3 <= w1/w2 <= 3, the lower end stored as 1/3) keeps its results
// although the file holds 1/3 to 15 digits only: w1 = 0.75, w2 = 0.25, one vertex.
TEST(ModelFile, EqualityStatementSurvivesTheRoundTrip) {
    for (WeightingMethod method : {WeightingMethod::KIVAR, WeightingMethod::PAIRS}) {
        AhpHierarchy model("equal");
        // The method is set directly as a field, which is enough here because the model has no
        // criteria yet and thus no statement sets to swap.
        model.Method = method;
        model.AddGoal("G1", "top");
        model.AddGoal("G2", "a");
        model.AddGoal("G3", "b");
        model.Link("G1", "G2");
        model.Link("G1", "G3");
        model.SetTopGoal("G1");
        model.AddAlternative("A1", "");
        model.AddAlternative("A2", "");
        model.Calculation();
        // This gives w1 <= 3 w2, and the next statement gives w2 <= w1 / 3. Together they leave
        // the single ratio 3.
        model.SetBound("G1", 1, 3.0, 2);
        model.SetBound("G1", 2, 1.0 / 3.0, 1);
        // At 15 digits the product 3 * 0.333333333333333 is just below 1, so taken literally the
        // two statements contradict each other by about 1e-15. The reader must still accept the
        // pair as an equality and not drop one side.
        auto back = load(save(model));
        ASSERT_TRUE(back);
        // The original and the reloaded model go through the same checks, so a failure after
        // loading can be told from one that was there before.
        for (const AhpHierarchy* m : {static_cast<const AhpHierarchy*>(&model),
                                      static_cast<const AhpHierarchy*>(back.get())}) {
            const AhpGoal* g1 = m->FindGoal("G1");
            // Fatal on purpose: the next line reads vertex 0, which must exist. More than one
            // vertex would mean that the equality had opened into a small range.
            ASSERT_EQ(g1->Polytope.Vertices().size(), 1u);
            EXPECT_NEAR(g1->Polytope.Vertices()[0].Coord[1], 0.75, 1e-12);
            EXPECT_NEAR(m->GetClosureWeightBound("G1", 1, true), 0.75, 1e-9);
            EXPECT_NEAR(m->GetClosureWeightBound("G1", 1, false), 0.75, 1e-9);
            EXPECT_NEAR(m->GetAmbiguityIndex("G1"), 0.0, 1e-9);
        }
        EXPECT_EQ(CheckModelFileRoundTrip(save(model)), "");
    }
}

TEST(ModelFile, SaveToFileReportsTheFile) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("kelvra-mf-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto model = load(LayoutExample);
    ASSERT_TRUE(model);
    ModelFileError error;
    ASSERT_TRUE(model->SaveToFile((dir / "a.kmd").string(), nullptr, &error)) << error.text();
    EXPECT_EQ(slurp(dir / "a.kmd"), LayoutExample);
    // Saving does not create the directory on the way; it fails, and the error names both the
    // target file and the directory.
    EXPECT_FALSE(model->SaveToFile((dir / "missing" / "b.kmd").string(), nullptr, &error));
    EXPECT_EQ(error.text(), (dir / "missing" / "b.kmd").string() + ": cannot create a file in " +
                                (dir / "missing").string() + ": No such file or directory");
    // The same error object is used again, so the load has to replace the text left by the failed
    // save.
    EXPECT_FALSE(AhpHierarchy::LoadFromFile((dir / "none.kmd").string(), &error));
    EXPECT_EQ(error.text(),
              (dir / "none.kmd").string() + ": cannot open: No such file or directory");
    fs::remove_all(dir);
}
