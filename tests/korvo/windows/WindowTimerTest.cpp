/*
 * Exercises window timers through real Windows message queues. Most tests post WM_TIMER by hand to
 * a timer whose interval is too long to fire, dispatch what is queued and compare the names that
 * listeners wrote to a log; two let a short or zero interval fire. The log is a local of the test
 * body, declared before the listeners that refer to it, so it outlives them.
 */
#include "korvo/windows/WindowTimer.h"
#include "korvo/Errors.h"
#include "support/EndsInTime.h"
#include "support/QueueTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvo;
using korvo::win32::CMessageWindow;
using korvo::win32::createWindowTimer;
using korvo::win32::CWindowTimer;
using queuetest::onFreshThread;
using testsupport::endsInTime;

namespace {

class CTickListener : public CObject, public CWindowTimer::ITimerListener {
public:
    CTickListener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void onTimer(CWindowTimer* timer) override
    {
        EXPECT_NE(timer, nullptr);
        m_log.push_back(m_name);
        // Runs after the name is logged, and only where a test has set it, since calling an empty
        // std::function throws.
        if (action)
            action(timer);
    }

    std::function<void(CWindowTimer*)> action;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class CMessageCounter : public CObject, public CMessageWindow::IMessageListener {
public:
    void onMessage(UINT message, WPARAM, LPARAM) override
    {
        // Other messages may reach this listener too, so only WM_TIMER is counted.
        if (message == WM_TIMER)
            ++timerMessages;
    }
    int timerMessages = 0;
};

// Empties the window's queue without waiting: PeekMessageW returns false once nothing is left,
// where GetMessageW would block.
void dispatchQueued(HWND window)
{
    MSG message{};
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// A window timer that practically never ticks by itself.
P<CWindowTimer> startedSlowTimer()
{
    P<CWindowTimer> timer = createWindowTimer();
    // Far longer than a test takes, so the ticks seen are those the test posted.
    timer->setInterval(600000);
    timer->start();
    return timer;
}

struct SIdCase {
    const char* name;
    bool started;
    // 0 stands for the timer's own id.
    WPARAM wParam;
    int ticks;
};

class WindowTimerIds : public testing::TestWithParam<SIdCase> {};

// Posts one WM_TIMER per row and compares two listener lists: timerListeners, which hear it only
// if the id is that of the running timer, and listeners, which hear it regardless. "ownId" posts
// timerID and expects one tick; "otherId" posts 5 and expects none; the counter reaches 1 in both.
TEST_P(WindowTimerIds, ticksOnlyForItsOwnTimerMessages)
{
    const SIdCase& testCase = GetParam();
    onFreshThread([&testCase] {
        std::vector<std::string> log;
        P<CWindowTimer> timer = createWindowTimer();
        if (testCase.started) {
            timer->setInterval(600000);
            timer->start();
            ASSERT_NE(timer->timerID, 0u);
        }
        const P<CTickListener> listener = adopt(new CTickListener("tick", log));
        const P<CMessageCounter> counter = adopt(new CMessageCounter);
        timer->timerListeners.addKept(listener.get());
        timer->listeners.addKept(counter.get());

        // The "notStarted" row has to name its id outright, as a 0 here would be replaced by the
        // timerID of a timer that was not started.
        const WPARAM id = testCase.wParam != 0 ? testCase.wParam : timer->timerID;
        PostMessageW(timer->hwnd, WM_TIMER, id, 0);
        dispatchQueued(timer->hwnd);
        EXPECT_EQ(static_cast<int>(log.size()), testCase.ticks);
        EXPECT_EQ(counter->timerMessages, 1) << "message listeners hear every WM_TIMER";
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowTimerIds,
                         testing::Values(SIdCase{"ownId", true, 0, 1}, SIdCase{"otherId", true, 5, 0},
                                         SIdCase{"notStarted", false, CWindowTimer::windowTimerId, 0}),
                         [](const testing::TestParamInfo<SIdCase>& param) { return std::string(param.param.name); });

TEST(WindowTimer, ticksQueuedMeanwhileAreDroppedBeforeTheListenersRun)
{
    onFreshThread([] {
        std::vector<std::string> log;
        const P<CWindowTimer> timer = startedSlowTimer();
        const P<CTickListener> listener = adopt(new CTickListener("tick", log));
        // Looks at the queue while the first of the three posted ticks is being handled: the other
        // two must already be gone. PM_NOREMOVE keeps the look from taking one out itself, which
        // would help the count below come to 1.
        listener->action = [](CWindowTimer* ticked) {
            MSG pending{};
            EXPECT_FALSE(PeekMessageW(&pending, ticked->hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
        };
        timer->timerListeners.addKept(listener.get());
        for (int i = 0; i < 3; ++i)
            PostMessageW(timer->hwnd, WM_TIMER, timer->timerID, 0);
        dispatchQueued(timer->hwnd);
        EXPECT_EQ(log.size(), 1u);
    });
}

TEST(WindowTimer, tickListenersAreToldNewestFirstAndMayRemoveOthers)
{
    onFreshThread([] {
        std::vector<std::string> log;
        const P<CWindowTimer> timer = startedSlowTimer();
        const P<CTickListener> older = adopt(new CTickListener("older", log));
        const P<CTickListener> middle = adopt(new CTickListener("middle", log));
        const P<CTickListener> newer = adopt(new CTickListener("newer", log));
        timer->timerListeners.add(older.get());
        timer->timerListeners.add(middle.get());
        timer->timerListeners.add(newer.get());
        // Changes the list while it is being walked: "middle" is removed before its turn and must
        // not be told, "newer" removes itself, and "older" must still be reached.
        newer->action = [&](CWindowTimer* ticked) {
            ticked->timerListeners.remove(middle.get());
            ticked->timerListeners.remove(newer.get());
        };

        PostMessageW(timer->hwnd, WM_TIMER, timer->timerID, 0);
        dispatchQueued(timer->hwnd);
        EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));

        log.clear();
        PostMessageW(timer->hwnd, WM_TIMER, timer->timerID, 0);
        dispatchQueued(timer->hwnd);
        EXPECT_EQ(log, (std::vector<std::string>{"older"}));
        // Locals are destroyed in reverse order, the listeners before the timer, so "older" leaves
        // the list while it still exists. The other two were removed by the action.
        timer->timerListeners.remove(older.get());
    });
}

TEST(WindowTimer, negativeIntervalIsRefused)
{
    onFreshThread([] {
        const P<CWindowTimer> timer = createWindowTimer();
        timer->setInterval(20);
        EXPECT_THROW(timer->setInterval(-1), CInvalidArgError);
        // The refused call must leave the earlier interval standing; 0 is the lowest value
        // accepted.
        EXPECT_EQ(timer->interval, 20);
        EXPECT_NO_THROW(timer->setInterval(0));
        EXPECT_EQ(timer->interval, 0);
    });
}

TEST(WindowTimer, runningTimerTicksRepeatedlyUntilDestroyed)
{
    // GetMessageW blocks until a message comes, so a timer that failed to tick would hang the
    // loop; hence endsInTime around the body.
    EXPECT_TRUE(endsInTime([] {
        std::vector<std::string> log;
        P<CWindowTimer> timer = createWindowTimer();
        const P<CTickListener> listener = adopt(new CTickListener("tick", log));
        timer->timerListeners.addKept(listener.get());
        timer->setInterval(5);
        timer->start();
        ASSERT_NE(timer->timerID, 0u);
        MSG message{};
        // The count is checked first, so the loop does not wait for a fourth message. GetMessageW
        // gives 0 on WM_QUIT and -1 on an error, and both end it.
        while (log.size() < 3 && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        EXPECT_EQ(log.size(), 3u);

        // Copied because the timer, and its hwnd with it, is gone after the next line.
        const HWND window = timer->hwnd;
        timer = nullptr;
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            << "the destroyed window leaves no timer behind";
    }));
}

TEST(WindowTimer, setIntervalRestartsARunningTimer)
{
    onFreshThread([] {
        const P<CWindowTimer> timer = startedSlowTimer();
        // The 99 in lParam marks this tick as the posted one. Were it still queued after the
        // restart, the peek below would fetch it and the check for 0 would fail.
        PostMessageW(timer->hwnd, WM_TIMER, timer->timerID, 99);
        timer->setInterval(0);
        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, timer->hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
            << "the restarted timer is due at once";
        EXPECT_NE(timer->timerID, 0u);
        EXPECT_EQ(message.wParam, timer->timerID);
        EXPECT_EQ(message.lParam, 0) << "the posted tick was dropped by the restart";
    });
}

}
