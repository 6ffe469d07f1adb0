#pragma once
// The weighting method of a model; the numbers are what the model file stores.

enum class WeightingMethod : int {
    KIVAR = 0, // interval AHP: ratio statements at every level, alternatives included
    PAIRS = 1, // ratio statements among criteria, ratings of the alternatives (default)
    SMART = 2, // interval SMART/SWING statements among criteria, ratings of the alternatives
};
