/*
 * Turns a calculated model into a JSON document, a text report or a one-line summary. The JSON and
 * text paths read the same bounds from the model and each fill a TDominanceList of their own, so
 * the two outputs agree without one being built from the other. Overall results come from the top
 * criterion and are left empty or replaced by a sentence when there is none. The model is only
 * read, and items are addressed by positions that start at 1.
 */
#include "cli/evaluation.h"

#include <cstdio>
#include <sstream>

#include "model/ahphierarchy.h"
#include "model/tdominancelist.h"

namespace {

using json = nlohmann::ordered_json;

json interval(double lower, double upper) {
    return json::array({lower, upper});
}

// Formats with a fixed number of decimals, so 0.5 becomes "0.5000" by default. snprintf cuts off
// text that would not fit the buffer instead of writing past it.
std::string fixed(double v, int decimals = 4) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Fills up with spaces on the right. Text that is already wide enough is returned whole, never
// shortened, and the width counts bytes rather than visible characters.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

std::string label(const AhpObject& object) {
    return object.Caption.empty() ? object.Name : object.Name + " " + object.Caption;
}

// The keys appear in the output in the order they are assigned here, because ordered_json keeps
// insertion order. Moving an assignment changes the document.
json criterionJson(const AhpHierarchy& model, const AhpGoal& goal) {
    const int alternatives = model.Alternatives.Count();
    const AhpObjectArray<AhpObject> children = goal.GetChildren();
    json c;
    c["key"] = goal.Name;
    c["caption"] = goal.Caption;
    json keys = json::array();
    for (const AhpObject* child : children)
        keys.push_back(child->Name);
    c["children"] = keys;

    json statements = json::array();
    for (int i = 1; i <= MaxItems; ++i)
        for (int j = 1; j <= MaxItems; ++j) {
            // The indexes are swapped on reading: Statement(2, 1) holding 3 is written as [1, 3,
            // 2], meaning w_1 <= 3 * w_2. Entries at or above FiniteLimit are treated as no
            // statement and left out.
            const double v = goal.Polytope.Statement(j, i);
            if (v < FiniteLimit)
                statements.push_back(json::array({i, v, j}));
        }
    c["statements"] = statements;

    json vertices = json::array();
    const int n = goal.Polytope.ItemCount();
    for (const TVertex& vertex : goal.Polytope.Vertices()) {
        json w = json::array();
        // Coordinates are read from 1 to n, while the JSON array they go into starts at 0, so
        // weight k ends up at array index k - 1.
        for (int k = 1; k <= n; ++k)
            w.push_back(vertex.Coord[k]);
        vertices.push_back(w);
    }
    c["vertices"] = vertices;

    json local = json::array();
    // These intervals belong to the criterion's children, one for each child; the values further
    // down belong to the alternatives, so the two arrays can differ in length.
    for (int k = 1; k <= children.Count(); ++k)
        local.push_back(
            interval(goal.GetClosureWeightBound(k, true), goal.GetClosureWeightBound(k, false)));
    c["local_weights"] = local;

    json values = json::array();
    for (int k = 1; k <= alternatives; ++k)
        values.push_back(interval(goal.GetWeightBound(k, true), goal.GetWeightBound(k, false)));
    c["values"] = values;

    // Only leaf criteria have the "ratings" key. For others it is absent rather than empty, so a
    // reader must test for it.
    if (goal.IsLeaf()) {
        json ratings = json::array();
        for (int k = 1; k <= alternatives; ++k)
            ratings.push_back(interval(goal.Ratings[k].Lower, goal.Ratings[k].Upper));
        c["ratings"] = ratings;
    }

    // A square table with one row and one column for each alternative. Row r, column k holds
    // MinDifference[r][k], and both shift down by one as array indexes.
    json difference = json::array();
    for (int r = 1; r <= alternatives; ++r) {
        json row = json::array();
        for (int k = 1; k <= alternatives; ++k)
            row.push_back(goal.MinDifference[r][k]);
        difference.push_back(row);
    }
    c["min_difference"] = difference;
    c["ambiguity"] = goal.GetAmbiguityIndex();
    return c;
}

} // namespace

std::string MethodKeyword(const AhpHierarchy& model) {
    switch (model.Method) {
    case WeightingMethod::KIVAR:
        return "KIVAR";
    case WeightingMethod::PAIRS:
        return "PAIRS";
    case WeightingMethod::SMART:
        return "SMART";
    }
    // Reached only if the method holds a value outside the three cases; it also gives the function
    // a result on every path.
    return "PAIRS";
}

nlohmann::ordered_json EvaluationJson(const AhpHierarchy& model) {
    json out;
    out["model"] = model.Name;
    out["method"] = MethodKeyword(model);
    // Without a top criterion the key is still written, with a JSON null.
    out["top"] = model.TopGoal ? json(model.TopGoal->Name) : json(nullptr);
    json alternatives = json::array();
    for (const AhpObject* a : model.Alternatives)
        alternatives.push_back({{"key", a->Name}, {"caption", a->Caption}});
    out["alternatives"] = alternatives;
    json criteria = json::array();
    for (const AhpGoal* goal : model.Goals)
        criteria.push_back(criterionJson(model, *goal));
    out["criteria"] = criteria;

    json overall = json::array();
    json dominance = json::array();
    // Stays null when there is no top criterion or when no alternative dominates all the others,
    // so the key is present in either case.
    json dominatesAll = nullptr;
    if (const AhpGoal* top = model.TopGoal) {
        for (int k = 1; k <= model.Alternatives.Count(); ++k)
            overall.push_back(
                interval(top->GetWeightBound(k, true), top->GetWeightBound(k, false)));
        TDominanceList list;
        // The list has to be filled from the model before its pairs and DominatesAll are read.
        list.Reset(model);
        for (const auto& pair : list.Pairs())
            dominance.push_back(json::array({pair.Dominating, pair.Dominated}));
        // Positions start at 1, so a result of 0 or less means that there is no such alternative.
        if (list.DominatesAll() > 0)
            dominatesAll = list.DominatesAll();
    }
    out["overall"] = overall;
    out["dominance"] = dominance;
    out["dominates_all"] = dominatesAll;
    return out;
}

std::string EvaluationText(const AhpHierarchy& model) {
    std::ostringstream s;
    s << "Model \"" << model.Name << "\", method " << MethodKeyword(model);
    if (model.TopGoal)
        s << ", top criterion " << label(*model.TopGoal);
    s << "\n\n";

    std::size_t width = 15; // fits the "sub-criterion" heading
    // One width serves all tables, so it is taken over every label that can appear in a first
    // column. A longest label of 20 bytes gives 22, which leaves a gap of two spaces; labels up to
    // 13 bytes keep the starting 15.
    for (const AhpObject* a : model.Alternatives)
        width = std::max(width, label(*a).size() + 2);
    for (const AhpGoal* g : model.Goals)
        for (const AhpObject* c : g->GetChildren())
            width = std::max(width, label(*c).size() + 2);

    const AhpGoal* top = model.TopGoal;
    // Both special cases must be ruled out first, because the last branch follows the top pointer
    // and prints tables that need at least one alternative.
    if (!top) {
        s << "No top criterion: there are no overall results.\n";
    } else if (model.Alternatives.Empty()) {
        s << "No alternatives: there are no overall results.\n";
    } else {
        s << "Overall value intervals\n";
        s << "  " << padded("alternative", width) << "   lower    upper\n";
        for (int k = 1; k <= model.Alternatives.Count(); ++k)
            s << "  " << padded(label(*model.Alternatives[k]), width) << "  "
              << fixed(top->GetWeightBound(k, true)) << "  " << fixed(top->GetWeightBound(k, false))
              << "\n";
        TDominanceList list;
        list.Reset(model);
        s << "\nDominance\n";
        // The sentence stands in for an empty list; the loop after it then prints nothing.
        if (list.Pairs().empty())
            s << "  No dominated alternatives\n";
        for (const auto& pair : list.Pairs())
            s << "  " << model.Alternatives[pair.Dominating]->Name << " dominates "
              << model.Alternatives[pair.Dominated]->Name << "\n";
        if (list.DominatesAll() > 0)
            s << "  " << model.Alternatives[list.DominatesAll()]->Name
              << " dominates all alternatives\n";
    }

    for (const AhpGoal* goal : model.Goals) {
        const AhpObjectArray<AhpObject> children = goal->GetChildren();
        s << "\nCriterion " << label(*goal) << ": ";
        if (children.Empty())
            s << "no children";
        else
            s << children.Count() << (goal->IsLeaf() ? " alternatives" : " sub-criteria");
        s << ", ambiguity index " << fixed(goal->GetAmbiguityIndex(), 3) << "\n";
        // A criterion without children gets its heading line only, with no table below it.
        if (children.Empty())
            continue;
        // Alternatives under a rated leaf are judged by their ratings, not by weights.
        const bool rated = goal->IsLeaf() && goal->Method() != WeightingMethod::KIVAR;
        s << "  " << padded(goal->IsLeaf() ? "alternative" : "sub-criterion", width)
          << (rated ? "   rating" : "   local weight") << "\n";
        for (int k = 1; k <= children.Count(); ++k) {
            // Ratings and weights are both read by child position. That is possible because the
            // children of a leaf are the alternatives, so the same k is used for either source.
            const double lower =
                rated ? goal->Ratings[k].Lower : goal->GetClosureWeightBound(k, true);
            const double upper =
                rated ? goal->Ratings[k].Upper : goal->GetClosureWeightBound(k, false);
            s << "  " << padded(label(*children[k]), width) << "  " << fixed(lower) << " .. "
              << fixed(upper) << "\n";
        }
    }
    return s.str();
}

// Builds the text without a line break at the end, so the caller adds it.
std::string ModelSummary(const AhpHierarchy& model) {
    std::ostringstream s;
    s << "model \"" << model.Name << "\", method " << MethodKeyword(model) << ", "
      << model.Alternatives.Count() << " alternatives, " << model.Goals.Count() << " criteria, ";
    if (model.TopGoal)
        s << "top criterion " << model.TopGoal->Name;
    else
        s << "no top criterion";
    return s.str();
}
