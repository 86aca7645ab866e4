/*
 * Drives CTimerManager with a clock that the tests set by hand, so due times can be checked to the
 * millisecond. A test starts timers, moves the clock and posts WM_TIMER to the manager's window;
 * the manager's pass then calls the timers' callbacks, and CFiringLog records who fired and may
 * run an action inside the callback. Most tests also look into the manager itself: the head of its
 * entry list, the id of its Win32 timer and the delay it is armed with. Two tests do without the
 * fixture: one runs a message loop on a running clock, the other checks the global manager.
 */
#include "korvo/windows/TimerManager.h"
#include "korvo/Callbacks.h"
#include "korvo/Errors.h"
#include "korvo/Timer.h"
#include "support/EndsInTime.h"
#include "support/QueueTestSupport.h"
#include "support/TestSystem.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvo;
using korvo::win32::CTimerManager;
using queuetest::onFreshThread;
using testsupport::CTestSystem;
using testsupport::endsInTime;
using testsupport::ScopedGlobalSystem;

namespace {

// Records which timer fired, by name, and may act on the firing.
class CFiringLog : public CObject {
public:
    struct SFiring {
        std::string name;
        int64_t at;
    };

    // The clock may be null, in which case firings are recorded with time 0. The log does not own
    // it.
    explicit CFiringLog(CTestSystem* clock) : m_clock(clock) {}

    // Names the timer and hooks the log into its callbacks.
    void watch(const P<ITimer>& timer, std::string name)
    {
        // The raw pointer serves as a key for finding the name and does not keep the timer alive.
        m_names.push_back(SName{timer.get(), std::move(name)});
        addCallback(timer->getCallbacks(), makeMethodCallback(this, &CFiringLog::onFired));
    }

    void onFired(IBase* sender)
    {
        auto* timer = dynamic_cast<ITimer*>(sender);
        ASSERT_NE(timer, nullptr);
        // A timer that was never watched shows up as "?" in the results. If one timer is watched
        // under several names, the last one wins.
        std::string name = "?";
        for (const SName& entry : m_names)
            if (entry.timer == timer)
                name = entry.name;
        // Recorded before the action runs, so an action that checks the number of firings already
        // counts the current one, and the name is taken before an action can release the timer.
        firings.push_back(SFiring{name, m_clock ? m_clock->getTimeMillis() : 0});
        if (action)
            action(timer);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const SFiring& firing : firings)
            result.push_back(firing.name);
        return result;
    }

    std::vector<SFiring> firings;
    std::function<void(ITimer*)> action;

private:
    struct SName {
        ITimer* timer;
        std::string name;
    };
    CTestSystem* m_clock;
    std::vector<SName> m_names;
};

// A manager on the test clock; expiry passes are run by posting WM_TIMER.
class TimerManager : public testing::Test {
protected:
    // The clock starts at 1000, so a timer started at once with interval 50 is due at 1050. The
    // due times in the tests below are worked out from this base.
    TimerManager()
        : m_clock(adopt(new CTestSystem))
        , m_system(m_clock)
        , m_manager(adopt(new CTimerManager))
        , m_log(adopt(new CFiringLog(m_clock.get())))
    {
        m_clock->setTimeMillis(1000);
    }

    // The action is cleared first because it may refer to locals of a test body that has already
    // ended. The timers and the manager are then released, and the queue is emptied so that
    // leftover messages do not reach the next test on this thread.
    ~TimerManager() override
    {
        m_log->action = nullptr;
        m_timers.clear();
        m_manager = nullptr;
        dispatchAll();
    }

    P<ITimer> timer(const char* name, int32_t interval)
    {
        P<ITimer> made = m_manager->createTimer();
        made->setInterval(interval);
        m_log->watch(made, name);
        // This second reference keeps the timer alive even when the test drops its own. Tests
        // about destruction must clear m_timers or create the timer directly from the manager.
        m_timers.push_back(made);
        return made;
    }

    // Sets the clock and, while the Win32 timer is set, runs one expiry
    // pass (plus whatever else is queued).
    void passAt(int64_t now)
    {
        // The clock has to move before the message is dispatched, because the pass compares due
        // times with the current time.
        m_clock->setTimeMillis(now);
        if (m_manager->timerID != 0)
            PostMessageW(m_manager->window.hwnd, WM_TIMER, m_manager->timerID, 0);
        dispatchAll();
    }

    void dispatchAll()
    {
        MSG message{};
        // The null window takes messages for any window of this thread, and the loop ends as soon
        // as the queue is empty instead of waiting.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }

    // Due time of the entry at the head of the list, which is the one to fire next, or -1 when no
    // timer is running.
    int64_t firstDue() const { return m_manager->entries ? m_manager->entries->dueTime : -1; }

    // Members are built in this order and destroyed in reverse, so the test clock is installed as
    // the global system before the manager is created and is still there when the manager goes.
    P<CTestSystem> m_clock;
    ScopedGlobalSystem m_system;
    P<CTimerManager> m_manager;
    P<CFiringLog> m_log;
    std::vector<P<ITimer>> m_timers;
};

TEST_F(TimerManager, newTimerIsStoppedWithTheDefaultInterval)
{
    const P<ITimer> made = m_manager->createTimer();
    EXPECT_FALSE(made->isRunning());
    EXPECT_EQ(made->getInterval(), 100);
    EXPECT_EQ(made->getCallbacks(), nullptr);
    EXPECT_EQ(m_manager->entries, nullptr);
}

TEST_F(TimerManager, oneShotTimerFiresOnceAndStops)
{
    const P<ITimer> once = timer("once", 50);
    once->startOnce();
    EXPECT_TRUE(once->isRunning());
    // The timer is due at 1050, so 1040 and 1044 are 10 and 6 ms early and must not fire it, while
    // 1045 is exactly 5 ms early and must.
    passAt(1040);
    passAt(1044);
    EXPECT_TRUE(m_log->firings.empty()) << "more than 5 ms early";
    passAt(1045);
    EXPECT_EQ(m_log->names(), (std::vector<std::string>{"once"})) << "up to 5 ms early counts as due";
    EXPECT_FALSE(once->isRunning());
    EXPECT_EQ(m_manager->entries, nullptr);
    EXPECT_EQ(m_manager->timerID, 0u) << "nothing left to wait for";
    // Posted by hand with an id the manager does not have, since passAt posts nothing while
    // timerID is 0. The message must not make the stopped timer fire again.
    PostMessageW(m_manager->window.hwnd, WM_TIMER, 17, 0);
    passAt(2000);
    EXPECT_EQ(m_log->firings.size(), 1u);
}

TEST_F(TimerManager, periodicTimerFiresEveryInterval)
{
    const P<ITimer> periodic = timer("periodic", 100);
    periodic->startRepeating();
    for (int64_t at : {1100, 1200, 1300})
        passAt(at);
    EXPECT_EQ(m_log->firings.size(), 3u);
    EXPECT_TRUE(periodic->isRunning());
    EXPECT_EQ(firstDue(), 1400);
}

TEST_F(TimerManager, severalTimersShareOneWin32TimerSetToTheEarliest)
{
    const P<ITimer> slow = timer("slow", 300);
    const P<ITimer> fast = timer("fast", 100);
    const P<ITimer> middle = timer("middle", 200);
    slow->startOnce();
    EXPECT_EQ(m_manager->getArmedDelay(), 300);
    fast->startRepeating();
    EXPECT_EQ(m_manager->getArmedDelay(), 100);
    // Remembered to show that starting the later timer keeps the same Win32 timer as well as the
    // same delay.
    const UINT_PTR win32Timer = m_manager->timerID;
    middle->startOnce();
    EXPECT_EQ(m_manager->getArmedDelay(), 100) << "a later timer leaves the Win32 timer alone";
    EXPECT_EQ(m_manager->timerID, win32Timer);

    passAt(1100);
    EXPECT_EQ(m_log->names(), (std::vector<std::string>{"fast"}));
    // The periodic timer is due again at 1200, which is 100 ms from now and level with the middle
    // timer.
    EXPECT_EQ(m_manager->getArmedDelay(), 100);
    // A periodic timer going back in comes after the entries already due then.
    passAt(1200);
    EXPECT_EQ(m_log->names(), (std::vector<std::string>{"fast", "middle", "fast"}));
    passAt(1300);
    EXPECT_EQ(m_log->names(), (std::vector<std::string>{"fast", "middle", "fast", "slow", "fast"}));
}

TEST_F(TimerManager, equalDueTimesFireInStartOrder)
{
    std::vector<P<ITimer>> started;
    for (const char* name : {"a", "b", "c"})
        started.push_back(timer(name, 100));
    // Started in a different order than created, so firing in order of creation would fail the
    // test.
    started[1]->startOnce();
    started[0]->startOnce();
    started[2]->startOnce();
    passAt(1100);
    EXPECT_EQ(m_log->names(), (std::vector<std::string>{"b", "a", "c"}));
}

struct SDelayCase {
    const char* name;
    int32_t interval;
    int64_t expectedDelay;
};

class TimerManagerDelay : public TimerManager, public testing::WithParamInterface<SDelayCase> {};

// The delay is the time left until the entry is due, raised to 10 when it is less: 3, 0 and -50
// all give 10, while 11 stays 11.
TEST_P(TimerManagerDelay, win32TimerIsNeverSetBelowTenMilliseconds)
{
    const SDelayCase& testCase = GetParam();
    timer("t", testCase.interval)->startOnce();
    EXPECT_NE(m_manager->timerID, 0u);
    EXPECT_EQ(m_manager->getArmedDelay(), testCase.expectedDelay);
}

// A negative interval makes the entry overdue at once.
INSTANTIATE_TEST_SUITE_P(Cases, TimerManagerDelay,
                         testing::Values(SDelayCase{"dueIn3", 3, 10}, SDelayCase{"dueIn10", 10, 10},
                                         SDelayCase{"dueIn11", 11, 11}, SDelayCase{"dueNow", 0, 10},
                                         SDelayCase{"overdue", -50, 10}),
                         [](const testing::TestParamInfo<SDelayCase>& param) {
                             // Becomes part of the test's name, so it must be unique and made of
                             // letters, digits or underscores.
                             return std::string(param.param.name);
                         });

TEST_F(TimerManager, armsForTheNextEntryAfterAPassEvenWhenOverdue)
{
    const P<ITimer> first = timer("first", 100);
    const P<ITimer> second = timer("second", 120);
    first->startOnce();
    second->startOnce();
    passAt(1100);
    // The second timer is due at 1120 and the clock stands at 1100, which leaves 20.
    EXPECT_EQ(m_manager->getArmedDelay(), 20);
    m_clock->setTimeMillis(1500);
    // At 1500 an interval of -450 gives a due time of 1050, ahead of the second timer's 1120. The
    // time left is negative, so the delay is raised to the minimum of 10.
    first->setInterval(-450);
    first->startOnce();
    EXPECT_EQ(m_manager->getArmedDelay(), 10);
}

TEST_F(TimerManager, latePeriodicTimerFiresTwiceInOnePassThenKeepsItsPace)
{
    const P<ITimer> periodic = timer("periodic", 100);
    periodic->startRepeating();
    passAt(1500);
    // Five due times, 1100 to 1500, have gone by, but the pass makes just two firings and does not
    // catch up on the rest.
    EXPECT_EQ(m_log->firings.size(), 2u);
    // 1605 is the time of the pass, 1500, plus the 5 ms tolerance and one interval of 100.
    EXPECT_EQ(firstDue(), 1605);
    passAt(1605);
    EXPECT_EQ(m_log->firings.size(), 3u);
}

class TimerManagerTinyInterval : public TimerManager, public testing::WithParamInterface<int32_t> {};

TEST_P(TimerManagerTinyInterval, periodicTimerDoesNotLoopThePass)
{
    // Regression: a periodic interval of 0 or less kept the entry due and the
    // expiry pass never ended.
    const P<ITimer> periodic = timer("periodic", GetParam());
    // Stops a runaway pass so the test ends either way.
    m_log->action = [this](ITimer* fired) {
        if (m_log->firings.size() >= 100)
            fired->stop();
    };
    periodic->startRepeating();
    // The clock does not move: with an interval of 0 or less the entry is already due at the start
    // time.
    passAt(1000);
    EXPECT_EQ(m_log->firings.size(), 2u);
    // 1006 is the first millisecond beyond the tolerance, which reaches up to 1005, so the entry
    // is no longer due and the pass can end.
    EXPECT_EQ(firstDue(), 1006);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerManagerTinyInterval, testing::Values(0, -1, -1000));

TEST_F(TimerManager, oneShotCallbackStartingAgainFiresOneIntervalLater)
{
    const P<ITimer> once = timer("once", 100);
    m_log->action = [](ITimer* fired) {
        // A one-shot timer already counts as stopped when its callback runs, which lets the
        // callback start it anew. The new due time is 1100 + 100, so it does not fire again in the
        // same pass.
        EXPECT_FALSE(fired->isRunning());
        fired->startOnce();
    };
    once->startOnce();
    passAt(1100);
    EXPECT_EQ(m_log->firings.size(), 1u);
    EXPECT_TRUE(once->isRunning());
    EXPECT_EQ(firstDue(), 1200);
    passAt(1200);
    EXPECT_EQ(m_log->firings.size(), 2u);
}

TEST_F(TimerManager, periodicTimerStoppedByItsCallbackDoesNotFireAgain)
{
    const P<ITimer> periodic = timer("periodic", 100);
    m_log->action = [](ITimer* fired) { fired->stop(); };
    periodic->startRepeating();
    passAt(1500); // late enough to fire twice, were it not stopped
    EXPECT_EQ(m_log->firings.size(), 1u);
    EXPECT_FALSE(periodic->isRunning());
    EXPECT_EQ(m_manager->entries, nullptr);
    EXPECT_EQ(m_manager->timerID, 0u);
}

TEST_F(TimerManager, setIntervalMovesTheNextFiringOfARunningTimer)
{
    const P<ITimer> periodic = timer("periodic", 100);
    periodic->startRepeating();
    m_clock->setTimeMillis(1050);
    periodic->setInterval(300);
    // The new interval counts from the time of the change, 1050 + 300, and not from the start at
    // 1000. The old due time of 1100 is dropped, as the pass at 1100 shows.
    EXPECT_EQ(firstDue(), 1350);
    EXPECT_EQ(m_manager->getArmedDelay(), 300);
    passAt(1100);
    EXPECT_TRUE(m_log->firings.empty());
    passAt(1350);
    EXPECT_EQ(m_log->firings.size(), 1u);
    EXPECT_EQ(firstDue(), 1650);
}

TEST_F(TimerManager, startOnceOnARunningPeriodicTimerMakesTheNextFiringTheLast)
{
    const P<ITimer> periodic = timer("periodic", 100);
    periodic->startRepeating();
    passAt(1100);
    periodic->startOnce();
    EXPECT_EQ(firstDue(), 1200) << "the due time stays";
    passAt(1200);
    passAt(1300);
    // One firing at 1100 while periodic and one at 1200 as the last; the pass at 1300 adds none.
    EXPECT_EQ(m_log->firings.size(), 2u);
    EXPECT_FALSE(periodic->isRunning());
}

TEST_F(TimerManager, stopAndRestart)
{
    const P<ITimer> periodic = timer("periodic", 100);
    periodic->startRepeating();
    periodic->stop();
    EXPECT_FALSE(periodic->isRunning());
    EXPECT_EQ(m_manager->entries, nullptr);
    m_clock->setTimeMillis(1050);
    periodic->startRepeating();
    EXPECT_EQ(firstDue(), 1150) << "a restart counts from now";
    EXPECT_EQ(m_manager->entries->next, nullptr) << "one entry per running timer";
    passAt(1150);
    EXPECT_EQ(m_log->firings.size(), 1u);
}

TEST_F(TimerManager, callbackRemovedByAnotherDuringTheFiringIsNotCalled)
{
    const P<ITimer> once = timer("once", 100);
    const P<CFiringLog> other = adopt(new CFiringLog(m_clock.get()));
    // Records run from the head: the log's record was added first, so the
    // newer one runs first and removes it.
    other->watch(once, "other");
    other->action = [this](ITimer* fired) {
        removeCallback(fired->getCallbacks(), m_log.get(), CCallbackMethod(&CFiringLog::onFired));
    };
    once->startOnce();
    passAt(1100);
    EXPECT_EQ(other->names(), (std::vector<std::string>{"other"}));
    EXPECT_TRUE(m_log->firings.empty());
    // The timer outlives this test body through m_timers while the second log does not, so the
    // log's record is taken out here.
    removeCallback(once->getCallbacks(), other.get(), nullptr);
}

TEST_F(TimerManager, destroyingARunningTimerRemovesItsEntry)
{
    // Created without the fixture's helper, which would keep another reference in m_timers and
    // stop the reset below from destroying the timer.
    P<ITimer> doomed = m_manager->createTimer();
    const P<ITimer> kept = timer("kept", 200);
    doomed->startRepeating();
    kept->startRepeating();
    doomed = nullptr;
    ASSERT_NE(m_manager->entries, nullptr);
    EXPECT_EQ(m_manager->entries->next, nullptr);
    passAt(1200);
    EXPECT_EQ(m_log->names(), (std::vector<std::string>{"kept"}));
}

TEST_F(TimerManager, callbackReleasingItsOwnTimerIsSafe)
{
    P<ITimer> once = timer("once", 100);
    // Leaves `once` as the test's last reference, so the action gives the timer up in the middle
    // of its own callback. The timer is periodic, so the empty list afterwards shows that its
    // entry was not put back.
    m_timers.clear();
    m_log->action = [&once](ITimer*) { once = nullptr; };
    once->startRepeating();
    passAt(1100);
    EXPECT_EQ(m_log->firings.size(), 1u);
    EXPECT_EQ(m_manager->entries, nullptr);
}

TEST(TimerManagerClock, realWin32TimerDrivesTheTimers)
{
    // A system service whose clock runs.
    class CRunningClock : public CTestSystem {
    public:
        int64_t getTimeMillis() override
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        }
    };
    // The manager, the timers and the message loop are all created inside the lambda, because a
    // window's messages arrive on the thread that created it. The time limit covers timers that
    // never fire.
    EXPECT_TRUE(endsInTime([] {
        ScopedGlobalSystem system(adopt<ISystem>(new CRunningClock));
        const P<CTimerManager> manager = adopt(new CTimerManager);
        const P<CFiringLog> log = adopt(new CFiringLog(nullptr));
        const P<ITimer> once = manager->createTimer();
        const P<ITimer> periodic = manager->createTimer();
        log->watch(once, "once");
        log->watch(periodic, "periodic");
        once->setInterval(30);
        periodic->setInterval(20);
        once->startOnce();
        periodic->startRepeating();
        int periodicFirings = 0;
        log->action = [&](ITimer* fired) {
            // The periodic timer stops itself at its fourth firing, which together with the single
            // one-shot firing gives the five entries expected below.
            if (fired == periodic.get() && ++periodicFirings == 4)
                periodic->stop();
        };
        MSG message{};
        // The timers are checked before each GetMessageW, which would otherwise block for good
        // once both have stopped. The comparison with 0 also ends the loop on WM_QUIT and on an
        // error.
        while ((once->isRunning() || periodic->isRunning()) && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        EXPECT_EQ(periodicFirings, 4);
        EXPECT_EQ(log->names().size(), 5u);
        // The action refers to locals that are destroyed before the log, so it is cleared while
        // they still exist.
        log->action = nullptr;
    }));
}

TEST(TimerGlobal, createTimerUsesTheGlobalManager)
{
    // The test needs a thread on which no global manager has been set, and the first assertion
    // checks that.
    onFreshThread([] {
        ASSERT_EQ(ITimerManager::global, nullptr);
        EXPECT_THROW(createTimer(), CError);

        const P<CTimerManager> manager = adopt(new CTimerManager);
        ITimerManager::global = manager;
        const P<ITimer> made = createTimer();
        // Reset before the timer is examined, so the manager found there is the one it took when
        // it was created.
        ITimerManager::global = nullptr;
        auto* timer = dynamic_cast<win32::CTimer*>(made.get());
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->manager, manager);
    });
}

}
