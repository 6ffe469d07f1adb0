#include "engine/tedgefinder.h"

#include "engine/tightset.h"

#include <algorithm>
#include <array>
#include <bit>

// The pair test counts common tight bounds; without a popcount instruction in the baseline
// instruction set, std::popcount is a library call that dominates the search. A second copy of
// find compiled for processors that have one is chosen when the program loads. (GCC only:
// Clang wants the attribute on every declaration, and callers in other files miss the copies.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__)
#define KELVRA_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define KELVRA_POPCOUNT_CLONES
#endif

namespace {

// Calls f(key) for every set obtained by removing one bit from z.
template <typename F> void forEachDrop(const TTightSet& z, F&& f) {
    for (std::uint64_t rest = z.Low; rest != 0; rest &= rest - 1) {
        f(TTightSet{z.Low & ~(rest & (~rest + 1)), z.High});
    }
    for (std::uint64_t rest = z.High; rest != 0; rest &= rest - 1) {
        f(TTightSet{z.Low, z.High & ~(rest & (~rest + 1))});
    }
}

} // namespace

void TEdgeFinder::TTable::build(const std::vector<TTightSet>& tight,
                                const std::vector<std::size_t>& vertices, int simple) {
    const std::size_t entries = vertices.size() * static_cast<std::size_t>(simple);
    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(entries * 2, 16));
    Heads.assign(buckets, -1);
    // Most probes find nothing; a small bit filter answers them without touching the table.
    const std::size_t filterBits = std::max<std::size_t>(4096, std::bit_ceil(entries * 16));
    Filter.assign(filterBits / 64, 0);
    Entries.clear();
    Entries.reserve(entries);
    for (const std::size_t v : vertices) {
        forEachDrop(tight[v], [&](const TTightSet& key) {
            const std::size_t h = TightSet::hash(key);
            const std::size_t b = h & (buckets - 1);
            const std::size_t f = (h >> 20) & (filterBits - 1);
            Filter[f / 64] |= std::uint64_t{1} << (f % 64);
            Entries.push_back({key, v, Heads[b]});
            Heads[b] = static_cast<int>(Entries.size() - 1);
        });
    }
}

template <typename F> void TEdgeFinder::TTable::probe(const TTightSet& key, F&& f) const {
    const std::size_t h = TightSet::hash(key);
    const std::size_t filterBits = Filter.size() * 64;
    const std::size_t fi = (h >> 20) & (filterBits - 1);
    if (((Filter[fi / 64] >> (fi % 64)) & 1U) == 0) {
        return;
    }
    for (int e = Heads[h & (Heads.size() - 1)]; e >= 0; e = Entries[e].Next) {
        if (TightSet::same(Entries[e].Key, key)) {
            f(Entries[e].Vertex);
        }
    }
}

namespace {

// C(k, r), saturating at `cap`.
double choose(int k, int r, double cap) {
    double c = 1.0;
    for (int t = 0; t < r && c <= cap; ++t) {
        c = c * (k - t) / (t + 1);
    }
    return c;
}

// Calls f(subset) for every subset of z with r bits.
template <typename F> void forEachSubset(const TTightSet& z, int r, F&& f) {
    std::array<int, 128> bits{};
    int k = 0;
    for (std::uint64_t rest = z.Low; rest != 0; rest &= rest - 1) {
        bits[k++] = std::countr_zero(rest);
    }
    for (std::uint64_t rest = z.High; rest != 0; rest &= rest - 1) {
        bits[k++] = 64 + std::countr_zero(rest);
    }
    if (r > k || r < 0) {
        return;
    }
    std::array<int, 128> pick{};
    for (int t = 0; t < r; ++t) {
        pick[t] = t;
    }
    while (true) {
        TTightSet s;
        for (int t = 0; t < r; ++t) {
            TightSet::set(s, bits[pick[t]]);
        }
        f(s);
        int t = r - 1;
        while (t >= 0 && pick[t] == k - r + t) {
            --t;
        }
        if (t < 0) {
            return;
        }
        ++pick[t];
        for (int u = t + 1; u < r; ++u) {
            pick[u] = pick[u - 1] + 1;
        }
    }
}

} // namespace

void TEdgeFinder::pairDegenerate(const std::vector<TTightSet>& tight,
                                 const std::vector<std::size_t>& degenerate, const TTable& table,
                                 const std::vector<std::size_t>& simpleSide, bool plusSide, int n,
                                 std::vector<TPair>& out) {
    // A simple vertex s shares at least n - 2 bounds with a degenerate d exactly when Z(s) with
    // one bit dropped lies in Z(d): then that (n - 2)-subset of Z(d) is one of s's keys. Where
    // Z(d) has more such subsets than there are simple vertices, d is compared with each.
    const int needed = n - 2;
    const auto emit = [&](std::size_t d, std::size_t s) {
        if (plusSide) {
            out.emplace_back(d, s);
        } else {
            out.emplace_back(s, d);
        }
    };
    for (const std::size_t d : degenerate) {
        const TTightSet zd = tight[d];
        const int k = TightSet::count(zd);
        if (choose(k, needed, 1e300) > static_cast<double>(simpleSide.size())) {
            for (const std::size_t s : simpleSide) {
                const TTightSet common = TightSet::both(zd, tight[s]);
                if (TightSet::count(common) >= needed && TightSet::isEdge(common, n)) {
                    emit(d, s);
                }
            }
            continue;
        }
        forEachSubset(zd, needed, [&](const TTightSet& key) {
            table.probe(key, [&](std::size_t s) {
                // The key lies in Z(s) and Z(d), so it is their common set: all of Z(s) in Z(d)
                // would make s and d the same point.
                const TTightSet common = TightSet::both(zd, tight[s]);
                if (TightSet::same(common, key) && TightSet::isEdge(common, n)) {
                    emit(d, s);
                }
            });
        });
    }
}

KELVRA_POPCOUNT_CLONES void TEdgeFinder::find(const std::vector<TTightSet>& tight,
                                              const std::vector<std::size_t>& plus,
                                              const std::vector<std::size_t>& minus, int n,
                                              std::vector<TPair>& out) {
    // A vertex has at least n - 1 tight bounds (their rank is n - 1). Two adjacent vertices share
    // bounds of rank n - 2, so at least n - 2 of them. When both have exactly n - 1 (simple
    // vertices), they share exactly n - 2: each is its own set with one bit dropped, and
    // matching those subsets by hash finds every candidate pair in linear time. A degenerate
    // vertex (more tight bounds) looks up the subsets of its set among the simple vertices'
    // keys; pairs of two degenerate vertices are compared directly.
    const int simple = n - 1;
    const int needed = n - 2;
    auto split = [&](const std::vector<std::size_t>& side, std::vector<std::size_t>& s,
                     std::vector<std::size_t>& o) {
        s.clear();
        o.clear();
        for (const std::size_t k : side) {
            (TightSet::count(tight[k]) == simple ? s : o).push_back(k);
        }
    };
    split(plus, m_SimplePlus, m_OtherPlus);
    split(minus, m_SimpleMinus, m_OtherMinus);

    // A table costs about n - 1 entries per simple vertex; a few degenerate vertices are
    // cheaper to compare with every simple one.
    const auto worthATable = [&](std::size_t degenerate) {
        return degenerate > static_cast<std::size_t>(4 * simple);
    };
    const auto directly = [&](const std::vector<std::size_t>& ps,
                              const std::vector<std::size_t>& ms) {
        for (const std::size_t m : ms) {
            const TTightSet zm = tight[m];
            for (const std::size_t p : ps) {
                const TTightSet common = TightSet::both(tight[p], zm);
                if (TightSet::count(common) >= needed && TightSet::isEdge(common, n)) {
                    out.emplace_back(p, m);
                }
            }
        }
    };
    const bool plusTable =
        !m_SimplePlus.empty() && (!m_SimpleMinus.empty() || worthATable(m_OtherMinus.size()));
    if (plusTable) {
        m_PlusTable.build(tight, m_SimplePlus, simple);
        pairDegenerate(tight, m_OtherMinus, m_PlusTable, m_SimplePlus, false, n, out);
    } else {
        directly(m_SimplePlus, m_OtherMinus);
    }
    directly(m_OtherPlus, m_OtherMinus);
    if (!m_SimpleMinus.empty() && worthATable(m_OtherPlus.size())) {
        m_MinusTable.build(tight, m_SimpleMinus, simple);
        pairDegenerate(tight, m_OtherPlus, m_MinusTable, m_SimpleMinus, true, n, out);
    } else {
        directly(m_OtherPlus, m_SimpleMinus);
    }
    if (m_SimplePlus.empty() || m_SimpleMinus.empty()) {
        return;
    }
    for (const std::size_t m : m_SimpleMinus) {
        forEachDrop(tight[m], [&](const TTightSet& key) {
            m_PlusTable.probe(key, [&](std::size_t p) {
                if (TightSet::isEdge(key, n)) {
                    out.emplace_back(p, m);
                }
            });
        });
    }
}
