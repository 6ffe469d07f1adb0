/*
 * Decides from tight bounds whether two vertices span an edge, and computes vertex coordinates.
 * Both isEdge and solve treat the positive items as graph nodes and the ratio bits as links: the
 * first counts connected components, the second spreads weights along the links. The remaining
 * functions cut a segment at a ratio hyperplane and tighten a matrix of ratio bounds.
 */
#include "engine/tightset.h"

#include <array>

namespace TightSet {

namespace {

// Calls f(i, j) for every ratio bit (i, j) set in z.
template <typename F> void forEachRatio(const TTightSet& z, F&& f) {
    // Shifting out the zero bits makes bit 0 the ratio (1, 1), so idx / MaxItems and idx %
    // MaxItems give the pair.
    std::uint64_t low = z.Low >> MaxItems;
    int base = 0;
    while (low != 0) {
        const int t = std::countr_zero(low);
        low &= low - 1;
        const int idx = base + t;
        f(idx / MaxItems + 1, idx % MaxItems + 1);
    }
    // The low word held 64 - MaxItems ratio bits, so the high word continues from that index.
    base = 64 - MaxItems;
    std::uint64_t high = z.High;
    while (high != 0) {
        const int t = std::countr_zero(high);
        high &= high - 1;
        const int idx = base + t;
        f(idx / MaxItems + 1, idx % MaxItems + 1);
    }
}

int findRoot(std::array<int, MaxItems + 1>& parent, int a) {
    while (parent[a] != a) {
        // Pointing each visited node at its grandparent shortens the path for later lookups.
        parent[a] = parent[parent[a]];
        a = parent[a];
    }
    return a;
}

unsigned positiveItems(const TTightSet& z, int n) {
    // Zero bits fill the lowest n positions, so bit k - 1 of the result stands for item k; n must
    // stay below the width of unsigned.
    const unsigned all = (1U << n) - 1U;
    return all & ~static_cast<unsigned>(z.Low & all);
}

} // namespace

bool isEdge(const TTightSet& common, int n) {
    const unsigned items = positiveItems(common, n);
    // Every positive item starts as its own component and each merge removes one: four items with
    // two independent links leave 2, an edge, while a third independent link leaves 1.
    int components = std::popcount(items);
    if (components < 2) {
        return false;
    }
    std::array<int, MaxItems + 1> parent{};
    for (int k = 0; k <= MaxItems; ++k) {
        parent[k] = k;
    }
    bool tooFew = false;
    forEachRatio(common, [&](int a, int c) {
        // forEachRatio cannot be stopped early, so the flag turns the remaining calls into no-ops.
        if (tooFew || ((items >> (a - 1)) & 1U) == 0 || ((items >> (c - 1)) & 1U) == 0) {
            return;
        }
        const int ra = findRoot(parent, a);
        const int rc = findRoot(parent, c);
        if (ra != rc) {
            parent[ra] = rc;
            if (--components < 2) {
                tooFew = true;
            }
        }
    });
    return !tooFew && components == 2;
}

bool solve(const TTightSet& z, int n, const TRatioMatrix& system, TVertex& out) {
    const unsigned items = positiveItems(z, n);
    if (items == 0) {
        return false;
    }
    struct TLink {
        int A;
        int C;
        double V;
    };
    std::array<TLink, MaxItems * MaxItems> links; // filled up to linkCount
    int linkCount = 0;
    forEachRatio(z, [&](int a, int c) {
        if (((items >> (a - 1)) & 1U) != 0 && ((items >> (c - 1)) & 1U) != 0) {
            links[linkCount++] = {a, c, system[c][a]};
        }
    });
    std::array<double, MaxItems + 1> w{};
    // The scale is free until the end, so the lowest positive item simply gets weight 1. With w1 =
    // 2 * w2 and w2 = 3 * w3 the weights become 1, 1/2 and 1/6, which normalise to 0.6, 0.3 and
    // 0.1.
    const int root = std::countr_zero(items) + 1;
    unsigned known = 1U << (root - 1);
    w[root] = 1.0;
    bool grew = true;
    // A link may come before either of its ends is known, so passes repeat until one adds nothing.
    while (grew && known != items) {
        grew = false;
        for (int l = 0; l < linkCount; ++l) {
            const TLink& e = links[l];
            const bool ka = ((known >> (e.A - 1)) & 1U) != 0;
            const bool kc = ((known >> (e.C - 1)) & 1U) != 0;
            if (kc && !ka) {
                w[e.A] = e.V * w[e.C];
                known |= 1U << (e.A - 1);
                grew = true;
            } else if (ka && !kc) {
                w[e.C] = w[e.A] / e.V;
                known |= 1U << (e.C - 1);
                grew = true;
            }
        }
    }
    // Some positive item is not linked to the root; out is left unchanged.
    if (known != items) {
        return false;
    }
    double sum = 0.0;
    for (int k = 1; k <= n; ++k) {
        sum += w[k];
    }
    out = TVertex{};
    for (int k = 1; k <= n; ++k) {
        out.Coord[k] = w[k] / sum;
    }
    return true;
}

void interpolate(const TVertex& p, const TVertex& m, int i, int j, double v,
                 const TTightSet& common, int n, TVertex& out) {
    const double fp = p.Coord[i] - v * p.Coord[j];
    const double fm = m.Coord[i] - v * m.Coord[j];
    // The difference w_i - v * w_j is linear along the segment, so t is where it reaches 0; fp and
    // fm must differ. For v = 2, fp = 0.4 and fm = -0.5 give t = 4/9.
    const double t = fp / (fp - fm);
    // Clears out before p and m are read again, so out must not be the same object as either.
    out = TVertex{};
    double sum = 0.0;
    for (int k = 1; k <= n; ++k) {
        if (!has(common, zeroBit(k))) {
            out.Coord[k] = p.Coord[k] + t * (m.Coord[k] - p.Coord[k]);
            sum += out.Coord[k];
        }
    }
    for (int k = 1; k <= n; ++k) {
        out.Coord[k] /= sum;
    }
}

void closeUnder(TRatioMatrix& upper, int n) {
    // The middle item k must stay the outermost loop, so that chains through earlier items are
    // already in place. Bounds 2 and 3 chain to 6, which replaces a direct bound of 8.
    for (int k = 1; k <= n; ++k) {
        for (int r = 1; r <= n; ++r) {
            if (r == k || upper[r][k] == Infinity) {
                continue;
            }
            for (int c = 1; c <= n; ++c) {
                if (c == r || c == k || upper[k][c] == Infinity) {
                    continue;
                }
                const double chain = upper[r][k] * upper[k][c];
                if (chain < upper[r][c]) {
                    upper[r][c] = chain;
                }
            }
        }
    }
}

} // namespace TightSet
