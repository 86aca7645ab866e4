// The table view's native core on the display (run under Xvfb): inserting
// 500 rows of three fit-content columns against inserting 50 (linear growth
// is 10 times; target at most 30 times), and the cells a 10,000-row view
// asks for on its first paint (only the rows that show).
#include "korvo/StaticSetUp.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/NativeWindowSystem.h"
#include "korvo/gui/widgets/CTableView.h"
#include "korvo/windows/KeyboardManager.h"
#include "support/MedianReporter.h"
#include "support/ScopedMutexFactory.h"
#include "support/TestKeyboardManager.h"
#include "support/TestSystem.h"
#include "support/display/PumpMessages.h"
#include "support/gui/TestWindows.h"

#include "winapi/comctl32.h"
#include "winapi/windows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

using namespace korvo;
using namespace korvo::gui;
namespace native = korvo::gui::win32;

namespace {

// main must register this class before the frame's core is made, since CreateWindowExW fails for
// an unknown class name.
constexpr const char16_t* frameClass = u"korvo.bench.TableViewFrame";

class CBenchSystem : public testsupport::CTestSystem {
public:
    // The worker calls do nothing, so this system never runs a worker handed to it.
    void addWorker(IWorker*) override {}
    void removeWorker(IWorker*) override {}
    void updateWorkInterval(IWorker*) override {}
};

// The frame's core: a visible popup window of our class.
class CFrameCoreFactory : public CObject, public virtual testsupport::ICoreTestWindowFactory {
public:
    explicit CFrameCoreFactory(native::IWin32WindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

    P<ICoreWindow> createCore(IWindow* front, const IValueList*) override
    {
        // A popup without a border has a client area as large as the window, so the 600 x 400 view
        // of firstPaintRequests fills it exactly.
        const HWND window = CreateWindowExW(0, frameClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                            nullptr, nullptr, nullptr);
        return adopt<ICoreWindow>(new native::CCoreWindow(window, front, m_windowSystem));
    }

private:
    // A raw pointer that does not keep the window system alive; SEnvironment holds the reference.
    native::IWin32WindowSystem* m_windowSystem;
};

// Counts the display requests that reach the frame from its list views.
class CRequestCounter : public CObject, public virtual native::IWin32MessageHandler {
public:
    bool handleMessage(ICoreWindow*, LRESULT&, UINT message, WPARAM, LPARAM lParam) override
    {
        // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY. List
        // views send that message to their parent, which is why a handler on the frame sees it.
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
            const LVITEMW& item = reinterpret_cast<const NMLVDISPINFOW*>(lParam)->item;
            // A cell asked for twice adds two here but one entry to cells, so the gap between the
            // two figures shows repeated requests.
            ++requests;
            cells.insert({item.iItem, item.iSubItem});
        }
        // The request is only counted: the result is left alone and false is returned for every
        // message.
        return false;
    }

    int requests = 0;
    std::set<std::pair<int, int>> cells;
};

// The order of the members matters: they are built from top to bottom and destroyed in reverse, so
// the mutex factory outlasts the rest, and globalSystem can take the system made just before it.
struct SEnvironment {
    testsupport::ScopedMutexFactory mutexFactory;
    P<CBenchSystem> system = adopt(new CBenchSystem);
    testsupport::ScopedGlobalSystem globalSystem{system};
    testsupport::ScopedGlobalKeyboardManager keyboard{adopt<IKeyboardManager>(new korvo::win32::CKeyboardManager)};
    P<native::CWindowSystem> windowSystem = adopt(new native::CWindowSystem(true));
    // Null until main has registered the window class and the core factory that the frame needs.
    P<testsupport::CTestTopLevelWindow> frame;
};

// Borrowed from main's local, and valid only between its assignment there and the reset before
// main returns.
SEnvironment* environment = nullptr;

P<CTableView> newTable()
{
    P<CTableView> view = adopt(new CTableView(nullptr, nullptr));
    for (int32_t cell = 0; cell < 3; ++cell)
        view->addColumn(view->createColumn(String(), cell, columnWidthFitContent).get());
    return view;
}

// The row is made for the view but not added to it; the caller passes it to addRow.
P<ITableViewRow> newRow(ITableView& view, int32_t index)
{
    P<ITableViewRow> row = view.createRow(3);
    row->setCellText(0, String::fromInt(index));
    row->setCellText(1, String::fromLatin1Literal("a picture file name.png"));
    // Gives numbers of growing width; the largest, 9999 * 7919 = 79182081, still fits in an
    // int32_t.
    row->setCellText(2, String::fromInt(index * 7919));
    return row;
}

void insertRows(benchmark::State& state)
{
    const auto rows = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const P<CTableView> view = newTable();
        environment->frame->addChild(view.get(), nullptr);
        // The core is made before the rows, so that rows are added to a view that already has its
        // native control. Making and removing the view stay untimed, but making the row objects is
        // part of the time.
        view->ensureCore();
        state.ResumeTiming();
        for (int32_t index = 0; index < rows; ++index)
            view->addRow(newRow(*view, index).get());
        state.PauseTiming();
        // Each pass takes its view off again, so the frame does not gather tables from one pass to
        // the next.
        environment->frame->removeChild(view.get());
        state.ResumeTiming();
    }
}
// The function name and argument form the names "insertRows/50" and "insertRows/500" by which main
// asks for the medians; a rename must change both places.
BENCHMARK(insertRows)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The requests of a 10,000-row view's first paint: how many, and how many
// different cells.
std::pair<int, size_t> firstPaintRequests()
{
    const P<CRequestCounter> counter = adopt(new CRequestCounter);
    auto* frameCore = dynamic_cast<native::CCoreWindow*>(environment->frame->getPlatformCore().get());
    // Attached before the view joins the frame, so that its first request is counted too.
    frameCore->addMessageHandler(counter.get());
    const P<CTableView> view = newTable();
    // Unlike in insertRows, all rows are added before the core exists.
    for (int32_t index = 0; index < 10000; ++index)
        view->addRow(newRow(*view, index).get());
    environment->frame->addChild(view.get(), nullptr);
    view->ensureCore();
    view->setRect(CRect{0, 0, 600, 400});
    UpdateWindow(frameCore->getHWND());
    // The first row is asked in the paint of the rows that show, which asks
    // them all before it ends (one row more may be measured before it).
    displaytest::pumpUntil([&] { return counter->cells.count({0, 0}) > 0; });
    // Handles the messages still waiting, so that requests from them are in the figures.
    displaytest::pumpPending();
    // Copied before the view is removed, so nothing sent during the removal can change the result.
    const std::pair<int, size_t> figures{counter->requests, counter->cells.size()};
    frameCore->removeMessageHandler(counter.get());
    environment->frame->removeChild(view.get());
    return figures;
}

}

int main(int argc, char** argv)
{
    setUpStatics();
    SEnvironment setUp;
    environment = &setUp;
    WNDCLASSEXW windowClass{};
    // RegisterClassExW requires the structure's size here; the fields not set stay zero from the
    // initialiser.
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = frameClass;
    RegisterClassExW(&windowClass);
    setUp.windowSystem->registerFactories();
    // Must come before ensureCore on the frame, which needs a factory to make its core.
    setUp.windowSystem->addCoreWindowFactory(String::fromLatin1Literal(testsupport::coreTestWindowFactoryKey),
                                             adopt<IBase>(new CFrameCoreFactory(setUp.windowSystem.get())));
    setUp.frame = testsupport::makeWindow<testsupport::CTestTopLevelWindow>("frame");
    setUp.frame->ensureCore();

    benchmark::Initialize(&argc, argv);
    benchsupport::CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("insertRows/50 median %.3f ms, insertRows/500 median %.3f ms\n", reporter.median("insertRows/50"),
                reporter.median("insertRows/500"));
    benchsupport::printRatio(reporter, "insertRows/500", "insertRows/50", 30.0);
    // Runs after the benchmarks, whose views have all left the frame, so the requests counted come
    // from this one view.
    const auto [requests, cells] = firstPaintRequests();
    std::printf("first paint of 10000 owner-data rows (3 columns): %d display requests for %zu different cells\n",
                requests, cells);
    benchmark::Shutdown();

    // The frame goes first, while the window system and the keyboard manager still stand; the
    // other members of setUp follow when main returns.
    setUp.frame.reset();
    setDefaultWindowSystem(nullptr);
    environment = nullptr;
    return 0;
}
