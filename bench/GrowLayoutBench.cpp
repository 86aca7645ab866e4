// The grow layout laying out one row of growing spacers, 1,000 and 10,000
// of them, each with its own grow factor so that every pass shares out the
// free room. The ratio of the medians is printed at the end: the larger row
// should cost at most 12 times the smaller (no step is quadratic).
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutSpace.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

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

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchsupport::CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of the medians:\n");
    benchsupport::printRatio(reporter, "layOutOneRow/10000", "layOutOneRow/1000", 12.0);
    benchmark::Shutdown();
    return 0;
}
