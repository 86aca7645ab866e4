// Windows on the display: the messages of their life, the wait that hosts
// GLib, and our queue inside GLib's own loops.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"

#include <atomic>
#include <glib.h>
#include <thread>

using namespace displaytest;

namespace {

TEST(ShownWindows, createAndDestroyInWin32OrderWithThePropertyReadableAtNcDestroy)
{
    TestWindowClass windowClass(u"Test.Shown.Lifetime");
    auto& state = testWindows();
    HWND top = nullptr;
    HANDLE propertyAtNcDestroy = nullptr;
    int core = 0;
    state.hook = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (window == top && message == WM_NCDESTROY)
            propertyAtNcDestroy = GetPropW(window, u"korvo.gui.win32.CCoreWindow.this");
        return false;
    };
    top = windowClass.topLevel(RECT{40, 40, 240, 190});
    ASSERT_NE(top, nullptr);
    const std::vector<UINT> creation{
        WM_NCCREATE,          WM_CREATE,           WM_SIZE,     WM_MOVE,    WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS};
    EXPECT_EQ(messagesOf(top, creation), creation);
    const HWND child = windowClass.child(top, RECT{10, 10, 60, 60});
    ASSERT_TRUE(pumpUntil([&] { return state.paints[top] > 0 && state.paints[child] > 0; }));
    EXPECT_NE(winapi::nativeWindowId(top), 0u);
    SetPropW(top, u"korvo.gui.win32.CCoreWindow.this", &core);

    state.records.clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Record& record : state.records)
        order.emplace_back(record.window, record.message);
    const std::vector<std::pair<HWND, UINT>> expected{
        {top, WM_WINDOWPOSCHANGING}, {top, WM_WINDOWPOSCHANGED}, {top, WM_KILLFOCUS}, {top, WM_DESTROY},
        {child, WM_DESTROY},         {child, WM_NCDESTROY},      {top, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(propertyAtNcDestroy, &core);
    EXPECT_EQ(winapi::nativeWindowId(top), 0u);

    // What GTK emits while it takes the widgets down reaches no procedure.
    const size_t seen = state.records.size();
    pumpPending();
    EXPECT_EQ(state.records.size(), seen);
}

TEST(DisplayWait, aPostFromAnotherThreadWakesTheWait)
{
    TestWindowClass windowClass(u"Test.Wait.Post");
    const HWND top = windowClass.topLevel(RECT{40, 40, 140, 140});
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[top] > 0; }));
    pumpPending();

    std::atomic<bool> waiting{false};
    std::thread poster([&] {
        while (!waiting)
            std::this_thread::yield();
        PostMessageW(top, WM_APP, 7, 0);
    });
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, nullptr);
    MSG message{};
    waiting = true;
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    poster.join();
    KillTimer(nullptr, guard);
    EXPECT_EQ(message.message, WM_APP);
    EXPECT_EQ(message.hwnd, top);
    DestroyWindow(top);
}

// Guards against the queue bridge of an earlier nested GLib loop taking
// messages behind the back of our own wait.
TEST(DisplayWait, messagesAfterANestedGlibLoopAreLeftForOurOwnPeek)
{
    TestWindowClass windowClass(u"Test.Wait.AfterNested");
    const HWND top = windowClass.topLevel(RECT{40, 40, 140, 140});
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[top] > 0; }));
    pumpPending();
    // One pass of GLib's own loop, as a dialog runs it.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    testWindows().records.clear();
    InvalidateRect(top, nullptr, TRUE);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_PAINT);
    EXPECT_TRUE(messagesOf(top, {WM_PAINT}).empty());
    DestroyWindow(top);
}

struct NestedLoop {
    GMainLoop* loop = nullptr;
    HWND target = nullptr;
    int ticks = 0;
    bool timedOut = false;
    std::thread poster;
};

NestedLoop* nested = nullptr;

void tick(HWND, UINT, UINT_PTR, DWORD)
{
    // The third tick has a thread post to the window, which ends the loop.
    if (++nested->ticks == 3)
        nested->poster = std::thread([target = nested->target] { PostMessageW(target, WM_APP + 1, 0, 0); });
}

gboolean giveUp(gpointer)
{
    nested->timedOut = true;
    g_main_loop_quit(nested->loop);
    return G_SOURCE_REMOVE;
}

// What a GTK dialog or a print job does: run GLib's loop instead of ours.
TEST(DisplayWait, timersAndPostsFlowInsideANestedGlibLoop)
{
    TestWindowClass windowClass(u"Test.Wait.Nested");
    NestedLoop loop;
    nested = &loop;
    loop.target = windowClass.topLevel(RECT{40, 40, 140, 140});
    loop.loop = g_main_loop_new(nullptr, FALSE);
    testWindows().hook = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_APP + 1)
            g_main_loop_quit(loop.loop);
        return false;
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 5, tick);
    const guint guard = g_timeout_add(5000, giveUp, nullptr);
    PostQuitMessage(4);
    g_main_loop_run(loop.loop);
    if (!loop.timedOut)
        g_source_remove(guard);
    if (loop.poster.joinable())
        loop.poster.join();
    KillTimer(nullptr, timer);
    g_main_loop_unref(loop.loop);
    EXPECT_FALSE(loop.timedOut);
    EXPECT_GE(loop.ticks, 3);
    EXPECT_EQ(messagesOf(loop.target, {WM_APP + 1}).size(), 1u);

    // WM_QUIT was left for the loop outside.
    MSG message{};
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 4u);
    DestroyWindow(loop.target);
    nested = nullptr;
}

}
