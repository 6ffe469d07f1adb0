#pragma once
// The benchmarked objects: a polytope driven by the model's admission protocol, and a model of
// three levels whose criterion "G2" is the one dragged.

#include "cddpeer.h"
#include "glpkpeer.h"
#include "workload.h"

#include "engine/tweightpolytope.h"
#include "model/ahphierarchy.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

// w_a <= v * w_b on the polytope as the model states it: an incremental cut when admitted,
// else stored, and a rebuild from the stored statements when it loosens a stated bound.
void applyToPolytope(TWeightPolytope& p, int a, double v, int b);

// The polytope's vertices as 0-based points over its items.
std::vector<Point> vertexPoints(const TWeightPolytope& p);
// [min, max] of every item's weight over the vertices, 0-based.
std::vector<Range> vertexWeightIntervals(const TWeightPolytope& p);

Statements toStatements(const TRatioMatrix& m, int n);

// Top criterion "G1" over three criteria: "G2" with `dragged.n` leaves and the given
// statements, "G3" and "G4" with three leaves each and dense statements; the top's three
// children are dense too. Every leaf rates the `alternatives` alternatives (PAIRS), so a
// statement on G2 recomputes G2 and G1.
class DragModel {
public:
    DragModel(const Statements& dragged, int alternatives, std::uint64_t seed);

    AhpHierarchy& model() { return *m_Model; }
    AhpGoal& dragged() const { return *m_Dragged; }
    // w_a <= v * w_b on G2, followed by the top's FindWeight (the model's SetBound).
    void state(int a, double v, int b) { m_Model->SetBound("G2", a, v, b); }

    // Intervals the children of `goal` hand to it, per child (0-based) and alternative.
    std::vector<std::vector<Range>> childIntervals(const AhpGoal& goal) const;
    // Value intervals of goal per alternative, 0-based.
    std::vector<Range> valueIntervals(const AhpGoal& goal) const;
    int alternatives() const { return m_Alternatives; }

private:
    std::unique_ptr<AhpHierarchy> m_Model;
    AhpGoal* m_Dragged = nullptr;
    int m_Alternatives = 0;
};

// A model of 1 + b + b*b criteria and `alternatives` alternatives, every inner criterion
// dense; the leaves are rated, and under KIVAR they carry dense statements among the
// alternatives too. Returned calculated.
std::unique_ptr<AhpHierarchy> makeLargestModel(int b, int alternatives, bool kivar,
                                               std::uint64_t seed);

} // namespace bench
