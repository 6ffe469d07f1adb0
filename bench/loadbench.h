#pragma once
// The largest legal model: written by the model's own writer, then loaded and calculated.

#include <string>

namespace bench {

// Writes largest-pairs.kmd (dense inner criteria, rated leaves) and largest-kivar.kmd (every
// criterion dense) into dir; false with a message on stderr when a file cannot be written.
bool writeLargestModels(const std::string& dir);

// Registers the load-and-calculate benchmarks of the files writeLargestModels wrote into dir.
void registerLoadBenchmarks(const std::string& dir);

} // namespace bench
