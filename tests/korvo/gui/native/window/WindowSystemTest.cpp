/*
 * Drives the Win32 window system by hand and checks what it hands out and whom it calls back. The
 * fixture supplies the window system, the system it reports to and a native frame. Tests call
 * work() or onTimer() themselves, so a pass happens at a known point and not when a real timer
 * fires. Two recording helpers act as clients, one for work passes and one for mouse crossings;
 * each can run a callback, which lets a test change the window system while it is calling out.
 * Workers, listeners and menu records that a test registers are taken off again before it ends.
 */
#include "NativeWindowFixture.h"

#include "korvo/gui/native/draw/DIBDraw.h"
#include "korvo/gui/window/MouseListeners.h"

using korvo::adopt;
using korvo::CColor;
using korvo::P;
using korvo::gui::win32::CWindowSystem;
using korvo::gui::win32::IWin32Brush;
using namespace nativetest;

namespace {

// A worker whose wanted interval is fixed at construction, so a test chooses the numbers from
// which the timer interval is computed.
class CIntervalWorker : public korvo::CObject, public virtual korvo::IWorker {
public:
    explicit CIntervalWorker(int32_t interval, std::function<void()> onWork = {})
        : m_interval(interval)
        , m_onWork(std::move(onWork))
    {
    }
    // The pass is counted before the callback runs, so the count already includes the current pass
    // when the callback looks at it.
    void work() override
    {
        ++passes;
        if (m_onWork)
            m_onWork();
    }
    int64_t getLastWorkTime() override { return 0; }
    int32_t getWorkInterval() override { return m_interval; }
    // Managers are not remembered, and removal reports success whatever it is given; the tests
    // unregister through the window system instead.
    void addWorkerManager(korvo::IWorkerManager*) override {}
    bool removeWorkerManager(korvo::IWorkerManager*) override { return true; }

    int passes = 0;

private:
    int32_t m_interval;
    std::function<void()> m_onWork;
};

// Keeps the kinds of the crossings it is told of, in order, and can act on each one while the
// window system is still delivering it.
class CCrossRecorder : public korvo::CObject, public virtual korvo::gui::IMouseCrossListener {
public:
    explicit CCrossRecorder(std::function<void(int32_t)> onCross = {}) : m_onCross(std::move(onCross)) {}
    // The kind is stored first, so it stays on record even when the callback unregisters this very
    // recorder.
    void mouseCrossed(korvo::gui::IMouseCrossEvent* event) override
    {
        kinds.push_back(event->getKind());
        if (m_onCross)
            m_onCross(event->getKind());
    }
    // In the hover tests 0 arrives when the cursor comes over a window and 1 when it leaves.
    std::vector<int32_t> kinds;

private:
    std::function<void(int32_t)> m_onCross;
};

using NativeWindowSystem = NativeWindowTest;

// The interval is the greatest common divisor of the workers' intervals, raised to 20 when
// smaller, and 100 when no worker asks for one.
TEST_F(NativeWindowSystem, timerFollowsTheWorkIntervalWithinItsBounds)
{
    EXPECT_EQ(windowSystem->getTimerInterval(), 100);
    const P<CIntervalWorker> fast = adopt(new CIntervalWorker(5));
    windowSystem->addWorker(fast.get());
    // The worker asks for 5, which lies under the lower bound, so 20 is used.
    EXPECT_EQ(windowSystem->getTimerInterval(), 20);
    windowSystem->removeWorker(fast.get());
    // Removing a worker recomputes the interval; it does not keep the shortest one seen.
    EXPECT_EQ(windowSystem->getTimerInterval(), 100);

    const P<CIntervalWorker> thirty = adopt(new CIntervalWorker(30));
    const P<CIntervalWorker> fortyFive = adopt(new CIntervalWorker(45));
    windowSystem->addWorker(thirty.get());
    EXPECT_EQ(windowSystem->getTimerInterval(), 30);
    windowSystem->addWorker(fortyFive.get());
    // The greatest common divisor, 15, is raised to 20.
    EXPECT_EQ(windowSystem->getTimerInterval(), 20);
    windowSystem->removeWorker(thirty.get());
    windowSystem->removeWorker(fortyFive.get());

    // A work interval of 0 means no request and gives 100. 1 and 19 are raised to 20, while 250
    // passes unchanged, so 100 is a default and no upper limit.
    const struct {
        int32_t work;
        int32_t timer;
    } cases[] = {{0, 100}, {1, 20}, {19, 20}, {20, 20}, {250, 250}};
    for (const auto& each : cases)
        EXPECT_EQ(CWindowSystem::timerIntervalFor(each.work), each.timer) << each.work;
}

TEST_F(NativeWindowSystem, isAWorkerOfTheSystemAndItsTimerRunsAPass)
{
    EXPECT_NE(std::find(system->workers.begin(), system->workers.end(), windowSystem.get()), system->workers.end());
    const P<CIntervalWorker> worker = adopt(new CIntervalWorker(50));
    windowSystem->addWorker(worker.get());
    // Calling the timer handler directly replaces waiting for a real tick; one call must give
    // exactly one pass.
    windowSystem->onTimer(nullptr);
    EXPECT_EQ(worker->passes, 1);
    windowSystem->removeWorker(worker.get());
}

// The worker calls back into the window system from inside work(). With a lock that its own thread
// could not take twice, this test would hang instead of failing.
TEST_F(NativeWindowSystem, aWorkerMayUseTheWindowSystemDuringItsPass)
{
    const P<CIntervalWorker> late = adopt(new CIntervalWorker(40));
    P<CIntervalWorker> worker;
    worker = adopt(new CIntervalWorker(50, [&] {
        // The pass holds the lock; the recursive mutex lets the worker in.
        windowSystem->addWorker(late.get());
        EXPECT_TRUE(windowSystem->getBrush(CColor(0x123456)));
    }));
    windowSystem->addWorker(worker.get());
    windowSystem->work();
    EXPECT_EQ(worker->passes, 1);
    // The worker added during the pass counts from then on: 50 and 40 have the common divisor 10,
    // raised to 20. With the first worker alone it would be 50.
    EXPECT_EQ(windowSystem->getTimerInterval(), 20);
    windowSystem->removeWorker(late.get());
    windowSystem->removeWorker(worker.get());
}

TEST_F(NativeWindowSystem, sharesOneBrushPerColourWhileItIsHeld)
{
    const P<IWin32Brush> red = windowSystem->getBrush(CColor(0x0000FF));
    // Asked for while the first brush is still held, which is the condition for getting the same
    // object.
    const P<IWin32Brush> again = windowSystem->getBrush(CColor(0x0000FF));
    const P<IWin32Brush> green = windowSystem->getBrush(CColor(0x00FF00));
    EXPECT_EQ(red.get(), again.get());
    EXPECT_NE(red.get(), green.get());
    LOGBRUSH description{};
    // Reads the colour back from GDI itself. A COLORREF keeps red in its lowest byte, so 0x0000FF
    // is red.
    GetObjectW(red->getHBrush(), sizeof description, &description);
    EXPECT_EQ(description.lbColor, 0x0000FFu);
}

TEST_F(NativeWindowSystem, aBrushOutlivesItsWindowSystem)
{
    const P<IWin32Brush> brush = windowSystem->getBrush(CColor(0x00FF00));
    // The frame, the default entry and the fixture's own reference are let go in turn before the
    // brush is looked at.
    frame.reset();
    korvo::gui::setDefaultWindowSystem(nullptr);
    windowSystem.reset();
    // GetObjectType returns 0 for a handle that is no longer valid, so OBJ_BRUSH shows that the
    // GDI brush still exists.
    EXPECT_EQ(GetObjectType(brush->getHBrush()), static_cast<DWORD>(OBJ_BRUSH));
}

// A drawing whose clip is the rectangle.
P<korvo::gui::win32::CDIBDraw> drawingClippedTo(korvo::CRect clip)
{
    // 1000 by 1000 is larger than the clips used below, so the edge of the image never cuts them
    // down.
    P<korvo::gui::win32::CDIBDraw> drawing = adopt(new korvo::gui::win32::CDIBDraw(1000, 1000));
    drawing->pushClipRect(clip);
    return drawing;
}

korvo::CSize sizeOf(korvo::gui::win32::CDoubleBuffer* buffer)
{
    return buffer->getImage()->getSize();
}

// Buffers are sized by the clip of the drawing they are requested for. A released buffer goes idle
// and may serve a later request that fits inside it.
TEST_F(NativeWindowSystem, poolsAtMostThreeDoubleBuffersAndReusesLargerOnes)
{
    const auto empty = drawingClippedTo(korvo::CRect{10, 10, 0, 0});
    const P<korvo::gui::win32::CDoubleBuffer> tiny = windowSystem->getDoubleBuffer(nullptr, *empty);
    // An empty clip still gets an image, of one pixel, rather than none.
    EXPECT_EQ(sizeOf(tiny.get()), (korvo::CSize{1, 1}));

    const auto large = drawingClippedTo(korvo::CRect{0, 0, 800, 600});
    P<korvo::gui::win32::CDoubleBuffer> first = windowSystem->getDoubleBuffer(nullptr, *large);
    // The bare pointer is kept only to compare identities after the test's own reference is gone.
    korvo::gui::win32::CDoubleBuffer* pooled = first.get();
    windowSystem->releaseDoubleBuffer(first.get());
    first.reset();
    EXPECT_EQ(windowSystem->getIdleDoubleBufferCount(), 1u);
    const auto smaller = drawingClippedTo(korvo::CRect{5, 5, 640, 480});
    const P<korvo::gui::win32::CDoubleBuffer> reused = windowSystem->getDoubleBuffer(nullptr, *smaller);
    // 640 by 480 fits into the idle 800 by 600 buffer, so that object comes back, and the idle
    // count falls to 0.
    EXPECT_EQ(reused.get(), pooled);
    EXPECT_EQ(windowSystem->getIdleDoubleBufferCount(), 0u);
    // The area is the clip now asked for, position included, and not the larger size of the reused
    // image.
    EXPECT_EQ(reused->getArea(), (korvo::CRect{5, 5, 640, 480}));

    std::vector<P<korvo::gui::win32::CDoubleBuffer>> buffers;
    // The widths are 10, 11, 12 and 13. All four are held at once and nothing is idle at the
    // start, so four separate buffers must be made.
    for (int i = 0; i < 4; ++i)
        buffers.push_back(windowSystem->getDoubleBuffer(nullptr, *drawingClippedTo(korvo::CRect{0, 0, 10 + i, 10})));
    // Release order decides age: the buffer 10 wide goes idle first and is the one dropped when
    // the fourth arrives.
    for (const auto& buffer : buffers)
        windowSystem->releaseDoubleBuffer(buffer.get());
    EXPECT_EQ(windowSystem->getIdleDoubleBufferCount(), 3u);
    // The oldest went: a request it alone would serve makes a new buffer.
    const P<korvo::gui::win32::CDoubleBuffer> next =
        windowSystem->getDoubleBuffer(nullptr, *drawingClippedTo(korvo::CRect{0, 0, 11, 10}));
    // The request is 11 by 10, the size of buffers[1], and that buffer is returned rather than the
    // wider ones behind it.
    EXPECT_EQ(next.get(), buffers[1].get());
}

// Regression: an index outside 0 to 10 read past the cursor table.
TEST_F(NativeWindowSystem, hasElevenStandardCursorsAndNoneBeyond)
{
    for (int32_t index = 0; index < 11; ++index)
        EXPECT_TRUE(windowSystem->getStandardCursor(index)) << index;
    // The values lie just below the table, just past its last index, and far outside; each must
    // give an empty result.
    for (const int32_t index : {-1, 11, 1000})
        EXPECT_FALSE(windowSystem->getStandardCursor(index)) << index;
    const auto handle = [&](int32_t index) {
        return korvo::cast<korvo::gui::win32::IWin32MouseCursor>(windowSystem->getStandardCursor(index).get())
            ->getHCursor();
    };
    EXPECT_EQ(handle(9), handle(4));
    // With a null instance LoadCursorW returns the shared system cursor, so comparing handles is
    // meaningful.
    EXPECT_EQ(handle(4), LoadCursorW(nullptr, IDC_SIZEWE));
    EXPECT_EQ(handle(5), LoadCursorW(nullptr, IDC_SIZENS));
}

// Without the library each call has a fixed answer: a null theme, false for the transparency
// question, and E_FAIL for the rest.
TEST_F(NativeWindowSystem, answersWithoutTheThemeLibrary)
{
    EXPECT_EQ(windowSystem->openThemeData(windowOf(frame.get()), u"BUTTON"), nullptr);
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(windowSystem->drawThemeBackground(nullptr, nullptr, 1, 1, &rect, nullptr), E_FAIL);
    EXPECT_FALSE(windowSystem->isThemeBackgroundPartiallyTransparent(nullptr, 1, 1));
    EXPECT_EQ(windowSystem->getThemeBackgroundContentRect(nullptr, nullptr, 1, 1, &rect, &rect), E_FAIL);
    EXPECT_EQ(windowSystem->getThemeBackgroundExtent(nullptr, nullptr, 1, 1, &rect, &rect), E_FAIL);
    EXPECT_EQ(windowSystem->drawThemeText(nullptr, nullptr, 1, 1, u"a", 1, 0, 0, &rect), E_FAIL);
    EXPECT_EQ(windowSystem->closeThemeData(nullptr), E_FAIL);
}

TEST_F(NativeWindowSystem, drawsIntoATransparentImage)
{
    const P<korvo::gui::IImageDraw> drawing = windowSystem->createImageDraw(korvo::CSize{4, 3});
    const P<korvo::gui::IRGBAImage> image = drawing->getImage();
    EXPECT_EQ(image->getSize(), (korvo::CSize{4, 3}));
    EXPECT_FALSE(image->isOpaque());
    const auto* first = static_cast<const uint8_t*>(image->getFirstRow());
    // The fourth byte of the first pixel is its alpha; 0 means the new image starts out
    // transparent.
    EXPECT_EQ(first[3], 0);
}

TEST_F(NativeWindowSystem, keepsMenuRecordsByOwner)
{
    const P<CIntervalWorker> owner = adopt(new CIntervalWorker(0));
    const HMENU menu = CreateMenu();
    windowSystem->addMenu(owner.get(), menu);
    // Both sides are compared as IBase pointers, because an object with several bases can have a
    // different address for each.
    EXPECT_EQ(windowSystem->findMenuOwner(menu).get(), static_cast<korvo::IBase*>(owner.get()));
    EXPECT_TRUE(windowSystem->removeMenu(owner.get()));
    // The first removal took the record away, so a second one finds nothing and says so.
    EXPECT_FALSE(windowSystem->removeMenu(owner.get()));
    EXPECT_FALSE(windowSystem->findMenuOwner(menu));
    // The menu was never attached to a window, so Windows will not free it along with one.
    DestroyMenu(menu);
}

TEST_F(NativeWindowSystem, hoverPollTellsCoresWhetherTheCursorIsOverThem)
{
    const P<testsupport::CTestWindow> canvas = addChild("canvas");
    canvas->setRect(korvo::CRect{10, 10, 200, 150});
    const P<testsupport::CTestWindow> control = addChild("control", canvas.get());
    control->setRect(korvo::CRect{20, 20, 50, 30});
    const P<testsupport::CTestWindow> elsewhere = addChild("elsewhere");
    elsewhere->setRect(korvo::CRect{250, 10, 100, 100});
    const P<CCrossRecorder> canvasCrossings = adopt(new CCrossRecorder);
    const P<CCrossRecorder> elsewhereCrossings = adopt(new CCrossRecorder);
    canvas->addMouseCrossListener(canvasCrossings.get());
    elsewhere->addMouseCrossListener(elsewhereCrossings.get());

    // Over the control inside the canvas: the canvas is an ancestor.
    setCursorInClient(windowOf(control.get()), POINT{5, 5});
    windowSystem->work();
    EXPECT_EQ(canvasCrossings->kinds, (std::vector<int32_t>{0}));
    // A window that the cursor was not over before, and is not over now, hears nothing.
    EXPECT_TRUE(elsewhereCrossings->kinds.empty());

    // One pass reports both sides of the move: the canvas gets 1 for leaving and the other window
    // gets 0 for entering.
    setCursorInClient(windowOf(elsewhere.get()), POINT{5, 5});
    windowSystem->work();
    EXPECT_EQ(canvasCrossings->kinds, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(elsewhereCrossings->kinds, (std::vector<int32_t>{0}));

    canvas->removeMouseCrossListener(canvasCrossings.get());
    elsewhere->removeMouseCrossListener(elsewhereCrossings.get());
}

// Regression: the reverse walk of the hover list read past its end when a
// crossing took cores off the list.
TEST_F(NativeWindowSystem, hoverPollSurvivesCoresLeavingTheListDuringIt)
{
    const P<testsupport::CTestWindow> first = addChild("first");
    first->setRect(korvo::CRect{0, 0, 100, 100});
    const P<testsupport::CTestWindow> second = addChild("second");
    second->setRect(korvo::CRect{100, 0, 100, 100});
    // Both pointers are declared before either recorder exists, because the callback captures them
    // by reference and runs only later, inside work().
    P<CCrossRecorder> firstCrossings;
    P<CCrossRecorder> secondCrossings;
    // The last registered is told first and takes both off the list.
    secondCrossings = adopt(new CCrossRecorder([&](int32_t) {
        first->removeMouseCrossListener(firstCrossings.get());
        second->removeMouseCrossListener(secondCrossings.get());
    }));
    firstCrossings = adopt(new CCrossRecorder);
    first->addMouseCrossListener(firstCrossings.get());
    // Registering this one last puts it first in the reverse walk, so the list is already empty
    // when the walk goes on.
    second->addMouseCrossListener(secondCrossings.get());
    setCursorInClient(windowOf(second.get()), POINT{5, 5});
    windowSystem->work();
    EXPECT_EQ(secondCrossings->kinds, (std::vector<int32_t>{0}));
    EXPECT_TRUE(firstCrossings->kinds.empty());
}

TEST_F(NativeWindowSystem, entersItselfAsTheDefault)
{
    EXPECT_EQ(korvo::gui::defaultWindowSystem.get(), static_cast<korvo::gui::IWindowSystem*>(windowSystem.get()));
    EXPECT_EQ(korvo::gui::getWindowSystem(korvo::String::fromLatin1Literal("default")).get(),
              static_cast<korvo::gui::IWindowSystem*>(windowSystem.get()));
    // The work area depends on the machine's desktop, so only a positive width can be expected.
    const korvo::CRect area = windowSystem->getWorkArea();
    EXPECT_GT(area.width, 0);
    EXPECT_EQ(windowSystem->getScreenSize(),
              (korvo::CSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
}

}
