#pragma once
// A drag session replayed on the model, with the checks of the model's results against the
// peers at the session's current state.

#include "benchfigures.h"
#include "dragmodel.h"

#include <string>

namespace bench {

class DragSession {
public:
    DragSession(int n, int steps, std::uint64_t seed);

    int size() const { return static_cast<int>(m_Steps.size()); }
    int done() const { return m_Done; }
    bool finished() const { return m_Done >= size(); }
    const DragStep& nextStep() const { return m_Steps[m_Done]; }
    // The statements of the dragged criterion as they stand (after done() steps).
    const Statements& statements() const { return m_Criterion.st; }
    const Statements& initial() const { return m_Initial; }
    DragModel& model() { return m_Model; }

    // The statement the next step makes, in the engine's orientation w_a <= v * w_b; the
    // session's own statements advance to the state after it.
    void takeStep(int& a, double& v, int& b);
    // takeStep and the model's SetBound.
    void advance();

private:
    DenseCriterion m_Criterion;
    Statements m_Initial;
    std::vector<DragStep> m_Steps;
    DragModel m_Model;
    int m_Done = 0;
};

// Cross-checks at the current state of the session, failures reported to BenchFigures under
// `label`: the model's G2 polytope against the peer's vertices (when given), its vertex weight
// intervals against GLPK, and the value intervals and least differences of G2 and G1 against
// GLPK. Returns the number of failed checks.
int checkAgainstPeers(DragModel& model, const std::vector<Point>* cddVertices,
                      const std::string& label);

} // namespace bench
