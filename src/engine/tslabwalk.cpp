#include "engine/tslabwalk.h"

#include "engine/tightset.h"

#include <array>
#include <bit>

namespace {

// Calls f(i, j) for every ratio bit (i, j) set in z.
template <typename F> void forEachRatio(const TTightSet& z, F&& f) {
    for (std::uint64_t low = z.Low >> MaxItems; low != 0; low &= low - 1) {
        const int idx = std::countr_zero(low);
        f(idx / MaxItems + 1, idx % MaxItems + 1);
    }
    for (std::uint64_t high = z.High; high != 0; high &= high - 1) {
        const int idx = 64 - MaxItems + std::countr_zero(high);
        f(idx / MaxItems + 1, idx % MaxItems + 1);
    }
}

int findRoot(std::array<int, MaxItems + 1>& parent, int a) {
    while (parent[a] != a) {
        parent[a] = parent[parent[a]];
        a = parent[a];
    }
    return a;
}

} // namespace

void TSlabWalk::reset(int n, int i, int j, const TRatioMatrix& slab) {
    m_N = n;
    m_I = i;
    m_J = j;
    m_Slab = slab;
    m_Vertices.clear();
    m_Tight.clear();
    m_Pending.clear();
    m_Table.assign(1024, -1);
}

std::ptrdiff_t TSlabWalk::find(const TTightSet& z) const {
    const std::size_t mask = m_Table.size() - 1;
    for (std::size_t b = TightSet::hash(z) & mask;; b = (b + 1) & mask) {
        const std::int64_t e = m_Table[b];
        if (e < 0) {
            return -1;
        }
        if (TightSet::same(m_Tight[static_cast<std::size_t>(e)], z)) {
            return static_cast<std::ptrdiff_t>(e);
        }
    }
}

void TSlabWalk::insert(const TVertex& w, const TTightSet& z) {
    m_Vertices.push_back(w);
    m_Tight.push_back(z);
    if (m_Tight.size() * 2 > m_Table.size()) {
        m_Table.assign(m_Table.size() * 2, -1);
        const std::size_t mask = m_Table.size() - 1;
        for (std::size_t k = 0; k < m_Tight.size(); ++k) {
            std::size_t b = TightSet::hash(m_Tight[k]) & mask;
            while (m_Table[b] >= 0) {
                b = (b + 1) & mask;
            }
            m_Table[b] = static_cast<std::int64_t>(k);
        }
        return;
    }
    const std::size_t mask = m_Table.size() - 1;
    std::size_t b = TightSet::hash(z) & mask;
    while (m_Table[b] >= 0) {
        b = (b + 1) & mask;
    }
    m_Table[b] = static_cast<std::int64_t>(m_Tight.size() - 1);
}

bool TSlabWalk::leaveFace(const TVertex& x, const TTightSet& z) {
    if (TightSet::count(z) != m_N - 1) {
        return followAll(x, z);
    }
    // The lower side w_j <= w_i / s is the pair (j, i); slack, it lets i's items grow.
    return follow(x, z, m_J, m_I);
}

bool TSlabWalk::walk() {
    while (!m_Pending.empty()) {
        const std::size_t k = m_Pending.back();
        m_Pending.pop_back();
        const TVertex u = m_Vertices[k];
        const TTightSet z = m_Tight[k];
        bool sound = true;
        if (TightSet::count(z) != m_N - 1) {
            sound = followAll(u, z);
        } else {
            forEachRatio(z, [&](int a, int b) { sound = sound && follow(u, z, a, b); });
        }
        if (!sound) {
            return false;
        }
    }
    return true;
}

TTightSet TSlabWalk::tightAt(const TVertex& w) const {
    TTightSet z;
    for (int a = 1; a <= m_N; ++a) {
        if (w.Coord[a] == 0.0) {
            TightSet::set(z, TightSet::zeroBit(a));
        }
        for (int c = 1; c <= m_N; ++c) {
            const double v = m_Slab[c][a];
            if (a != c && v != TightSet::Infinity &&
                TightSet::side(w.Coord[a], v * w.Coord[c]) == 0) {
                TightSet::set(z, TightSet::ratioBit(a, c));
            }
        }
    }
    return z;
}

void TSlabWalk::record(const TVertex& y, const TTightSet& z) {
    if (find(z) >= 0) {
        return;
    }
    insert(y, z);
    if (!TightSet::has(z, TightSet::ratioBit(m_I, m_J))) {
        m_Pending.push_back(m_Vertices.size() - 1);
    }
}

TVertex TSlabWalk::scaled(const TVertex& u, unsigned growing, double factor) const {
    TVertex y = u;
    double sum = 0.0;
    for (int k = 1; k <= m_N; ++k) {
        if (((growing >> k) & 1U) != 0) {
            y.Coord[k] *= factor;
        }
        sum += y.Coord[k];
    }
    for (int k = 1; k <= m_N; ++k) {
        y.Coord[k] /= sum;
    }
    return y;
}

bool TSlabWalk::followAll(const TVertex& u, const TTightSet& z) {
    const int n = m_N;
    // With g_k the rate at which log w_k changes, a direction keeps every tight bound
    // w_p <= v * w_q exactly when g_p <= g_q. Modulo a common rate these directions form a cone
    // whose edges are the indicators of the item sets G that contain q with every p they hold
    // (no tight bound from G to the rest), where G and the rest are each connected by tight
    // bounds (the equalities inside them leave one free ratio). The edge scales G against the
    // rest; w_i / w_j grows on it when i is in G and j is not.
    std::array<unsigned, MaxItems + 1> linked{};
    std::array<unsigned, MaxItems + 1> above{};
    for (int k = 1; k <= n; ++k) {
        if (!(u.Coord[k] > 0.0)) {
            return false; // zero items at a degenerate vertex: edges of another kind
        }
    }
    forEachRatio(z, [&](int p, int q) {
        linked[p] |= 1U << q;
        linked[q] |= 1U << p;
        above[p] |= 1U << q;
    });
    const unsigned all = ((1U << n) - 1U) << 1;
    const auto connected = [&](unsigned set) {
        unsigned reached = set & (~set + 1U);
        for (unsigned grew = reached; grew != 0;) {
            unsigned next = reached;
            for (unsigned rest = grew; rest != 0; rest &= rest - 1) {
                next |= linked[std::countr_zero(rest)] & set;
            }
            grew = next & ~reached;
            reached = next;
        }
        return reached == set;
    };
    const unsigned others = all & ~(1U << m_I) & ~(1U << m_J);
    // Every subset of the other items, with i in G and j outside.
    for (unsigned extra = others;; extra = (extra - 1U) & others) {
        const unsigned growing = extra | (1U << m_I);
        const unsigned kept = all & ~growing;
        bool closed = true;
        for (unsigned rest = growing; rest != 0 && closed; rest &= rest - 1) {
            closed = (above[std::countr_zero(rest)] & kept) == 0;
        }
        if (closed && connected(growing) && connected(kept)) {
            double best = TightSet::Infinity;
            for (unsigned ps = growing; ps != 0; ps &= ps - 1) {
                const int p = std::countr_zero(ps);
                for (unsigned qs = kept; qs != 0; qs &= qs - 1) {
                    const int q = std::countr_zero(qs);
                    const double v = m_Slab[q][p];
                    if (v != TightSet::Infinity) {
                        best = std::min(best, v * u.Coord[q] / u.Coord[p]);
                    }
                }
            }
            if (best == TightSet::Infinity || !(best > 1.0)) {
                return false;
            }
            const TVertex y = scaled(u, growing, best);
            record(y, tightAt(y));
        }
        if (extra == 0) {
            break;
        }
    }
    return true;
}

bool TSlabWalk::follow(const TVertex& u, const TTightSet& z, int a, int b) {
    const int n = m_N;
    if (!(u.Coord[m_I] > 0.0) || !(u.Coord[m_J] > 0.0)) {
        return false;
    }
    // At a simple vertex every ratio bound of z joins two positive items, and z without (a, b)
    // leaves two components of them; the edge scales b's component against a's. A zero bit
    // dropped instead only lets a zero item grow against all others together, which keeps
    // w_i / w_j: those edges are not followed.
    std::array<int, MaxItems + 1> parent{};
    for (int k = 0; k <= MaxItems; ++k) {
        parent[k] = k;
    }
    forEachRatio(z, [&](int p, int q) {
        if (p != a || q != b) {
            const int rp = findRoot(parent, p);
            const int rq = findRoot(parent, q);
            if (rp != rq) {
                parent[rp] = rq;
            }
        }
    });
    const int grow = findRoot(parent, b);
    const int keep = findRoot(parent, a);
    if (grow == keep) {
        return false; // (a, b) closes a cycle: u is not simple
    }
    const int ri = findRoot(parent, m_I);
    const int rj = findRoot(parent, m_J);
    if (ri != grow || rj != keep) {
        return true; // w_i / w_j stays or falls
    }
    unsigned growing = 0;
    unsigned kept = 0;
    for (int k = 1; k <= n; ++k) {
        if (u.Coord[k] > 0.0) {
            const int r = findRoot(parent, k);
            growing |= r == grow ? 1U << k : 0U;
            kept |= r == keep ? 1U << k : 0U;
        }
    }
    // The first bound w_p <= v * w_q with p growing and q kept that becomes tight; the upper
    // side (i, j) is one of them, so the edge is bounded.
    double best = TightSet::Infinity;
    int hitP = 0;
    int hitQ = 0;
    for (unsigned ps = growing; ps != 0; ps &= ps - 1) {
        const int p = std::countr_zero(ps);
        for (unsigned qs = kept; qs != 0; qs &= qs - 1) {
            const int q = std::countr_zero(qs);
            const double v = m_Slab[q][p];
            if (v != TightSet::Infinity) {
                const double scale = v * u.Coord[q] / u.Coord[p];
                if (scale < best) {
                    best = scale;
                    hitP = p;
                    hitQ = q;
                }
            }
        }
    }
    if (hitP == 0) {
        return false;
    }
    TTightSet next = z;
    TightSet::put(next, TightSet::ratioBit(a, b), false);
    TightSet::set(next, TightSet::ratioBit(hitP, hitQ));
    if (find(next) >= 0) {
        return true;
    }
    // The end of the edge: the growing items scaled by best. Ratios inside either component
    // stay and those from kept to growing items fall, so the bounds slack at u stay slack; of
    // the bounds from growing to kept items only the one reached may be tight at the end, or
    // the end is degenerate.
    const TVertex y = scaled(u, growing, best);
    for (unsigned ps = growing; ps != 0; ps &= ps - 1) {
        const int p = std::countr_zero(ps);
        for (unsigned qs = kept; qs != 0; qs &= qs - 1) {
            const int q = std::countr_zero(qs);
            const double v = m_Slab[q][p];
            if (v != TightSet::Infinity && (p != hitP || q != hitQ) &&
                TightSet::side(y.Coord[p], v * y.Coord[q]) >= 0) {
                // A second bound reached at the same point: a degenerate vertex, known by all
                // the bounds tight at it.
                record(y, tightAt(y));
                return true;
            }
        }
    }
    insert(y, next);
    if (!TightSet::has(next, TightSet::ratioBit(m_I, m_J))) {
        m_Pending.push_back(m_Vertices.size() - 1);
    }
    return true;
}
