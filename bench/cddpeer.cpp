/*
 * Enumerates the vertices of a statement set with cddlib and compares two vertex lists within
 * tolerances. The set is written as linear inequalities, cddlib turns them into generators, and
 * those that are points become weight vectors. The comparison indexes each list by a
 * one-dimensional projection, so a nearest-vertex search looks at a band of keys instead of the
 * whole list.
 */
#include "cddpeer.h"

// clang-format off
#include <cdd/setoper.h>
#include <cdd/cdd.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace bench {

// cddlib's global constants are set once per process and left for the process to free.
CddPeer::CddPeer() {
    static const bool initialised = [] {
        dd_set_global_constants();
        return true;
    }();
    (void)initialised;
}

CddPeer::~CddPeer() = default;

std::vector<Point> CddPeer::vertices(const Statements& st) const {
    const int n = st.n;
    // H-representation b + A w >= 0: n sign rows, the sum row (an equality), the statements.
    const int rows = n + 1 + st.count();
    dd_MatrixPtr m = dd_CreateMatrix(rows, n + 1);
    m->representation = dd_Inequality;
    m->numbtype = dd_Real;
    // Column 0 holds b and column k the coefficient of w_k. For n = 3, rows 0 to 2 are the signs,
    // row 3 the sum and row 4 onwards the statements. st.count() must equal the number of entries
    // the loop below accepts, or rows would be left blank or overrun.
    int r = 0;
    for (int k = 1; k <= n; ++k, ++r)
        dd_set_d(m->matrix[r][k], 1.0);
    dd_set_d(m->matrix[r][0], -1.0);
    for (int k = 1; k <= n; ++k)
        dd_set_d(m->matrix[r][k], 1.0);
    set_addelem(m->linset, r + 1); // linset is 1-based
    ++r;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            if (i != j && st.stated(j, i)) {
                // v * w_j - w_i >= 0
                dd_set_d(m->matrix[r][i], -1.0);
                // With n = 3, s[1][2] = 2 becomes the row (0, 2, -1, 0).
                dd_set_d(m->matrix[r][j], st.s[j][i]);
                ++r;
            }
    dd_ErrorType err = dd_NoError;
    dd_PolyhedraPtr poly = dd_DDMatrix2Poly(m, &err);
    if (err != dd_NoError) {
        dd_FreeMatrix(m);
        if (poly)
            dd_FreePolyhedra(poly);
        throw std::runtime_error("cddlib failed to enumerate the vertices");
    }
    dd_MatrixPtr g = dd_CopyGenerators(poly);
    std::vector<Point> out;
    out.reserve(g->rowsize);
    // Column 0 of a generator is 1 for a point and 0 for a direction, so 0.5 separates them
    // despite rounding.
    for (dd_rowrange gr = 0; gr < g->rowsize; ++gr) {
        if (dd_get_d(g->matrix[gr][0]) < 0.5)
            continue; // a ray or a line: the set is bounded, so none is expected
        Point p(n);
        for (int k = 0; k < n; ++k)
            p[k] = dd_get_d(g->matrix[gr][k + 1]);
        out.push_back(std::move(p));
    }
    dd_FreeMatrix(g);
    dd_FreePolyhedra(poly);
    dd_FreeMatrix(m);
    return out;
}

namespace {

double maxNorm(const Point& a, const Point& b) {
    double d = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k)
        d = std::max(d, std::abs(a[k] - b[k]));
    return d;
}

// Points sorted by a random projection; a max-norm ball of radius r maps into the key window
// [key - r * sum|c|, key + r * sum|c|].
class ProjectedIndex {
public:
    // Keeps a reference to pts, which must outlive the index. The coefficients are positive, so
    // their plain sum serves as sum|c|, and the fixed seed gives the same order on each run.
    explicit ProjectedIndex(const std::vector<Point>& pts) : m_pts(pts) {
        const std::size_t dim = pts.empty() ? 0 : pts.front().size();
        std::mt19937_64 rng(12345);
        std::uniform_real_distribution<double> u(0.5, 1.5);
        for (std::size_t k = 0; k < dim; ++k) {
            m_dir.push_back(u(rng));
            m_norm += m_dir.back();
        }
        for (std::size_t i = 0; i < pts.size(); ++i)
            m_keys.emplace_back(key(pts[i]), i);
        std::sort(m_keys.begin(), m_keys.end());
    }

    // A point within radius cannot fall outside the key window, so a result up to radius is the
    // true nearest distance. Points in the window may still lie farther away, so a larger result
    // only says that none is within radius; an empty window gives infinity.
    double nearest(const Point& q, double radius) const {
        const double kq = key(q);
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(),
                                   std::make_pair(kq - radius * m_norm, std::size_t{0}));
        double best = INFINITY;
        for (; it != m_keys.end() && it->first <= kq + radius * m_norm; ++it)
            best = std::min(best, maxNorm(q, m_pts[it->second]));
        return best;
    }

private:
    double key(const Point& p) const {
        double s = 0.0;
        for (std::size_t k = 0; k < p.size(); ++k)
            s += m_dir[k] * p[k];
        return s;
    }

    const std::vector<Point>& m_pts;
    std::vector<double> m_dir;
    double m_norm = 0.0;
    std::vector<std::pair<double, std::size_t>> m_keys;
};

} // namespace

VertexMatch matchVertices(const std::vector<Point>& ours, const std::vector<Point>& peer,
                          double tight, double loose) {
    VertexMatch m;
    m.ours = static_cast<int>(ours.size());
    m.peer = static_cast<int>(peer.size());
    const ProjectedIndex peerIndex(peer);
    for (const auto& p : ours) {
        // Searching with loose rather than tight lets worst show the size of a near miss: with
        // tight 1e-9 and loose 1e-6, a vertex off by 1e-7 counts as unmatched but is still
        // measured. This relies on tight not exceeding loose.
        const double d = peerIndex.nearest(p, loose);
        if (d > tight)
            ++m.oursUnmatched;
        if (std::isfinite(d))
            m.worst = std::max(m.worst, d);
        else
            m.worst = INFINITY;
    }
    const ProjectedIndex ourIndex(ours);
    for (const auto& p : peer)
        if (ourIndex.nearest(p, loose) > loose)
            ++m.peerUnmatched;
    return m;
}

} // namespace bench
