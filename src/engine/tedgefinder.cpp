#include "engine/tedgefinder.h"

#include "engine/tightset.h"

#include <algorithm>
#include <bit>

// The pair test counts common tight bounds; without a popcount instruction in the baseline
// instruction set, std::popcount is a library call that dominates the search. A second copy of
// find compiled for processors that have one is chosen when the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
#define KELVRA_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define KELVRA_POPCOUNT_CLONES
#endif

namespace {

std::size_t hashKey(const TTightSet& z) {
    std::uint64_t h = z.Low * 0x9E3779B97F4A7C15ULL ^ (z.High + 0x632BE59BD9B4E019ULL);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}

bool sameKey(const TTightSet& a, const TTightSet& b) {
    return a.Low == b.Low && a.High == b.High;
}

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

KELVRA_POPCOUNT_CLONES void TEdgeFinder::find(const std::vector<TTightSet>& tight,
                                              const std::vector<std::size_t>& plus,
                                              const std::vector<std::size_t>& minus, int n,
                                              std::vector<TPair>& out) {
    // A vertex has at least n - 1 tight bounds (their rank is n - 1). Two adjacent vertices share
    // bounds of rank n - 2, so at least n - 2 of them. When both have exactly n - 1 (simple
    // vertices), they share exactly n - 2: each is its own set with one bit dropped, and
    // matching those subsets by hash finds every candidate pair in linear time. Pairs with a
    // vertex that has more tight bounds are few and compared directly.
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

    auto direct = [&](const std::vector<std::size_t>& ps, const std::vector<std::size_t>& ms) {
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
    direct(m_OtherPlus, minus);
    direct(m_SimplePlus, m_OtherMinus);

    if (m_SimplePlus.empty() || m_SimpleMinus.empty()) {
        return;
    }
    const std::size_t entries = m_SimplePlus.size() * static_cast<std::size_t>(simple);
    const std::size_t buckets = std::bit_ceil(entries * 2);
    m_Heads.assign(buckets, -1);
    // Most probes find nothing; a small bit filter answers them without touching the table.
    const std::size_t filterBits = std::max<std::size_t>(4096, std::bit_ceil(entries * 16));
    m_Filter.assign(filterBits / 64, 0);
    const auto filterIndex = [&](std::size_t h) { return (h >> 20) & (filterBits - 1); };
    m_Entries.clear();
    m_Entries.reserve(entries);
    for (const std::size_t p : m_SimplePlus) {
        forEachDrop(tight[p], [&](const TTightSet& key) {
            const std::size_t h = hashKey(key);
            const std::size_t b = h & (buckets - 1);
            const std::size_t f = filterIndex(h);
            m_Filter[f / 64] |= std::uint64_t{1} << (f % 64);
            m_Entries.push_back({key, p, m_Heads[b]});
            m_Heads[b] = static_cast<int>(m_Entries.size() - 1);
        });
    }
    for (const std::size_t m : m_SimpleMinus) {
        forEachDrop(tight[m], [&](const TTightSet& key) {
            const std::size_t h = hashKey(key);
            const std::size_t f = filterIndex(h);
            if (((m_Filter[f / 64] >> (f % 64)) & 1U) == 0) {
                return;
            }
            for (int e = m_Heads[h & (buckets - 1)]; e >= 0; e = m_Entries[e].Next) {
                if (sameKey(m_Entries[e].Key, key) && TightSet::isEdge(key, n)) {
                    out.emplace_back(m_Entries[e].Vertex, m);
                }
            }
        });
    }
}
