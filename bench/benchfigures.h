#pragma once
// Figures the benchmarks measure, kept by name for the table printed after the run.

#include <map>
#include <string>
#include <vector>

namespace bench {

struct Summary {
    int count = 0;
    double median = 0.0;
    double p99 = 0.0;
    double max = 0.0;
    double mean = 0.0;
};

// Median, 99th percentile (nearest rank), maximum and mean of samples; zeros when empty.
Summary summarize(std::vector<double> samples);

class BenchFigures {
public:
    static BenchFigures& instance();

    // Replaces the samples under key (a benchmark may run more than once; the last run counts).
    void setSamples(const std::string& key, std::vector<double> samples);
    void setValue(const std::string& key, double value);
    bool has(const std::string& key) const;
    Summary summary(const std::string& key) const;
    double value(const std::string& key) const; // 0 when unknown

    // One line per failed cross-check; an empty list means every check agreed.
    void fail(const std::string& what);
    const std::vector<std::string>& failures() const { return m_Failures; }
    // Number of comparisons made, failed or not.
    void checked(int comparisons) { m_Checks += comparisons; }
    int checks() const { return m_Checks; }

private:
    std::map<std::string, Summary> m_Summaries;
    std::map<std::string, double> m_Values;
    std::vector<std::string> m_Failures;
    int m_Checks = 0;
};

} // namespace bench
