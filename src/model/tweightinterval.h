#pragma once
// The closed interval of reals that every weight, value and rating of the model is held in.

#include <array>

#include "engine/tweightpolytope.h"

// [Lower, Upper]. Default-constructed it is the unit interval [0, 1], what every rating and
// value interval of a new criterion starts as.
struct TWeightInterval {
    double Lower = 0.0;
    double Upper = 1.0;

    void Init(double lower, double upper) {
        Lower = lower;
        Upper = upper;
    }
    double Width() const { return Upper - Lower; }
    friend bool operator==(const TWeightInterval&, const TWeightInterval&) = default;
};

// One interval per alternative or child position, 1-based: entries 1..MaxItems are used,
// entry 0 is not.
using TIntervalArray = std::array<TWeightInterval, MaxItems + 1>;
