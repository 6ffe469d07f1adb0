#include "workload.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace bench {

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

bool DenseCriterion::moveEdge(const Edge& e, bool tighten) {
    int& p = e.left ? pixel[e.i][e.j] : pixel[e.j][e.i];
    // The left edge tightens to the right, the right edge to the left.
    const int dir = (e.left == tighten) ? 1 : -1;
    const int np = p + dir;
    const double truePixel = scale.ratioToPixel(truth[e.j] / truth[e.i]);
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
        if (!probe.moveEdge(e, true))
            continue;
        probe.moveEdge(e, false);
        out.push_back({e, true});
        out.push_back({e, false});
    }
    out.resize(steps);
    return out;
}

namespace {

// Statement value as the file writes it: a sign position, 15 significant digits and a
// four-digit exponent, 23 characters in all.
std::string fileReal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", v);
    std::string t(buf);
    const auto e = t.find('E');
    const char sign = t[e + 1];
    const int exponent = std::abs(std::atoi(t.c_str() + e + 2));
    std::snprintf(buf, sizeof buf, "%c%s%c%04d", v < 0 ? '-' : ' ',
                  t.substr(v < 0 ? 1 : 0, e - (v < 0 ? 1 : 0)).c_str(), 'E', exponent);
    std::string out(buf);
    out.insert(out.size() - 4, 1, sign);
    return out;
}

void writeStatements(std::string& out, const Statements& st) {
    for (int i = 1; i <= st.n; ++i)
        for (int j = 1; j <= st.n; ++j)
            if (i != j && st.stated(j, i))
                out += std::to_string(i) + " " + fileReal(st.s[j][i]) + " " + std::to_string(j) +
                       "\r\n";
    out += "0 " + fileReal(0.0) + " 0\r\n";
}

} // namespace

std::string makeLargestModelText(int branching, int alternatives, bool kivar, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> centre(0.2, 0.8);
    std::uniform_real_distribution<double> half(0.02, 0.15);
    const auto line = [](std::string& o, const std::string& s) { o += s + "\r\n"; };
    std::string out;
    line(out, "HIERARCHY");
    line(out, "Largest");
    line(out, kivar ? "KIVAR" : "PAIRS");
    line(out, "TOPGOAL");
    line(out, "G1");
    line(out, "ALTERNATIVES");
    for (int a = 1; a <= alternatives; ++a) {
        line(out, "A" + std::to_string(a));
        line(out, "Alternative " + std::to_string(a));
        line(out, std::to_string(40 + 60 * a) + " 600");
    }
    line(out, "END");
    const int middle = branching;
    const int leaves = branching * branching;
    const int total = 1 + middle + leaves;
    for (int g = 1; g <= total; ++g) {
        const bool top = g == 1;
        const bool inner = g <= 1 + middle;
        line(out, "GOAL");
        line(out, "G" + std::to_string(g));
        line(out, "Criterion " + std::to_string(g));
        line(out, std::to_string(20 * g) + " " + std::to_string(top ? 20 : inner ? 200 : 400));
        line(out, "REFERENCE BAR");
        line(out, "1 0");
        if (!top) {
            const int parent = inner ? 1 : 2 + (g - 2 - middle) / branching;
            line(out, "SUPERGOALS");
            line(out, "G" + std::to_string(parent));
            line(out, "END");
        }
        if (inner) {
            line(out, "SUBGOALS");
            for (int c = 0; c < branching; ++c)
                line(out, "G" + std::to_string(top ? 2 + c : 2 + middle + (g - 2) * branching + c));
            line(out, "END");
        }
        line(out, "KIVAR CONSTRAINTS");
        const int items = inner ? branching : alternatives;
        if (inner || kivar)
            writeStatements(out, makeDense(items, seed * 1000 + g, 4, 40).st);
        else
            writeStatements(out, Statements(items));
        line(out, "SMART CONSTRAINTS");
        writeStatements(out, Statements(items));
        if (!inner) {
            line(out, "VALUE INTERVALS");
            for (int a = 1; a <= alternatives; ++a) {
                const double c = centre(rng);
                const double h = half(rng);
                line(out, fileReal(c - h) + " " + fileReal(c + h) + " ");
            }
            line(out, "-1 -1");
        }
        line(out, "END");
    }
    line(out, "END");
    return out;
}

} // namespace bench
