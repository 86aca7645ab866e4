// The medians reporter that also keeps the median of each user counter.
#pragma once

#include "MedianReporter.h"

namespace benchsupport {

class CCounterMedianReporter : public CMedianReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CMedianReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            for (const auto& [counter, value] : run.counters)
                m_counters[name + ":" + counter] = value.value;
        }
    }

    // The median of the benchmark's counter, 0 when it did not run.
    double counterMedian(const std::string& name, const std::string& counter) const
    {
        const auto found = m_counters.find(name + ":" + counter);
        return found == m_counters.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_counters;
};

}
