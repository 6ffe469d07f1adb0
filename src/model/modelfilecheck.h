// Round-trip check of the model file reader and writer, for the fuzzer and regression tests.
#pragma once

#include <string>
#include <string_view>

// Reads text as a model file. A refused text passes when the refusal carries a message and a
// line inside the text. An accepted one must round-trip: saving it and reading the result
// back gives a model that saves to the same text up to the summary section, whose second save
// is byte-identical to the first, and whose results (value intervals, local weight bounds,
// least differences, ambiguity indices) agree with the first model's to within 1e-6 relative.
// Returns an empty string when the text passes, else what went wrong.
std::string CheckModelFileRoundTrip(std::string_view text);
