// The virtual window parent routing mouse moves: 500 windowless children in
// a grid of 20 x 20 cells (25 columns, 20 rows) on a host window, each taking
// moves and enter/leave, get 10,000 moves at the same pseudo-random points
// in and around the grid; against a plain hit test of those points over the
// same 500 rectangles, top down, as a bare array walk. The ratio of the
// medians is printed at the end; routing should cost at most 3 times the
// plain hit test.
#include "korvo/gui/window/CVirtualWindowParent.h"
#include "korvo/gui/window/MouseEvents.h"

#include "support/FakeTimerManager.h"
#include "support/MedianReporter.h"
#include "support/Noise.h"
#include "support/gui/TestWindows.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using namespace benchsupport;

namespace {

constexpr int32_t columns = 25;
constexpr int32_t rows = 20;
constexpr int32_t cellSize = 20;
constexpr int32_t moveCount = 10000;

// Covers its rectangle and counts what it hears.
class CCountingChild : public CObject, public IVirtualWindow {
public:
    explicit CCountingChild(const CRect& rect) : m_rect(rect) {}

    int64_t heard = 0;

    void paint(IDraw*) override {}
    bool hitTest(CPoint hostPosition) override { return rectContainsPoint(hostPosition, m_rect); }
    void processKeyEvent(IKeyEvent*) override {}
    void mouseMoved(IMouseMoveEvent*) override { ++heard; }
    void mouseButton(IMouseButtonEvent*) override {}
    void mouseCrossed(IMouseCrossEvent*) override { ++heard; }
    void dragStarted(IMouseDragEvent*) override {}
    void dragMoved(IMouseDragEvent*) override {}
    void dragEnded(IMouseDragEvent*, bool) override {}
    void filesDropped(IFileDropEvent*) override {}
    void setFocused(bool) override {}
    CSize getTextExtent(const String&, const PFrail<IFont>&, int32_t) const override { return {}; }

private:
    CRect m_rect;
};

std::vector<CRect> gridRects()
{
    std::vector<CRect> rects;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column)
            rects.push_back({column * cellSize, row * cellSize, cellSize, cellSize});
    }
    return rects;
}

// The same points in every run, a tenth of them beside the grid.
std::vector<CPoint> movePoints()
{
    CNoise noise;
    const auto coordinate = [&noise](int32_t limit) {
        return static_cast<int32_t>(((uint32_t{noise.next()} << 8) | noise.next()) % static_cast<uint32_t>(limit));
    };
    std::vector<CPoint> points;
    for (int32_t made = 0; made < moveCount; ++made)
        points.push_back({coordinate(columns * cellSize * 21 / 20), coordinate(rows * cellSize * 21 / 20)});
    return points;
}

void routeMoves(benchmark::State& state)
{
    const ScopedTimerManager timers;
    const P<CTestWindow> host = makeWindow("host");
    host->setRect({0, 0, columns * cellSize + 40, rows * cellSize + 40});
    const P<CVirtualWindowParent> parent = adopt(new CVirtualWindowParent(host.get()));
    std::vector<P<CTestWindow>> windows;
    std::vector<P<CCountingChild>> children;
    for (const CRect& rect : gridRects()) {
        windows.push_back(makeWindow("cell"));
        windows.back()->setRect(rect);
        host->addChild(windows.back().get(), nullptr);
        children.push_back(adopt(new CCountingChild(rect)));
        parent->addChild(windows.back().get(), children.back().get(),
                         virtualEventMouseMove | virtualEventMouseCross);
    }
    std::vector<P<CMouseMoveEvent>> moves;
    for (const CPoint& point : movePoints())
        moves.push_back(adopt(new CMouseMoveEvent(host.get(), point)));
    for (auto _ : state) {
        for (const P<CMouseMoveEvent>& move : moves)
            parent->mouseMoved(move.get());
    }
    int64_t heard = 0;
    for (const P<CCountingChild>& child : children)
        heard += child->heard;
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * moveCount);
    for (const P<CCountingChild>& child : children)
        parent->removeChild(child.get());
    host->removeAllChildren();
}
BENCHMARK(routeMoves)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void hitTestRects(benchmark::State& state)
{
    const std::vector<CRect> rects = gridRects();
    const std::vector<CPoint> points = movePoints();
    for (auto _ : state) {
        int64_t hits = 0;
        for (const CPoint& point : points) {
            for (size_t index = rects.size(); index-- > 0;) {
                if (rectContainsPoint(point, rects[index])) {
                    hits += static_cast<int64_t>(index);
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * moveCount);
}
BENCHMARK(hitTestRects)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of the medians:\n");
    printRatio(reporter, "routeMoves", "hitTestRects", 3.0);
    benchmark::Shutdown();
    return 0;
}
