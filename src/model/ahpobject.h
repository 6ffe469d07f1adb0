#pragma once
// The abstract base of the value tree's objects; an alternative is a plain AhpObject.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tweightpolytope.h"
#include "model/tweightinterval.h"

class AhpHierarchy;

inline constexpr int NameLength = 30;     // characters of a Name (a key) that count
inline constexpr int CaptionLength = 255; // characters a Caption holds

// Per pair of alternative positions, 1-based [i][j]; row and column 0 are unused.
using TDifferenceMatrix = TRatioMatrix;

class AhpObject {
public:
    AhpObject();
    virtual ~AhpObject();
    AhpObject(const AhpObject&) = delete;
    AhpObject& operator=(const AhpObject&) = delete;

    // The first `count` characters of text (UTF-8: a multi-byte character is kept whole or
    // not at all). Every operation that takes a name cuts it with CutName.
    static std::string CutText(std::string_view text, int count);
    static std::string CutName(std::string_view name) { return CutText(name, NameLength); }
    static std::string CutCaption(std::string_view caption) {
        return CutText(caption, CaptionLength);
    }

    std::string Name;                  // key, unique among the criteria / the alternatives
    AhpHierarchy* Hierarchy = nullptr; // owning model; set for criteria only
    std::int16_t X = 0;                // node position in the model window, pixels
    std::int16_t Y = 0;
    std::string Caption;
    // [i][j] = least value of (value of alternative i - value of alternative j) under this
    // object; computed for criteria by FindWeight.
    TDifferenceMatrix MinDifference{};

    // The five weight operations are abstract here: the base versions only write a diagnostic
    // line to standard error (they are never called on alternatives or on the model).
    virtual void SetWeightInvalid();
    // The value array: one interval per alternative position (1-based), or nullptr.
    virtual const TIntervalArray* GetWeightPtr() const;
    virtual void FindWeight();
    virtual void Calculation();
    // Drops item from SubGoals (fromSubGoals) or SuperGoals.
    virtual void RemoveFrom(bool fromSubGoals, AhpObject* item);
};
