#pragma once
// A restructured least-difference pass for a criterion with sub-criteria, timed beside the
// model's own to size a proposed change; its result must equal the model's bit for bit.

#include "model/ahpgoal.h"

namespace bench {

// MinDifference of goal (alternatives 1..A) over its vertices from its sub-criteria's
// MinDifference: the vertices run outermost and the A*A weighted sums innermost over a
// contiguous copy of the sub-criteria's tables, summed in sub-criterion order like the model.
// Entries stay at `none` when there are no vertices.
void candidateMinDifference(const AhpGoal& goal, int A, double none, TDifferenceMatrix& out);

} // namespace bench
