/*
 * Checks the mutexes made by korvo::win32::createMutex and the two guard classes. Blocking is
 * shown by a second thread that tries the lock and sets an atomic flag, read after a short wait or
 * after the thread has ended. The order of the guards' calls is shown by a fake mutex that writes
 * them to a log.
 */
#include "korvo/corewin32/MutexImpl.h"

#include "support/ContendedCounter.h"
#include "support/EndsInTime.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

using korvo::CMutexLock;
using korvo::CMutexUnlock;
using korvo::IMutex;
using korvo::P;

namespace {

using testsupport::endsInTime;

// Starts a thread that locks `mutex`, notes that it got in, and unlocks again.
class CImplLockingThread {
public:
    explicit CImplLockingThread(const P<IMutex>& mutex)
        : m_thread([this, mutex] {
            CMutexLock lock(mutex);
            m_gotIn = true;
        })
    {
    }
    ~CImplLockingThread() { join(); }
    CImplLockingThread(const CImplLockingThread&) = delete;
    CImplLockingThread& operator=(const CImplLockingThread&) = delete;

    // Gives the thread time to get in if it could; a thread that cannot get
    // in stays out however long this is.
    bool gotInMeanwhile()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return m_gotIn;
    }
    // Waits for the thread to end and tells whether it got in. The destructor may call it again
    // after a test has; the thread is then no longer joinable and nothing happens.
    bool join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_gotIn;
    }

private:
    // Has to be built before m_thread, whose code sets it.
    std::atomic<bool> m_gotIn{false};
    std::thread m_thread;
};

// Notes each call and its own end in a log.
class CRecordingMutex : public korvo::CObject, public IMutex {
public:
    explicit CRecordingMutex(std::string& log) : m_log(log) {}
    // Writes to the log at its very end, so the string must outlive the last reference to the
    // mutex.
    ~CRecordingMutex() override { m_log += "freed;"; }
    void lock() override { m_log += "lock;"; }
    void unlock() override { m_log += "unlock;"; }

private:
    std::string& m_log;
};

}

TEST(MutexImpl, isFreedForOthersOnlyByTheLastUnlock)
{
    P<IMutex> mutex = korvo::win32::createMutex();
    mutex->lock();
    mutex->lock();
    CImplLockingThread other(mutex);
    mutex->unlock();
    EXPECT_FALSE(other.gotInMeanwhile()) << "one unlock of two keeps the mutex owned";
    mutex->unlock();
    EXPECT_TRUE(other.join());
}

// Threads that held the lock together could lose counts, so the total must be exactly the threads
// times the rounds.
TEST(MutexImpl, excludesOtherThreads)
{
    P<IMutex> mutex = korvo::win32::createMutex();
    const long counted = testsupport::countUnderContention([&] { mutex->lock(); }, [&] { mutex->unlock(); });
    EXPECT_EQ(counted, long{testsupport::contendingThreads} * testsupport::contendingRounds);
}

TEST(MutexImpl, unlockGuardLetsOthersInForItsLifetime)
{
    P<IMutex> mutex = korvo::win32::createMutex();
    // Kept by pointer so that reset() can end the lock before the other thread is joined.
    auto lock = std::make_unique<CMutexLock>(mutex);
    {
        CMutexUnlock unlock(mutex);
        EXPECT_TRUE(endsInTime([mutex] { CMutexLock otherLock(mutex); }));
    }
    CImplLockingThread other(mutex);
    EXPECT_FALSE(other.gotInMeanwhile()) << "the mutex is locked again after the unlock guard";
    lock.reset();
    EXPECT_TRUE(other.join());
}

TEST(MutexGuards, lockAndUnlockInOrderAndKeepTheMutexMeanwhile)
{
    std::string log;
    P<IMutex> mutex = korvo::adopt(new CRecordingMutex(log));
    IMutex* raw = mutex.get();
    {
        CMutexLock lock(raw);
        // The test gives up its own reference while the guard is alive, so the guard must hold
        // one: "freed;" may come only after the last "unlock;".
        mutex = nullptr;
        {
            CMutexUnlock unlock(raw);
            log += "inside;";
        }
        log += "relocked;";
    }
    EXPECT_EQ(log, "lock;unlock;inside;lock;relocked;unlock;freed;");
}
