/*
 * Builds benchmark inputs from a seed. makeDense draws hidden weights, sets each pair's two bounds
 * some pixels outside the true ratio and stores them both as pixels and as statements;
 * makeDragSession then tries moveEdge on a copy to find edges that can move. makeWorstCase stands
 * apart and fills the statement table with shuffled bounds. A pixel and its statement must change
 * together, which moveEdge does.
 */
#include "workload.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bench {

// Index 0 and the diagonal get NoBound too, so stated() is false there.
Statements::Statements(int items) : n(items) {
    for (auto& row : s)
        row.fill(NoBound);
}

int Statements::count() const {
    int c = 0;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            if (i != j && stated(j, i))
                ++c;
    return c;
}

double PairScale::ratioToPixel(double r) const {
    const double unit = width / 18.0;
    return r >= 1.0 ? width / 2.0 + (r - 1.0) * unit : width / 2.0 - (1.0 / r - 1.0) * unit;
}

// The left edge bounds w_I / w_J, the reciprocal of r, hence the mirrored x. At width 400, pixel
// 100 gives x = -4.5: 5.5 as a left edge, 1 / 5.5 as a right edge. Left pixel 22 gives 9.01 and so
// NoBound.
double PairScale::pixelToValue(double p, bool leftEdge) const {
    double x = (p - width / 2.0) * 18.0 / width;
    if (leftEdge)
        x = -x;
    const double v = x >= 0.0 ? 1.0 + x : 1.0 / (1.0 - x);
    return v > 9.0 ? NoBound : v;
}

double PairScale::valueToPixel(double v, bool leftEdge) const {
    // Inverse of pixelToValue for 1/10 <= v <= 9.
    const double x = v >= 1.0 ? v - 1.0 : 1.0 - 1.0 / v;
    return width / 2.0 + (leftEdge ? -x : x) * width / 18.0;
}

void DenseCriterion::edgeStatement(const Edge& e, int& a, double& v, int& b) const {
    if (e.left) {
        a = e.i; // w_I <= l * w_J
        b = e.j;
    } else {
        a = e.j; // w_J <= u * w_I
        b = e.i;
    }
    v = st.s[b][a];
}

// Needs e.i < e.j, since the triangle of pixel tells left from right.
bool DenseCriterion::moveEdge(const Edge& e, bool tighten) {
    int& p = e.left ? pixel[e.i][e.j] : pixel[e.j][e.i];
    // The left edge tightens to the right, the right edge to the left.
    const int dir = (e.left == tighten) ? 1 : -1;
    const int np = p + dir;
    const double truePixel = scale.ratioToPixel(truth[e.j] / truth[e.i]);
    // More than half a pixel to the true position must remain; a refused move changes neither
    // pixel nor st.
    if (tighten && (e.left ? np >= truePixel - 0.5 : np <= truePixel + 0.5))
        return false;
    p = np;
    const double v = scale.pixelToValue(p, e.left);
    if (e.left)
        st.s[e.j][e.i] = v;
    else
        st.s[e.i][e.j] = v;
    return true;
}

DenseCriterion makeDense(int n, std::uint64_t seed, int minGap, int maxGap) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> w(1.0, 4.0);
    std::uniform_int_distribution<int> gap(minGap, maxGap);
    DenseCriterion c;
    c.st = Statements(n);
    double sum = 0.0;
    for (int k = 1; k <= n; ++k)
        sum += c.truth[k] = w(rng);
    for (int k = 1; k <= n; ++k)
        c.truth[k] /= sum;
    const double maxPixel = c.scale.width - c.scale.width / 18.0; // ratio 9
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double p = c.scale.ratioToPixel(c.truth[j] / c.truth[i]);
            const int lo = std::max(1, static_cast<int>(std::floor(p)) - gap(rng));
            const int hi =
                std::min(static_cast<int>(maxPixel) - 1, static_cast<int>(std::ceil(p)) + gap(rng));
            c.pixel[i][j] = lo;
            c.pixel[j][i] = hi;
            c.st.s[j][i] = c.scale.pixelToValue(lo, true);  // w_I <= l * w_J
            c.st.s[i][j] = c.scale.pixelToValue(hi, false); // w_J <= u * w_I
        }
    }
    return c;
}

Statements makeWorstCase(std::uint64_t seed) {
    Statements st(MaxItems);
    std::vector<int> hundredths(90);
    std::iota(hundredths.begin(), hundredths.end(), 200);
    std::mt19937_64 rng(seed);
    std::shuffle(hundredths.begin(), hundredths.end(), rng);
    // Ten items make 10 * 9 = 90 ordered pairs, so k uses up the list exactly.
    int k = 0;
    for (int i = 1; i <= MaxItems; ++i)
        for (int j = 1; j <= MaxItems; ++j)
            if (i != j)
                st.s[j][i] = hundredths[k++] / 100.0;
    return st;
}

std::vector<DragStep> makeDragSession(const DenseCriterion& c, int steps, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> item(1, c.st.n);
    std::vector<DragStep> out;
    DenseCriterion probe = c;
    while (static_cast<int>(out.size()) < steps) {
        Edge e;
        e.i = item(rng);
        e.j = item(rng);
        if (e.i == e.j)
            continue;
        if (e.i > e.j)
            std::swap(e.i, e.j);
        e.left = (rng() & 1) != 0;
        // probe is moved back after each successful test, so each pair of steps starts from the
        // state of c.
        if (!probe.moveEdge(e, true))
            continue;
        probe.moveEdge(e, false);
        out.push_back({e, true});
        out.push_back({e, false});
    }
    // Steps are added in pairs, so an odd count overshoots by one and loses its last loosening
    // here.
    out.resize(steps);
    return out;
}

} // namespace bench
