/*
 * Condenses timing samples into summary figures and keeps them, with single values and failure
 * lines, in one shared store that is filled by string key and read back for the final table.
 * Lookups of an unknown key return zeros and insert nothing.
 */
#include "benchfigures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bench {

Summary summarize(std::vector<double> samples) {
    Summary s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    s.count = static_cast<int>(n);
    s.median = n % 2 == 1 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
    // The rank counts from 1: 150 samples give ceil(148.5) = 149, so index 148 is taken. Up to 99
    // samples the rank equals n and p99 is simply the maximum.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.p99 = samples[std::clamp<std::size_t>(rank, 1, n) - 1];
    s.max = samples.back();
    s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(n);
    return s;
}

BenchFigures& BenchFigures::instance() {
    static BenchFigures figures;
    return figures;
}

void BenchFigures::setSamples(const std::string& key, std::vector<double> samples) {
    m_Summaries[key] = summarize(std::move(samples));
}

void BenchFigures::setValue(const std::string& key, double value) {
    m_Values[key] = value;
}

bool BenchFigures::has(const std::string& key) const {
    return m_Summaries.count(key) != 0 || m_Values.count(key) != 0;
}

Summary BenchFigures::summary(const std::string& key) const {
    const auto it = m_Summaries.find(key);
    return it == m_Summaries.end() ? Summary{} : it->second;
}

double BenchFigures::value(const std::string& key) const {
    const auto it = m_Values.find(key);
    return it == m_Values.end() ? 0.0 : it->second;
}

void BenchFigures::fail(const std::string& what) {
    m_Failures.push_back(what);
}

} // namespace bench
