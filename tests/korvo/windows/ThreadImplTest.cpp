/*
 * Starts real Win32 threads through createThread and checks when the callback runs, what join
 * reports and who keeps the callback's target alive. The test and the thread move in step through
 * pairs of signals: the thread sets one to say how far it has come, then blocks on another until
 * the test sets it. Most tests pass CJob as the target, while the mutex test uses two small
 * targets of its own that share one mutex. Waits on the test's side are bounded and those in the
 * callbacks are not, so a test has to release its callback before it joins the thread.
 */
#include "korvo/windows/ThreadImpl.h"
#include "korvo/Mutex.h"
#include "korvo/corewin32/MutexImpl.h"
#include "korvo/windows/SignalImpl.h"
#include "support/EndsInTime.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

using korvo::adopt;
using korvo::CCallbackRecord;
using korvo::IBase;
using korvo::ISignal;
using korvo::IThread;
using korvo::P;
using korvo::win32::createSignal;
using korvo::win32::createThread;
using testsupport::endsInTime;

namespace {

// Upper bound for signals that are expected to come, so a signal that never arrives fails the test
// instead of hanging it.
constexpr int64_t generousWait = 30000;

// A callback target that notes the thread it ran on, and can be made to wait
// until the test lets it go on.
class CJob : public korvo::CObject {
public:
    // The sender and the thread id are stored before m_started is set, so a test that has waited
    // for m_started may read them, even though m_sender is a plain pointer. m_runs goes up last,
    // after m_proceed, so 0 means the callback is still being held and 1 means it got to its end.
    void onRun(IBase* sender)
    {
        m_sender = sender;
        m_threadId = GetCurrentThreadId();
        m_started->set();
        m_proceed->wait(-1);
        ++m_runs;
    }

    P<ISignal> m_started = createSignal();
    P<ISignal> m_proceed = createSignal();
    std::atomic<DWORD> m_threadId{0};
    std::atomic<int> m_runs{0};
    // Starts as a non-null dummy, never dereferenced, so that finding null later proves onRun
    // stored it.
    IBase* m_sender = reinterpret_cast<IBase*>(1);
};

// Tells a promise when it is destroyed.
class CWatchedJob : public CJob {
public:
    explicit CWatchedJob(std::promise<void>& destroyed) : m_destroyed(destroyed) {}
    // A promise can be set just once, so each watched job needs a promise of its own, and that
    // promise has to outlive the job.
    ~CWatchedJob() override { m_destroyed.set_value(); }

private:
    std::promise<void>& m_destroyed;
};

// Builds the record with its reference flag set, for tests that drop their own pointer to the job
// while the thread still needs it.
CCallbackRecord holdingCallback(CJob* job)
{
    CCallbackRecord record = korvo::makeMethodCallback(job, &CJob::onRun);
    record.bHoldsReference = true;
    return record;
}

}

TEST(ThreadImpl, runsTheCallbackOnItsOwnThreadAndJoinWaitsForIt)
{
    const P<CJob> job = adopt(new CJob);
    P<IThread> thread = createThread(korvo::makeMethodCallback(job.get(), &CJob::onRun));
    ASSERT_TRUE(job->m_started->wait(generousWait));
    EXPECT_NE(job->m_threadId, GetCurrentThreadId());
    EXPECT_EQ(job->m_sender, nullptr);
    // The callback is parked at m_proceed here, so it cannot have counted its run yet.
    EXPECT_EQ(job->m_runs, 0);

    job->m_proceed->set();
    // Preset to a failure code, so a join that does not finish in time cannot look like
    // WAIT_OBJECT_0, which is zero.
    uint32_t result = WAIT_FAILED;
    EXPECT_TRUE(endsInTime([&] { result = thread->join(); }));
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(job->m_runs, 1);
}

TEST(ThreadImpl, joinOfAFinishedThreadReturnsAtOnce)
{
    const P<CJob> job = adopt(new CJob);
    // Set before the thread exists, so onRun passes its wait without any further help from the
    // test.
    job->m_proceed->set();
    P<IThread> thread = createThread(korvo::makeMethodCallback(job.get(), &CJob::onRun));
    ASSERT_TRUE(endsInTime([&] { thread->join(); }));
    uint32_t result = WAIT_FAILED;
    EXPECT_TRUE(endsInTime([&] { result = thread->join(); }));
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(job->m_runs, 1);
}

// Regression: a thread object released by its creator at once was freed
// while its thread was still starting and then read by that thread.
TEST(ThreadImpl, releasedAtOnceRunsOnAndFreesItselfWhenDone)
{
    // The outcome depends on how the two threads happen to interleave, hence the repeated rounds.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::promise<void> destroyed;
        std::future<void> jobDestroyed = destroyed.get_future();
        P<CJob> job = adopt(new CWatchedJob(destroyed));
        // The test keeps its own references to both signals because it gives up the job below and
        // may not reach them through it afterwards.
        const P<ISignal> started = job->m_started;
        const P<ISignal> proceed = job->m_proceed;
        // The returned pointer is dropped at the end of this statement, so from here on the
        // creator holds no reference to the thread object.
        createThread(holdingCallback(job.get()));
        job = nullptr;

        // The thread object still holds the job while its thread runs.
        ASSERT_TRUE(started->wait(generousWait));
        // A zero wait just polls: timeout means the job's destructor has not run, although the
        // test has let go of the job.
        EXPECT_EQ(jobDestroyed.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        proceed->set();
        ASSERT_EQ(jobDestroyed.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "the thread object is freed, and the job with it, once the callback has returned";
    }
}

TEST(ThreadImpl, keepsTheTargetOnlyWhenTheRecordSaysSo)
{
    for (const bool holds : {false, true}) {
        SCOPED_TRACE(holds);
        const P<CJob> job = adopt(new CJob);
        job->m_proceed->set();
        CCallbackRecord record = korvo::makeMethodCallback(job.get(), &CJob::onRun);
        record.bHoldsReference = holds;
        P<IThread> thread = createThread(record);
        ASSERT_TRUE(endsInTime([&] { thread->join(); }));
        // The ended thread has given its reference to the thread object back.
        EXPECT_EQ(job->getReferenceCount(), holds ? 2 : 1);
        // Releasing the thread object must also release what it held: the count goes from 2 to 1
        // when the record holds a reference and stays at 1 otherwise.
        thread = nullptr;
        EXPECT_EQ(job->getReferenceCount(), 1);
    }
}

namespace {

// Locks a mutex twice on its own thread, tells so, and unlocks on request.
class CDoubleLocker : public korvo::CObject {
public:
    explicit CDoubleLocker(P<korvo::IMutex> mutex) : m_mutex(std::move(mutex)) {}

    // The lock depth goes 2, 1, 0, with a signal between the steps so the test can look at the
    // mutex at depth 1. Both unlocks are made here because a recursive mutex has to be released by
    // the thread that owns it.
    void onRun(IBase*)
    {
        m_mutex->lock();
        m_mutex->lock();
        m_locked->set();
        m_unlockOnce->wait(-1);
        m_mutex->unlock();
        m_unlockedOnce->set();
        m_unlockAgain->wait(-1);
        m_mutex->unlock();
    }

    P<korvo::IMutex> m_mutex;
    P<ISignal> m_locked = createSignal();
    P<ISignal> m_unlockOnce = createSignal();
    P<ISignal> m_unlockedOnce = createSignal();
    P<ISignal> m_unlockAgain = createSignal();
};

// Locks the mutex on a thread of its own and tells when it got in.
class CLocker : public korvo::CObject {
public:
    explicit CLocker(P<korvo::IMutex> mutex) : m_mutex(std::move(mutex)) {}

    void onRun(IBase*)
    {
        // The guard keeps the mutex until onRun returns, so m_gotIn is set while the mutex is
        // still held.
        korvo::CMutexLock lock(m_mutex);
        m_gotIn->set();
    }

    P<korvo::IMutex> m_mutex;
    P<ISignal> m_gotIn = createSignal();
};

}

TEST(ThreadImpl, recursiveLockIsFreedForAnotherThreadByTheLastUnlock)
{
    const P<korvo::IMutex> mutex = korvo::win32::createMutex();
    const P<CDoubleLocker> owner = adopt(new CDoubleLocker(mutex));
    const P<CLocker> other = adopt(new CLocker(mutex));
    P<IThread> ownerThread = createThread(korvo::makeMethodCallback(owner.get(), &CDoubleLocker::onRun));
    // The second thread may start only after both locks are taken; otherwise it could get the
    // mutex first and set m_gotIn too early.
    ASSERT_TRUE(owner->m_locked->wait(generousWait));

    P<IThread> otherThread = createThread(korvo::makeMethodCallback(other.get(), &CLocker::onRun));
    owner->m_unlockOnce->set();
    ASSERT_TRUE(owner->m_unlockedOnce->wait(generousWait));
    // This short wait is meant to run out. A slow start of the other thread also makes it pass, so
    // it can miss a fault but does not fail because of a slow machine.
    EXPECT_FALSE(other->m_gotIn->wait(50)) << "one unlock of two keeps the mutex owned";

    owner->m_unlockAgain->set();
    EXPECT_TRUE(other->m_gotIn->wait(generousWait));
    // Both threads are joined before the test gives up the targets their callbacks run on.
    EXPECT_TRUE(endsInTime([&] {
        ownerThread->join();
        otherThread->join();
    }));
}
