/*
 * Computes reference optima over the set of feasible weights with GLPK's simplex method. Each
 * public method builds one LP from the statements and then changes just the objective between
 * solves, so the constraints are loaded once per call. As the feasible set stays the same, the
 * basis left by one solve is a feasible start for the next. An LP without an optimum ends the call
 * with an exception, and the owning pointer still frees the problem.
 */
#include "glpkpeer.h"

#include <glpk.h>

#include <memory>
#include <stdexcept>

namespace bench {

namespace {

struct ProbDeleter {
    void operator()(glp_prob* p) const { glp_delete_prob(p); }
};
using Prob = std::unique_ptr<glp_prob, ProbDeleter>;

// The feasible weight set as an LP: columns w_1..w_n >= 0, row 1 the sum fixed at 1, then one
// row w_i - v * w_j <= 0 per stated bound.
Prob buildProblem(const Statements& st) {
    // The number of rows is fixed here from st.count(), so it has to equal the number of stated
    // off-diagonal pairs the loops below turn into rows.
    Prob lp(glp_create_prob());
    const int n = st.n;
    glp_add_cols(lp.get(), n);
    for (int k = 1; k <= n; ++k)
        glp_set_col_bnds(lp.get(), k, GLP_LO, 0.0, 0.0);
    glp_add_rows(lp.get(), 1 + st.count());
    // GLPK reads its triplet arrays from index 1, so element 0 is a filler, and the count passed
    // to glp_load_matrix is the size less one.
    std::vector<int> ia{0};
    std::vector<int> ja{0};
    std::vector<double> ar{0.0};
    glp_set_row_bnds(lp.get(), 1, GLP_FX, 1.0, 1.0);
    for (int k = 1; k <= n; ++k) {
        ia.push_back(1);
        ja.push_back(k);
        ar.push_back(1.0);
    }
    int row = 2;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            if (i != j && st.stated(j, i)) {
                // s[j][i] bounds w_i from above in terms of w_j: a value of 2 gives the row w_i -
                // 2 * w_j <= 0.
                glp_set_row_bnds(lp.get(), row, GLP_UP, 0.0, 0.0);
                ia.insert(ia.end(), {row, row});
                ja.insert(ja.end(), {i, j});
                ar.insert(ar.end(), {1.0, -st.s[j][i]});
                ++row;
            }
    glp_load_matrix(lp.get(), static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    return lp;
}

// Optimum of the current objective in the given direction, warm-started from the last basis.
double solve(glp_prob* lp, int direction, const glp_smcp& parm) {
    glp_set_obj_dir(lp, direction);
    // A return of 0 means just that the simplex run ended normally, which includes infeasible and
    // unbounded problems; the status has to be tested as well.
    if (glp_simplex(lp, &parm) != 0 || glp_get_status(lp) != GLP_OPT)
        throw std::runtime_error("GLPK did not find an optimum");
    return glp_get_obj_val(lp);
}

glp_smcp quietParameters() {
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    // The presolver would work on a transformed problem and ignore the current basis, losing the
    // warm start.
    parm.presolve = GLP_OFF;
    return parm;
}

} // namespace

std::vector<Range> GlpkPeer::weightIntervals(const Statements& st) const {
    Prob lp = buildProblem(st);
    const glp_smcp parm = quietParameters();
    std::vector<Range> out(st.n);
    for (int k = 1; k <= st.n; ++k) {
        for (int c = 1; c <= st.n; ++c)
            glp_set_obj_coef(lp.get(), c, c == k ? 1.0 : 0.0);
        out[k - 1].lower = solve(lp.get(), GLP_MIN, parm);
        out[k - 1].upper = solve(lp.get(), GLP_MAX, parm);
    }
    return out;
}

std::vector<Range> GlpkPeer::valueIntervals(const Statements& st,
                                            const std::vector<std::vector<Range>>& child) const {
    Prob lp = buildProblem(st);
    const glp_smcp parm = quietParameters();
    // The first child sets the number of alternatives, so the others need at least as many
    // entries, and child needs st.n rows. An empty child gives an empty result.
    const std::size_t alternatives = child.empty() ? 0 : child.front().size();
    std::vector<Range> out(alternatives);
    for (std::size_t r = 0; r < alternatives; ++r) {
        // Weights are non-negative, so the lower ends give the minimum and the upper ends the
        // maximum. With two children at [0.2, 0.4] and [0.5, 0.6] and no stated bounds, the
        // interval is [0.2, 0.6].
        for (int c = 1; c <= st.n; ++c)
            glp_set_obj_coef(lp.get(), c, child[c - 1][r].lower);
        out[r].lower = solve(lp.get(), GLP_MIN, parm);
        for (int c = 1; c <= st.n; ++c)
            glp_set_obj_coef(lp.get(), c, child[c - 1][r].upper);
        out[r].upper = solve(lp.get(), GLP_MAX, parm);
    }
    return out;
}

std::vector<double> GlpkPeer::minima(const Statements& st,
                                     const std::vector<std::vector<double>>& objectives) const {
    Prob lp = buildProblem(st);
    const glp_smcp parm = quietParameters();
    std::vector<double> out;
    for (const auto& objective : objectives) {
        for (int c = 1; c <= st.n; ++c)
            glp_set_obj_coef(lp.get(), c, objective[c - 1]);
        out.push_back(solve(lp.get(), GLP_MIN, parm));
    }
    return out;
}

} // namespace bench
