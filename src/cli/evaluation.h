// The results of a calculated model as JSON and as a readable report, for kelvra-cli.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class AhpHierarchy;

// The whole evaluation: model, method, top criterion, alternatives, every criterion in chain
// order with its children, active statements [i, v, j] (w_i <= v * w_j), vertices, local
// weight intervals, value intervals, ratings (leaf criteria), least differences and ambiguity,
// then the overall intervals, the dominance pairs and the alternative that dominates all.
// Positions are 1-based. The model must be calculated.
nlohmann::ordered_json EvaluationJson(const AhpHierarchy& model);

// The same results as plain text tables: overall intervals, dominance, then per criterion
// its local weight intervals and ambiguity index.
std::string EvaluationText(const AhpHierarchy& model);

// One line for "check": name, method, counts and the top criterion.
std::string ModelSummary(const AhpHierarchy& model);

// "KIVAR", "PAIRS" or "SMART".
std::string MethodKeyword(const AhpHierarchy& model);
