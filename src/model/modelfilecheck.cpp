/*
 * Takes a text through three rounds of loading and saving, and returns the first disagreement
 * found, or an empty string. Refused input is judged only by its error report. For accepted input
 * the saved texts are compared first, then the numeric results of the first two models, flattened
 * into vectors so that one index means the same quantity in both.
 */
#include "model/modelfilecheck.h"

#include <cmath>
#include <vector>

#include "model/ahphierarchy.h"
#include "model/modelfile.h"

namespace {

// Every result a reader of the model can ask for, flattened in a fixed order.
std::vector<double> results(const AhpHierarchy& model) {
    // With 3 alternatives, a goal with 2 children adds 3 * (2 + 3) + 2 * 2 + 1 = 20 values.
    std::vector<double> r;
    const int a = model.Alternatives.Count();
    for (const AhpGoal* goal : model.Goals) {
        for (int k = 1; k <= a; ++k) {
            r.push_back(goal->GetWeightBound(k, true));
            r.push_back(goal->GetWeightBound(k, false));
            for (int j = 1; j <= a; ++j)
                r.push_back(goal->MinDifference[k][j]);
        }
        for (int k = 1; k <= goal->ChildCount(); ++k) {
            r.push_back(goal->GetClosureWeightBound(k, true));
            r.push_back(goal->GetClosureWeightBound(k, false));
        }
        r.push_back(goal->GetAmbiguityIndex());
    }
    return r;
}

std::string beforeSummary(const std::string& text) {
    const auto at = text.find("\r\nWEIGHTS\r\n");
    return at == std::string::npos ? text : text.substr(0, at);
}

int lineCount(std::string_view text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    // An unterminated last line counts too: "a\nb" gives 2, "a\n" gives 1 and an empty text 0, in
    // step with ModelFileLines.
    return n + (text.empty() || text.back() == '\n' ? 0 : 1);
}

} // namespace

std::string CheckModelFileRoundTrip(std::string_view text) {
    ModelFileError error;
    auto first = LoadModelFromText(text, "input", &error);
    if (!first) {
        if (error.message.empty())
            return "refused without a message";
        if (error.line < 0 || error.line > lineCount(text))
            return "refused with line " + std::to_string(error.line) +
                   " outside the text: " + error.text();
        return {};
    }
    std::string saved1;
    if (!SaveModelToText(*first, saved1, nullptr, &error))
        return "an accepted model cannot be saved: " + error.text();
    auto second = LoadModelFromText(saved1, "saved", &error);
    if (!second)
        return "the saved model cannot be read back: " + error.text() + "\n" + saved1;
    std::string saved2;
    if (!SaveModelToText(*second, saved2, nullptr, &error))
        return "the reread model cannot be saved: " + error.text();
    // The summary is left out here because the second model is calculated from the numbers as
    // saved1 prints them, which may differ slightly from the input's.
    if (beforeSummary(saved1) != beforeSummary(saved2))
        return "the second save differs from the first:\n" + saved1 + "\n---\n" + saved2;
    auto third = LoadModelFromText(saved2, "saved again", &error);
    std::string saved3;
    // saved1 and saved2 both come from models, so by now the whole text has to settle, summary
    // included.
    if (!third || !SaveModelToText(*third, saved3, nullptr, &error) || saved3 != saved2)
        return "saving is not a fixed point:\n" + saved2 + "\n---\n" + saved3;

    const std::vector<double> a = results(*first);
    const std::vector<double> b = results(*second);
    if (a.size() != b.size())
        return "the reread model has a different shape";
    for (std::size_t k = 0; k < a.size(); ++k) {
        // NaN never equals itself, so a pair of them is matched explicitly. The tolerance is
        // absolute up to magnitude 1 and relative above it: 500 may move by 0.0005.
        const bool same = (std::isnan(a[k]) && std::isnan(b[k])) ||
                          std::abs(a[k] - b[k]) <= 1e-6 * std::max(1.0, std::abs(a[k]));
        if (!same)
            return "result " + std::to_string(k) + " changed from " + std::to_string(a[k]) +
                   " to " + std::to_string(b[k]) + " after saving and reading back:\n" + saved1;
    }
    return {};
}
