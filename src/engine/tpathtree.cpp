#include "engine/tpathtree.h"

#include "engine/tightset.h"

#include <algorithm>
#include <cmath>

namespace {

void addUnique(std::vector<unsigned>& list, unsigned s) {
    if (std::find(list.begin(), list.end(), s) == list.end()) {
        list.push_back(s);
    }
}

bool within(double a, double b) {
    return a <= b * (1.0 + RelativeTolerance);
}

} // namespace

TPathTree::TPathTree(int n, const TRatioMatrix& applied, const TRatioMatrix& upper)
    : m_N(n), m_Applied(applied), m_Upper(upper) {}

bool TPathTree::linked(int a, int r) const {
    return m_Applied[a][r] < FiniteLimit || m_Applied[r][a] < FiniteLimit;
}

// Every set of items that can be positive together with item a, growing along bounds from a
// without going back to the items in `used`; always closed under "k must be positive when a
// is" (a finite closure bound of w_a / w_k). The empty set is part of the result.
std::vector<TPathTree::TSupport> TPathTree::supportSets(int a, TSupport used) const {
    const TSupport withA = used | (1U << (a - 1));
    TSupport forced = 1U << (a - 1);
    for (int k = 1; k <= m_N; ++k) {
        if (k != a && m_Upper[k][a] != TightSet::Infinity) {
            forced |= 1U << (k - 1);
        }
    }
    std::vector<TSupport> combined;
    bool first = true;
    for (int r = 1; r <= m_N; ++r) {
        if ((used >> (r - 1)) & 1U || r == a || !linked(a, r)) {
            continue;
        }
        const std::vector<TSupport> branch = supportSets(r, withA);
        if (first) {
            combined = branch;
            first = false;
            continue;
        }
        std::vector<TSupport> next;
        for (const TSupport x : branch) {
            for (const TSupport y : combined) {
                addUnique(next, x | y);
            }
        }
        combined = std::move(next);
    }
    if (first) {
        combined = {0}; // no linked item: only a's own forced set
    }
    std::vector<TSupport> result;
    for (const TSupport y : combined) {
        addUnique(result, forced | y);
    }
    addUnique(result, 0);
    return result;
}

void TPathTree::addVerticesOnCut(int i, int j, std::vector<TVertex>& vertices) {
    const TSupport both = (1U << (i - 1)) | (1U << (j - 1));
    for (const TSupport s : supportSets(i, 0)) {
        if ((s & both) == both) {
            verticesForSupport(s, j, i, vertices);
        }
    }
}

bool TPathTree::pathConsistent(int k, unsigned visited, const std::vector<double>& coord) const {
    for (int m = 1; m <= m_N; ++m) {
        if (((visited >> (m - 1)) & 1U) == 0) {
            continue;
        }
        if (m_M[k][m] < FiniteLimit && !within(coord[m], m_M[k][m] * coord[k])) {
            return false;
        }
        if (m_M[m][k] < FiniteLimit && !within(coord[k], m_M[m][k] * coord[m])) {
            return false;
        }
    }
    return true;
}

// Node for item a below `parent`, then every simple continuation of its path along a bound
// taken as tight (both directions of each bound).
void TPathTree::createNode(int a, int parent, unsigned visited, std::vector<double>& coord) {
    const int self = static_cast<int>(m_Nodes.size());
    m_Nodes.push_back({coord[a], visited, a, parent, {}});
    if (parent >= 0) {
        m_Nodes[parent].Children.push_back(self);
    }
    const double here = coord[a];
    for (int k = 1; k <= m_N; ++k) {
        if ((visited >> (k - 1)) & 1U) {
            continue;
        }
        const unsigned withK = visited | (1U << (k - 1));
        if (m_M[a][k] < FiniteLimit) { // w_k = M[a][k] * w_a
            coord[k] = m_M[a][k] * here;
            if (pathConsistent(k, withK, coord)) {
                createNode(k, self, withK, coord);
            }
        }
        if (m_M[k][a] < FiniteLimit) { // w_a = M[k][a] * w_k
            coord[k] = here / m_M[k][a];
            if (pathConsistent(k, withK, coord)) {
                createNode(k, self, withK, coord);
            }
        }
    }
}

bool TPathTree::compatible(const std::vector<int>& chosen, int ch) const {
    const TPathNode& node = m_Nodes[ch];
    bool parentChosen = node.Parent == 0;
    for (const int q : chosen) {
        const TPathNode& other = m_Nodes[q];
        if (other.Item == node.Item) {
            return false;
        }
        parentChosen = parentChosen || q == node.Parent;
        const int e = node.Item;
        const int x = other.Item;
        if (m_M[e][x] < FiniteLimit && !within(other.Coord, m_M[e][x] * node.Coord)) {
            return false;
        }
        if (m_M[x][e] < FiniteLimit && !within(node.Coord, m_M[x][e] * other.Coord)) {
            return false;
        }
    }
    return parentChosen;
}

void TPathTree::makeVertex(const std::vector<int>& chosen, int j,
                           std::vector<TVertex>& vertices) const {
    double sum = 1.0;
    for (const int q : chosen) {
        sum += m_Nodes[q].Coord;
    }
    TVertex x;
    x.Coord[j] = 1.0 / sum;
    for (const int q : chosen) {
        x.Coord[m_Nodes[q].Item] = m_Nodes[q].Coord / sum;
    }
    // Every bound in force, not only those inside the support.
    for (int a = 1; a <= m_N; ++a) {
        for (int c = 1; c <= m_N; ++c) {
            if (a != c && m_Applied[c][a] < FiniteLimit &&
                TightSet::side(x.Coord[a], m_Applied[c][a] * x.Coord[c]) > 0) {
                return;
            }
        }
    }
    for (const TVertex& v : vertices) {
        bool same = true;
        for (int k = 1; k <= m_N && same; ++k) {
            same = std::fabs(v.Coord[k] - x.Coord[k]) <= RelativeTolerance;
        }
        if (same) {
            return;
        }
    }
    vertices.push_back(x);
}

// Vertices positive exactly on s with w_i = v * w_j: spanning trees of tight bounds on s,
// rooted at j, that contain node 1 (the new bound j -> i). A tree is a set of path nodes with
// one node per item whose parents are in the set; taking the nodes in increasing number (a
// parent is numbered before its children) lists each tree once.
void TPathTree::verticesForSupport(TSupport s, int j, int i, std::vector<TVertex>& vertices) {
    for (int r = 1; r <= m_N; ++r) {
        for (int c = 1; c <= m_N; ++c) {
            const bool inside = ((s >> (r - 1)) & 1U) && ((s >> (c - 1)) & 1U);
            m_M[r][c] = inside ? m_Applied[r][c] : NoBound;
        }
    }
    m_Nodes.clear();
    std::vector<double> coord(static_cast<std::size_t>(m_N) + 1, 0.0);
    const unsigned rootVisited = 1U << (j - 1);
    coord[j] = 1.0;
    m_Nodes.push_back({1.0, rootVisited, j, -1, {}});
    // Node 1: the new bound, tight.
    coord[i] = m_M[j][i];
    createNode(i, 0, rootVisited | (1U << (i - 1)), coord);
    for (int k = 1; k <= m_N; ++k) {
        if (k == j || k == i) {
            continue;
        }
        const unsigned withK = rootVisited | (1U << (k - 1));
        if (m_M[j][k] < FiniteLimit) {
            coord[k] = m_M[j][k];
            if (pathConsistent(k, withK, coord)) {
                createNode(k, 0, withK, coord);
            }
        }
        if (m_M[k][j] < FiniteLimit) {
            coord[k] = 1.0 / m_M[k][j];
            if (pathConsistent(k, withK, coord)) {
                createNode(k, 0, withK, coord);
            }
        }
    }

    const int count = std::popcount(s) - 1;
    const int nodes = static_cast<int>(m_Nodes.size());
    std::vector<int> chosen{1};
    // Depth-first over increasing node numbers.
    auto extend = [&](auto&& self, int from) -> void {
        if (static_cast<int>(chosen.size()) == count) {
            makeVertex(chosen, j, vertices);
            return;
        }
        for (int ch = from; ch < nodes; ++ch) {
            if (compatible(chosen, ch)) {
                chosen.push_back(ch);
                self(self, ch + 1);
                chosen.pop_back();
            }
        }
    };
    extend(extend, 2);
}
