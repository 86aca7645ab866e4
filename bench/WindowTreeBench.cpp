// The window model on the tests' fake window system, its call log switched
// off: building a tree of windows in nested groups under a top-level window
// with a core (every window gets its core), laying it out from the top and
// releasing it, for
// 1,000 and 10,000 windows; and findChildByID over the whole 10,000-window
// tree (an ID no window has) against a plain depth-first walk through
// enumChildrenConst. The ratios of the medians are printed at the end: the
// larger tree should cost at most 12 times the smaller (no walk is
// quadratic), the search at most twice the plain walk.
#include "korvo/gui/window/CWindow.h"

#include "support/MedianReporter.h"
#include "support/ScopedMutexFactory.h"
#include "support/gui/FakeWindowSystem.h"
#include "support/gui/TestWindows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using namespace benchsupport;

namespace {

// Each window holds up to ten children, five in each of two sub-groups.
constexpr int32_t childrenPerWindow = 10;
constexpr int32_t childrenPerGroup = 5;

// A tree of the given number of windows, breadth first, without cores; the
// first window is the top of it.
P<CTestWindow> makeTree(int32_t windowCount)
{
    std::vector<P<CTestWindow>> windows;
    windows.reserve(static_cast<size_t>(windowCount));
    windows.push_back(adopt(new CTestWindow));
    P<ILayoutGroup> group;
    for (int32_t made = 1; made < windowCount; ++made) {
        const int32_t childIndex = (made - 1) % childrenPerWindow;
        CTestWindow* parent = windows[static_cast<size_t>((made - 1) / childrenPerWindow)].get();
        if (childIndex % childrenPerGroup == 0)
            group = parent->addGroup(nullptr, nullptr, nullptr);
        P<CTestWindow> child = adopt(new CTestWindow);
        child->setID(String::fromInt(made));
        child->setRect({childIndex * 10, 0, 10, 10});
        parent->addChild(child.get(), group.get());
        windows.push_back(std::move(child));
    }
    return windows.front();
}

class CWindowTree {
public:
    CWindowTree()
        : m_system(adopt(new CFakeWindowSystem("bench")))
        , m_top(adopt(new CTestTopLevelWindow(nullptr, m_system.get())))
    {
        m_system->log->enabled = false;
        m_top->ensureCore();
    }

    CTestTopLevelWindow& top() { return *m_top; }

private:
    ScopedMutexFactory m_mutexFactory;
    P<CFakeWindowSystem> m_system;
    P<CTestTopLevelWindow> m_top;
};

void buildLayOutAndRelease(benchmark::State& state)
{
    CWindowTree tree;
    const auto windowCount = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        P<CTestWindow> windows = makeTree(windowCount);
        tree.top().addChild(windows.get(), nullptr);
        tree.top().setRect({0, 0, 800, 600});
        tree.top().doLayout();
        tree.top().removeChild(windows.get());
        windows.reset();
    }
    state.SetItemsProcessed(state.iterations() * windowCount);
}
BENCHMARK(buildLayOutAndRelease)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5);

constexpr int32_t searchedTreeSize = 10000;

void findMissingChildByID(benchmark::State& state)
{
    CWindowTree tree;
    const P<CTestWindow> windows = makeTree(searchedTreeSize);
    tree.top().addChild(windows.get(), nullptr);
    const String missing = String::fromLatin1Literal("missing");
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.top().findChildByID(missing, true).get());
    tree.top().removeChild(windows.get());
}
BENCHMARK(findMissingChildByID)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int32_t countDepthFirst(const IWindow* window)
{
    int32_t count = 1;
    for (const P<IConstEnum> children = window->enumChildrenConst(); children->hasMoreElements();)
        count += countDepthFirst(dynamic_cast<const IWindow*>(children->next().get()));
    return count;
}

void walkDepthFirst(benchmark::State& state)
{
    CWindowTree tree;
    const P<CTestWindow> windows = makeTree(searchedTreeSize);
    tree.top().addChild(windows.get(), nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(countDepthFirst(&tree.top()));
    tree.top().removeChild(windows.get());
}
BENCHMARK(walkDepthFirst)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "buildLayOutAndRelease/10000", "buildLayOutAndRelease/1000", 12.0);
    printRatio(reporter, "findMissingChildByID", "walkDepthFirst", 2.0);
    benchmark::Shutdown();
    return 0;
}
