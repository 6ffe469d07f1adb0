/*
 * Replays a series of edge moves on a dense set of pairwise bounds and holds the engine's results
 * against independent solvers. Each step first changes the session's own statements, then states
 * the resulting bound to the model, so that both describe the same criterion. The checks take the
 * model as it stands, hand the bounds read back from its polytopes to GLPK, and report each
 * disagreement both as a message and in the returned count.
 */
#include "dragsession.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace bench {

namespace {

// Results agree with the peers to this, in absolute terms (all of them lie in [-1, 1]).
constexpr double Agreement = 1e-6;

} // namespace

// Initialisers run in declaration order, and the criterion has to come first because the snapshot,
// the steps and the model are built from it. m_Initial keeps the starting statements, which
// takeStep later changes in m_Criterion.
DragSession::DragSession(int n, int steps, std::uint64_t seed)
    : m_Criterion(makeDense(n, seed, 0, 8)), m_Initial(m_Criterion.st),
      m_Steps(makeDragSession(m_Criterion, steps, seed + 17)),
      m_Model(m_Criterion.st, 10, seed + 31) {
    // Reads the statements back from the polytope and compares their number, not their values; a
    // bound lost on the way in would make the replay start from another criterion.
    const AhpGoal& g2 = m_Model.dragged();
    if (toStatements(g2.Polytope.StatementMatrix(), n).count() != m_Initial.count())
        BenchFigures::instance().fail("the dragged criterion does not hold every statement");
}

// Requires finished() to be false, since m_Steps is indexed unchecked. Called without advance(),
// it leaves the model one step behind until the caller states a, v, b.
void DragSession::takeStep(int& a, double& v, int& b) {
    const DragStep& s = m_Steps[m_Done++];
    // The edge moves first, so edgeStatement yields the bound after the step.
    m_Criterion.moveEdge(s.edge, s.tighten);
    m_Criterion.edgeStatement(s.edge, a, v, b);
}

void DragSession::advance() {
    int a = 0;
    int b = 0;
    double v = 0.0;
    takeStep(a, v, b);
    m_Model.state(a, v, b);
}

namespace {

// Returns 1 on failure and 0 otherwise, so callers can add the results up. The loop stops at the
// shorter list; 3 intervals against 2 therefore fail on the size test even when the shared ones
// agree.
int compareRanges(const std::vector<Range>& ours, const std::vector<Range>& peer,
                  const std::string& what) {
    double worst = 0.0;
    for (std::size_t k = 0; k < ours.size() && k < peer.size(); ++k)
        worst = std::max({worst, std::abs(ours[k].lower - peer[k].lower),
                          std::abs(ours[k].upper - peer[k].upper)});
    if (ours.size() == peer.size() && worst <= Agreement)
        return 0;
    std::ostringstream s;
    s << what << ": " << ours.size() << " intervals against " << peer.size()
      << ", largest difference " << worst;
    BenchFigures::instance().fail(s.str());
    return 1;
}

// The least value differences of goal against min over the weights of sum_c w_c * d_c[r][k],
// d_c the differences its children hand up.
int compareMinDifference(DragModel& model, const AhpGoal& goal, const std::string& what) {
    const int alternatives = model.alternatives();
    const auto child = model.childIntervals(goal);
    std::vector<std::vector<double>> objectives;
    for (int r = 1; r <= alternatives; ++r)
        for (int k = 1; k <= alternatives; ++k) {
            std::vector<double> obj;
            for (int c = 1; c <= goal.SubGoals.Count(); ++c) {
                const AhpGoal& sub = *goal.SubGoals[c];
                // For a leaf the least difference is r's lower end less k's upper end: [0.2, 0.5]
                // against [0.1, 0.4] gives -0.2. For an inner child that would be too loose, as
                // both values depend on the same weights, so its MinDifference is taken.
                obj.push_back(sub.IsLeaf() ? child[c - 1][r - 1].lower - child[c - 1][k - 1].upper
                                           : sub.MinDifference[r][k]);
            }
            objectives.push_back(std::move(obj));
        }
    const auto peer = GlpkPeer().minima(
        toStatements(goal.Polytope.StatementMatrix(), goal.Polytope.ItemCount()), objectives);
    // The minima come back in the order the objectives were pushed: with 10 alternatives, pair (2,
    // 3) is at index 1 * 10 + 2 = 12.
    double worst = 0.0;
    for (int r = 1; r <= alternatives; ++r)
        for (int k = 1; k <= alternatives; ++k)
            worst = std::max(
                worst, std::abs(goal.MinDifference[r][k] - peer[(r - 1) * alternatives + (k - 1)]));
    if (worst <= Agreement)
        return 0;
    std::ostringstream s;
    s << what << ": largest difference " << worst;
    BenchFigures::instance().fail(s.str());
    return 1;
}

// GLPK starts from the intervals and differences the model's children hand up, so this tests the
// step made at goal itself and not errors inherited from below.
int compareGoal(DragModel& model, const AhpGoal& goal, const std::string& label) {
    const Statements st = toStatements(goal.Polytope.StatementMatrix(), goal.Polytope.ItemCount());
    const GlpkPeer glpk;
    int failed = compareRanges(vertexWeightIntervals(goal.Polytope), glpk.weightIntervals(st),
                               label + " " + goal.Name + " local weights");
    failed += compareRanges(model.valueIntervals(goal),
                            glpk.valueIntervals(st, model.childIntervals(goal)),
                            label + " " + goal.Name + " value intervals");
    failed += compareMinDifference(model, goal, label + " " + goal.Name + " MinDifference");
    return failed;
}

} // namespace

int checkAgainstPeers(DragModel& model, const std::vector<Point>* cddVertices,
                      const std::string& label) {
    int failed = 0;
    const AhpGoal& g2 = model.dragged();
    // One vertex check when cddVertices is given, plus three comparisons for each of the two
    // goals.
    BenchFigures::instance().checked(cddVertices != nullptr ? 7 : 6);
    if (cddVertices != nullptr) {
        const VertexMatch m =
            matchVertices(vertexPoints(g2.Polytope), *cddVertices, Agreement, Agreement);
        if (m.ours != m.peer || m.oursUnmatched != 0 || m.peerUnmatched != 0) {
            std::ostringstream s;
            s << label << " vertices: ours " << m.ours << ", cddlib " << m.peer << ", "
              << m.oursUnmatched << " of ours and " << m.peerUnmatched
              << " of cddlib's unmatched, worst distance " << m.worst;
            BenchFigures::instance().fail(s.str());
            ++failed;
        }
    }
    failed += compareGoal(model, g2, label);
    failed += compareGoal(model, *model.model().TopGoal, label);
    return failed;
}

} // namespace bench
