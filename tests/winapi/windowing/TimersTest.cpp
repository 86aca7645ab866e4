/*
 * Exercises timers set with SetTimer by pulling WM_TIMER messages out of the thread's queue with
 * GetMessageW or a filtered peek. Intervals are chosen so that time hardly matters: 0 makes a tick
 * due at once, and 600000 ms is ten minutes, too long to come due during a test. Tests that could
 * block or loop for ever run through endsInTime and expect it to answer true; the others run
 * through onFreshThread.
 */
#include "support/EndsInTime.h"
#include "support/QueueTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace queuetest;
using testsupport::endsInTime;

namespace {

// Both ends of the message filter are WM_TIMER, so posted messages of other kinds stay in the
// queue. A null window widens the search to the whole calling thread, including timers that belong
// to no window.
bool takeTimer(HWND window, MSG& message, UINT removal = PM_REMOVE)
{
    return PeekMessageW(&message, window, WM_TIMER, WM_TIMER, removal) != FALSE;
}

TEST(Timers, getMessageWaitsForTheDueTimer)
{
    EXPECT_TRUE(endsInTime([] {
        RegisteredClass windowClass(u"Test.Timers.Wait");
        const HWND window = windowClass.create();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(SetTimer(window, 42, 30, nullptr), 42u);
        MSG message{};
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        // The clock was read before SetTimer, so the measured time covers the full interval and
        // cannot come out short.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
        EXPECT_EQ(message.hwnd, window);
        EXPECT_EQ(message.message, WM_TIMER);
        EXPECT_EQ(message.wParam, 42u);
        EXPECT_FALSE(takeTimer(window, message)) << "taking a tick re-arms the timer";
        DestroyWindow(window);
    }));
}

TEST(Timers, zeroIntervalDoesNotStayDue)
{
    // Regression: re-arming an interval of 0 at "now" kept the timer due, so
    // removing pending ticks until none was left never ended.
    EXPECT_TRUE(endsInTime([] {
        RegisteredClass windowClass(u"Test.Timers.Zero");
        const HWND window = windowClass.create();
        SetTimer(window, 17, 0, nullptr);
        MSG message{};
        int ticks = 0;
        // The loop ends only when a peek finds no tick due. The count is checked as at least one,
        // because further ticks may come due while the loop runs.
        while (takeTimer(window, message))
            ++ticks;
        EXPECT_GE(ticks, 1);
        DestroyWindow(window);
    }));
}

TEST(Timers, peekingWithoutRemovingLeavesTheTickDue)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Timers.NoRemove");
        const HWND window = windowClass.create();
        SetTimer(window, 5, 0, nullptr);
        MSG message{};
        EXPECT_TRUE(takeTimer(window, message, PM_NOREMOVE));
        // A second peek proves that the first one left the tick in place, and the third call then
        // takes it.
        EXPECT_TRUE(takeTimer(window, message, PM_NOREMOVE));
        EXPECT_TRUE(takeTimer(window, message, PM_REMOVE));
        DestroyWindow(window);
    });
}

TEST(Timers, killingOrReplacingATimerDropsItsTick)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Timers.Kill");
        const HWND window = windowClass.create();
        MSG message{};

        SetTimer(window, 1, 0, nullptr);
        // The interval of 0 has made a tick due already, so the peek that follows would find it if
        // killing the timer left it behind. The second kill fails because the id is gone by then.
        EXPECT_TRUE(KillTimer(window, 1));
        EXPECT_FALSE(takeTimer(window, message));
        EXPECT_FALSE(KillTimer(window, 1));

        SetTimer(window, 2, 0, nullptr);
        // Setting id 2 again replaces the interval of 0 with ten minutes. A tick found now could
        // only come from the first setting.
        SetTimer(window, 2, 600000, nullptr);
        EXPECT_FALSE(takeTimer(window, message)) << "the same id is replaced, not added";

        SetTimer(window, 3, 0, nullptr);
        DestroyWindow(window);
        // The peek covers the whole thread, as the window's handle is no longer valid to filter
        // by.
        EXPECT_FALSE(takeTimer(nullptr, message)) << "timers die with their window";
        EXPECT_FALSE(KillTimer(window, 3));
    });
}

TEST(Timers, timersOfAWindowAreKeptApartById)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Timers.Ids");
        const HWND window = windowClass.create();
        const HWND other = windowClass.create();
        SetTimer(window, 1, 0, nullptr);
        SetTimer(window, 2, 600000, nullptr);
        // The same id 1 is used on two windows, but only the one on the first window is due. That
        // lets the peek over the whole thread tell whether ids are kept apart by window as well as
        // by number.
        SetTimer(other, 1, 600000, nullptr);
        MSG message{};
        ASSERT_TRUE(takeTimer(nullptr, message));
        EXPECT_EQ(message.hwnd, window);
        EXPECT_EQ(message.wParam, 1u);
        EXPECT_TRUE(KillTimer(window, 1));
        EXPECT_FALSE(takeTimer(nullptr, message));
        DestroyWindow(window);
        DestroyWindow(other);
    });
}

// Each thread starts with its own empty list, so the comparison with exactly one call isn't
// disturbed by calls made on other threads.
thread_local std::vector<UINT_PTR> timerProcedureCalls;

void timerProcedure(HWND window, UINT message, UINT_PTR id, DWORD)
{
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    timerProcedureCalls.push_back(id);
}

TEST(Timers, threadTimersGetOwnIdsAndDispatchToTheirProcedure)
{
    onFreshThread([] {
        // Without a window the id passed in is not used; the call picks a new id and returns it.
        // That returned value is what KillTimer needs later.
        const UINT_PTR first = SetTimer(nullptr, 0, 0, timerProcedure);
        const UINT_PTR second = SetTimer(nullptr, 0, 600000, timerProcedure);
        EXPECT_NE(first, 0u);
        EXPECT_NE(second, 0u);
        EXPECT_NE(first, second);
        MSG message{};
        ASSERT_TRUE(takeTimer(nullptr, message));
        EXPECT_EQ(message.hwnd, nullptr);
        EXPECT_EQ(message.wParam, first);
        // For a timer with a procedure, the message carries its address in lParam, and dispatching
        // calls it directly, although there is no window.
        DispatchMessageW(&message);
        EXPECT_EQ(timerProcedureCalls, std::vector<UINT_PTR>{first});
        EXPECT_TRUE(KillTimer(nullptr, first));
        EXPECT_TRUE(KillTimer(nullptr, second));
    });
}

TEST(Timers, setTimerFromAnotherThreadWakesTheOwner)
{
    EXPECT_TRUE(endsInTime([] {
        RegisteredClass windowClass(u"Test.Timers.CrossThread");
        const HWND window = windowClass.create();
        // The owner blocks with no deadline until the other thread sets one.
        std::thread setter([window] {
            // The pause gives the owner time to block in GetMessageW first, so that SetTimer has
            // to wake it rather than be found on entry.
            Sleep(20);
            SetTimer(window, 9, 0, nullptr);
        });
        MSG message{};
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        // A std::thread that is still joinable when destroyed ends the program, so it is joined
        // before its scope closes.
        setter.join();
        EXPECT_EQ(message.message, WM_TIMER);
        EXPECT_EQ(message.wParam, 9u);
        DestroyWindow(window);
    }));
}

}
