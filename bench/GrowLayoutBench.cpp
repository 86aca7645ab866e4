// The grow layout laying out one row of growing spacers, 1,000 and 10,000
// of them, each with its own grow factor so that every pass shares out the
// free room. The ratio of the medians is printed at the end: the larger row
// should cost at most 12 times the smaller (no step is quadratic).
#include "korvo/gui/CGrowLayout.h"
#include "korvo/gui/CGrowLayoutSpace.h"
#include "korvo/gui/CLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;

namespace {

void layOutOneRow(benchmark::State& state)
{
    const auto itemCount = static_cast<int32_t>(state.range(0));
    const P<ILayout> layout = createGrowLayout(growHorizontal);
    const P<CLayoutGroup> row = adopt(
        new CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(layout.get(), false), PFrail<ILayoutParams>()));
    for (int32_t i = 0; i < itemCount; ++i)
        row->addItem(adopt(new CGrowLayoutSpace(2, 10, 1 + i % 3, 0)).get(), nullptr);
    const CRect area{0, 0, itemCount * 5 + 7, 20};
    for (auto _ : state) {
        layout->layout(area);
        benchmark::DoNotOptimize(row->getItem(itemCount - 1)->getRect());
    }
    row->removeAllItems();
}
BENCHMARK(layOutOneRow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Shows the runs as usual and keeps the median real time of each benchmark.
class CMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        }
    }

    std::map<std::string, double> medians;
};

void printRatio(const CMedianReporter& reporter, const std::string& ours, const std::string& theirs, double target)
{
    const auto a = reporter.medians.find(ours);
    const auto b = reporter.medians.find(theirs);
    if (a == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0)
        return;
    const double ratio = a->second / b->second;
    std::printf("%-22s / %-22s = %5.2f (target <= %.1f, %s)\n", ours.c_str(), theirs.c_str(), ratio, target,
                ratio <= target ? "met" : "missed");
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of the medians:\n");
    printRatio(reporter, "layOutOneRow/10000", "layOutOneRow/1000", 12.0);
    benchmark::Shutdown();
    return 0;
}
