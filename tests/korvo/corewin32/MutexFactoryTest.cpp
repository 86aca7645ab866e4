/*
 * Checks that the factory's mutexes can be locked again by the thread that owns them and do not
 * block each other. A helper locks a mutex on a second thread and reports through an atomic flag
 * whether it got in. Its destructor joins that thread, so the test has to free the mutex first.
 */
#include "korvo/corewin32/MutexFactory.h"

#include "korvo/Mutex.h"
#include "korvo/P.h"
#include "support/EndsInTime.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using korvo::adopt;
using korvo::IMutex;
using korvo::IMutexFactory;
using korvo::P;
using korvo::win32::CMutexFactory;

namespace {

// Takes `mutex` on a thread of its own and notes when it got in.
class CLockingThread {
public:
    explicit CLockingThread(const P<IMutex>& mutex)
        : m_thread([this, mutex] {
            korvo::CMutexLock lock(mutex);
            m_gotIn = true;
        })
    {
    }
    ~CLockingThread() { m_thread.join(); }
    CLockingThread(const CLockingThread&) = delete;
    CLockingThread& operator=(const CLockingThread&) = delete;

    bool gotInMeanwhile()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return m_gotIn;
    }

private:
    // Declared before the thread, which may write to it as soon as it starts.
    std::atomic<bool> m_gotIn{false};
    std::thread m_thread;
};

}

TEST(MutexFactory, makesDistinctRecursiveMutexes)
{
    P<IMutexFactory> factory = adopt<IMutexFactory>(new CMutexFactory);
    P<IMutex> first = factory->createMutex();
    P<IMutex> second = factory->createMutex();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());

    first->lock();
    first->lock();
    EXPECT_TRUE(testsupport::endsInTime([&] { korvo::CMutexLock lock(second); })) << "the mutexes are independent";
    first->unlock();
    CLockingThread other(first);
    EXPECT_FALSE(other.gotInMeanwhile()) << "still owned once";
    // The second unlock lets the other thread in; without it the helper's destructor would wait
    // forever.
    first->unlock();
}
