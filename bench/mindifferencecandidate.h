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

// The same for a goal whose sub-criteria are all rated leaves (PAIRS, SMART): their least
// differences are Lower_c[r] - Upper_c[k], so the weighted sum splits into
// sum_c w_c Lower_c[r] - sum_c w_c Upper_c[k], the two sums the value intervals form anyway;
// per vertex 2*A*m products and A*A differences instead of A*A*m products. Equal to the
// model's up to rounding (a few units in the last place). False when a sub-criterion is not a
// rated leaf.
bool separableMinDifference(const AhpGoal& goal, int A, double none, TDifferenceMatrix& out);

} // namespace bench
