#pragma once
// Registration of the drag-session, peer and worst-case benchmarks.

#include <vector>

namespace bench {

struct DragCase {
    int n = 10;           // children of the dragged criterion
    int criteria = 4;     // random dense criteria, one session each
    int steps = 500;      // drag steps per criterion
    int cddStates = 2;    // states per criterion given to cddlib
    int glpkStates = 100; // states per criterion given to GLPK
};

std::vector<DragCase> dragCases(bool smoke);

// Registers every benchmark of the cases; `worstCdd` adds cddlib on the worst case (tens of
// seconds).
void registerDragBenchmarks(const std::vector<DragCase>& cases, bool worstCase, bool worstCdd);

} // namespace bench
