/*
 * Tests critical sections and thread-local slots with real threads. Ownership of a section is
 * probed from a second thread, because its owner can always enter again. Slot tests store small
 * made-up pointers and compare them across threads; where a thread must outlive a change made
 * elsewhere, a helper thread takes closures one at a time and runs each to its end before the
 * caller goes on. Indexes come from a supply shared by the process, so the tests free what they
 * allocate.
 */
#include "winapi/kernel32.h"

#include "support/ContendedCounter.h"

#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A thread that stays alive between calls, so that a test can read its slots
// before and after something changes on another thread.
class CallThread {
public:
    // The thread starts serving at once, so m_thread must stay the last member: the mutex, the
    // condition variable and the flag have to be constructed before it.
    CallThread() : m_thread([this] { serve(); }) {}
    // The null call makes serve() return; without it the join would wait forever.
    ~CallThread()
    {
        run(nullptr);
        m_thread.join();
    }
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    // Runs `call` on the thread and returns when it is done; null ends the thread.
    void run(std::function<void()> call)
    {
        // Expects one caller at a time, since m_call holds a single request. The call runs with
        // m_mutex held, so it must not call run() on the same object.
        std::unique_lock lock(m_mutex);
        m_call = std::move(call);
        m_pending = true;
        m_changed.notify_all();
        // One condition variable serves both directions; the predicates on m_pending tell a new
        // request from a finished one and absorb spurious wakeups.
        m_changed.wait(lock, [this] { return !m_pending; });
    }

private:
    void serve()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_pending; });
            // Declared after the lock, so it is destroyed before the mutex is released: whatever
            // the closure captured is gone by the time run() returns.
            std::function<void()> call = std::move(m_call);
            if (call)
                call();
            m_pending = false;
            m_changed.notify_all();
            if (!call)
                return;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_call;
    // Needed beside m_call because an empty function is itself a request, the one to stop.
    bool m_pending = false;
    std::thread m_thread;
};

// Reports whether the section was free at that moment. A successful entry is undone on the same
// thread, so the probe leaves no owner behind, and the join makes the result readable here.
bool tryEnterOnOtherThread(CRITICAL_SECTION& section)
{
    bool entered = false;
    std::thread([&] {
        entered = TryEnterCriticalSection(&section) != FALSE;
        if (entered)
            LeaveCriticalSection(&section);
    }).join();
    return entered;
}

// Makes a recognisable slot value that is compared but not dereferenced. Zero would give null,
// which is also what an unset slot reads as.
void* pointerFor(uintptr_t n)
{
    return reinterpret_cast<void*>(n);
}

}

TEST(CriticalSection, isRecursiveAndFreedByTheLastLeave)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EXPECT_TRUE(tryEnterOnOtherThread(section));

    // Two entries follow, so the count goes from 2 to 1 to 0, and another thread gets in only at
    // 0.
    EnterCriticalSection(&section);
    ASSERT_TRUE(TryEnterCriticalSection(&section)) << "the owner enters again";
    EXPECT_FALSE(tryEnterOnOtherThread(section));
    LeaveCriticalSection(&section);
    EXPECT_FALSE(tryEnterOnOtherThread(section)) << "one leave of two keeps the section owned";
    LeaveCriticalSection(&section);
    EXPECT_TRUE(tryEnterOnOtherThread(section));

    DeleteCriticalSection(&section);
}

TEST(CriticalSection, excludesOtherThreads)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    const long counted = testsupport::countUnderContention([&] { EnterCriticalSection(&section); },
                                                           [&] { LeaveCriticalSection(&section); });
    // The product is taken in long, the type of the count.
    EXPECT_EQ(counted, long{testsupport::contendingThreads} * testsupport::contendingRounds);
    DeleteCriticalSection(&section);
}

TEST(ThreadLocalSlots, aNewIndexReadsNullOnEveryThread)
{
    // Started before the index is allocated, so the test covers a thread that is older than the
    // index.
    CallThread other;
    const DWORD index = TlsAlloc();
    ASSERT_NE(index, TLS_OUT_OF_INDEXES);

    // A leftover error is planted so that the clearing can be seen.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(TlsGetValue(index), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a successful read clears the last error";
    other.run([&] {
        SetLastError(ERROR_ACCESS_DENIED);
        EXPECT_EQ(TlsGetValue(index), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    });
    EXPECT_TRUE(TlsFree(index));
}

TEST(ThreadLocalSlots, eachThreadKeepsItsOwnValue)
{
    const DWORD index = TlsAlloc();
    ASSERT_NE(index, TLS_OUT_OF_INDEXES);
    ASSERT_TRUE(TlsSetValue(index, pointerFor(1)));

    constexpr int threadCount = 3;
    // Starts as 99 so that a null found later must come from the thread's own read.
    std::vector<void*> seenFirst(threadCount, pointerFor(99));
    std::vector<void*> seenAfterSet(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The loop counter is captured by value because it moves on while the thread runs. Each
        // thread writes just its own vector elements, so no lock is needed before the joins.
        threads.emplace_back([&, t] {
            seenFirst[t] = TlsGetValue(index);
            TlsSetValue(index, pointerFor(10u + t));
            seenAfterSet[t] = TlsGetValue(index);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < threadCount; ++t) {
        EXPECT_EQ(seenFirst[t], nullptr) << "thread " << t;
        EXPECT_EQ(seenAfterSet[t], pointerFor(10u + t)) << "thread " << t;
    }
    EXPECT_EQ(TlsGetValue(index), pointerFor(1)) << "other threads' stores leave ours alone";
    EXPECT_TRUE(TlsFree(index));
}

// The old value of a freed index must not show through when the index is
// handed out again, on the freeing thread nor on any other.
TEST(ThreadLocalSlots, anIndexHandedOutAgainReadsNullOnEveryThread)
{
    CallThread other;
    const DWORD index = TlsAlloc();
    ASSERT_NE(index, TLS_OUT_OF_INDEXES);
    ASSERT_TRUE(TlsSetValue(index, pointerFor(1)));
    // The helper stays alive across the free and still has its old 2 to lose.
    other.run([&] { ASSERT_TRUE(TlsSetValue(index, pointerFor(2))); });

    ASSERT_TRUE(TlsFree(index));
    const DWORD again = TlsAlloc();
    ASSERT_EQ(again, index) << "the freed index is the free one to hand out";

    EXPECT_EQ(TlsGetValue(again), nullptr);
    other.run([&] { EXPECT_EQ(TlsGetValue(again), nullptr); });
    ASSERT_TRUE(TlsSetValue(again, pointerFor(3)));
    EXPECT_EQ(TlsGetValue(again), pointerFor(3));
    EXPECT_TRUE(TlsFree(again));
}

TEST(ThreadLocalSlots, handsOutAtLeastThePlatformsIndexesAndKeepsEveryValue)
{
    constexpr size_t platformIndexes = TLS_MINIMUM_AVAILABLE + 1024u;
    std::vector<DWORD> indexes;
    // The size limit ends the loop should TlsAlloc never report that it has run out.
    for (DWORD index = TlsAlloc(); index != TLS_OUT_OF_INDEXES && indexes.size() <= 100000; index = TlsAlloc())
        indexes.push_back(index);
    ASSERT_GE(indexes.size(), platformIndexes);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY) << "when every index is taken";

    // Every slot is filled before the first is read, so two indexes sharing storage would show up
    // as an overwritten value.
    for (size_t i = 0; i < indexes.size(); ++i)
        ASSERT_TRUE(TlsSetValue(indexes[i], pointerFor(i + 1)));
    for (size_t i = 0; i < indexes.size(); ++i)
        ASSERT_EQ(TlsGetValue(indexes[i]), pointerFor(i + 1)) << "index " << indexes[i];
    for (DWORD index : indexes)
        EXPECT_TRUE(TlsFree(index));
}

TEST(ThreadLocalSlots, refusesIndexesThatAreNotAllocated)
{
    const DWORD freed = TlsAlloc();
    ASSERT_NE(freed, TLS_OUT_OF_INDEXES);
    ASSERT_TRUE(TlsFree(freed));

    // Covers the failure value of TlsAlloc, a number far up the range and an index that was valid
    // until just now.
    for (DWORD index : {TLS_OUT_OF_INDEXES, DWORD{100000}, freed}) {
        SCOPED_TRACE(index);
        // Null is also a valid slot value, so the last error is what tells a refused read from an
        // empty slot.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(TlsGetValue(index), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(TlsSetValue(index, pointerFor(1)));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(TlsFree(index));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}
