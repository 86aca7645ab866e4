// The benchmarks' report: the runs shown as usual, the median real time of
// each benchmark kept, and ratios of medians printed against their targets.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// Shows the runs as usual and keeps the median real time of each benchmark,
// named by its function and, where it has any, "/" and its arguments.
class CMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
        }
    }

    // The median of the named benchmark, 0 when it did not run.
    double median(const std::string& name) const
    {
        const auto found = m_medians.find(name);
        return found == m_medians.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_medians;
};

inline void printRatio(const std::string& ours, const std::string& theirs, double ratio, double target)
{
    std::printf("%-28s / %-28s = %5.2f (target <= %.2f, %s)\n", ours.c_str(), theirs.c_str(), ratio, target,
                ratio <= target ? "met" : "missed");
}

// The ratio of two benchmarks' medians; nothing when either did not run.
inline void printRatio(const CMedianReporter& reporter, const std::string& ours, const std::string& theirs,
                       double target)
{
    const double time = reporter.median(ours);
    const double against = reporter.median(theirs);
    if (time > 0 && against > 0)
        printRatio(ours, theirs, time / against, target);
}

}
