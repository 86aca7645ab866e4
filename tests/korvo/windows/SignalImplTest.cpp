/*
 * Checks the signal that threads wait on: it stays set until it is reset, a finite wait runs out,
 * and an unlimited one ends when another thread sets the signal. Time-outs are 64-bit while Win32
 * waits take 32 bits, so a table covers the conversion and a threaded test covers what it means
 * for real waits. Waits that might hang are run through endsInTime, so that a fault shows as a
 * failed check.
 */
#include "korvo/windows/SignalImpl.h"
#include "korvo/windows/ThreadImpl.h"
#include "support/EndsInTime.h"

#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using korvo::ISignal;
using korvo::IThread;
using korvo::P;
using korvo::win32::createSignal;
using korvo::win32::createThread;
using korvo::win32::toWaitMilliseconds;
using testsupport::endsInTime;

namespace {

// Waits on a signal on a framework thread and notes how the wait ended.
class CWaiter : public korvo::CObject {
public:
    CWaiter(P<ISignal> signal, int64_t timeout) : m_signal(std::move(signal)), m_timeout(timeout) {}

    // The parameter is there for the callback's signature. The result is stored before m_returned,
    // so whoever sees m_returned set can rely on m_result.
    void onRun(korvo::IBase*)
    {
        m_result = m_signal->wait(m_timeout);
        m_returned = true;
    }

    P<ISignal> m_signal;
    int64_t m_timeout;
    // Atomic because the test thread reads both flags while the waiter may still be running.
    std::atomic<bool> m_result{false};
    std::atomic<bool> m_returned{false};
};

// Counts the time-outs the signal is asked to wait.
class CCountingSignal : public korvo::win32::CSignalImpl {
public:
    bool wait(int64_t timeoutMilliseconds) override
    {
        m_timeouts.push_back(timeoutMilliseconds);
        return CSignalImpl::wait(timeoutMilliseconds);
    }

    std::vector<int64_t> m_timeouts;
};

}

TEST(SignalImpl, staysSetUntilReset)
{
    P<ISignal> signal = createSignal();
    // A time-out of 0 only asks for the state and does not block.
    EXPECT_FALSE(signal->wait(0));
    EXPECT_FALSE(signal->isSet());

    signal->set();
    EXPECT_TRUE(signal->wait(0));
    EXPECT_TRUE(signal->wait(0)) << "a wait does not reset the signal";
    EXPECT_TRUE(signal->isSet());
    EXPECT_TRUE(signal->wait(-1));

    signal->reset();
    EXPECT_FALSE(signal->wait(0));
    EXPECT_FALSE(signal->isSet());
}

TEST(SignalImpl, finiteWaitRunsOut)
{
    P<ISignal> signal = createSignal();
    // Starts as true, so the check below passes only if the wait really answered false.
    bool result = true;
    EXPECT_TRUE(endsInTime([&] { result = signal->wait(20); }));
    EXPECT_FALSE(result);
}

TEST(SignalImpl, isSetAsksItsOwnWait)
{
    const P<CCountingSignal> signal = korvo::adopt(new CCountingSignal);
    signal->isSet();
    // Exactly one wait with time-out 0: isSet goes through the virtual wait, so a subclass that
    // overrides wait changes isSet too.
    EXPECT_EQ(signal->m_timeouts, std::vector<int64_t>{0});
}

// Regression: time-outs used to be cut to their low 32 bits, so 2^32 ms
// became no wait at all and -2 ms a finite wait of 49 days.
TEST(SignalImpl, timeoutsBecomeWin32WaitTimes)
{
    // INFINITE is the largest DWORD and means no limit, so the longest finite wait is one less:
    // 4294967294 ms, about 49.7 days. Larger time-outs are held at that value, and each negative
    // one becomes INFINITE.
    constexpr DWORD longestFinite = INFINITE - 1;
    const struct {
        int64_t timeout;
        DWORD milliseconds;
    } cases[] = {
        {0, 0},
        {1, 1},
        {5000, 5000},
        {int64_t{INFINITE} - 1, longestFinite},
        {int64_t{INFINITE}, longestFinite},
        {int64_t{1} << 32, longestFinite},
        {(int64_t{1} << 32) + 5, longestFinite},
        {std::numeric_limits<int64_t>::max(), longestFinite},
        {-1, INFINITE},
        {-2, INFINITE},
        {-(int64_t{1} << 32), INFINITE},
        {std::numeric_limits<int64_t>::min(), INFINITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeout);
        EXPECT_EQ(toWaitMilliseconds(c.timeout), c.milliseconds);
    }
}

// Regression: a time-out of 2^32 ms (or more) must not end the wait early.
TEST(SignalImpl, longAndUnlimitedWaitsAreReleasedBySetOnAnotherThread)
{
    // Cut to 32 bits, 2^32 would be 0 and 2^32 + 5 would be 5, so such waiters would be back well
    // within the 50 ms pause below.
    P<ISignal> signal = createSignal();
    std::vector<P<CWaiter>> waiters;
    std::vector<P<IThread>> threads;
    for (const int64_t timeout :
         {int64_t{-1}, int64_t{-2}, std::numeric_limits<int64_t>::min(), int64_t{1} << 32, (int64_t{1} << 32) + 5}) {
        // The callback is given a plain pointer, so the vector keeps each waiter alive. It is
        // declared before the threads and therefore destroyed after them.
        waiters.push_back(korvo::adopt(new CWaiter(signal, timeout)));
        threads.push_back(createThread(korvo::makeMethodCallback(waiters.back().get(), &CWaiter::onRun)));
    }
    // A waiter that could return early has had the time to.
    EXPECT_FALSE(signal->wait(50));
    for (const P<CWaiter>& waiter : waiters)
        EXPECT_FALSE(waiter->m_returned) << "time-out " << waiter->m_timeout;

    // One set releases all five waiters, because a wait does not reset the signal.
    signal->set();
    for (size_t i = 0; i < threads.size(); ++i) {
        SCOPED_TRACE(waiters[i]->m_timeout);
        EXPECT_TRUE(endsInTime([&] { threads[i]->join(); }));
        EXPECT_TRUE(waiters[i]->m_returned);
        EXPECT_TRUE(waiters[i]->m_result);
    }
}
