/*
 * Checks the event calls: creation, setting, resetting and waiting, and the refusal of names and
 * bad handles. A manual-reset event stays set and lets every waiter through until ResetEvent,
 * while an auto-reset event is cleared by the one wait it releases. Waits with a timeout of 0 read
 * the state without blocking, though on an auto-reset event such a look also uses up the signal.
 */
#include "support/EndsInTime.h"
#include "winapi/kernel32.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using testsupport::endsInTime;

namespace {

// Closes the handle when the test ends, also after a failed assertion.
class CHandle {
public:
    explicit CHandle(HANDLE handle) : m_handle(handle) {}
    ~CHandle()
    {
        if (m_handle)
            CloseHandle(m_handle);
    }
    // Two copies would both close the same handle.
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

}

TEST(Events, startInTheStateAskedFor)
{
    struct Case {
        BOOL manualReset;
        BOOL initialState;
    };
    // All four pairs of kind and first state; the look with timeout 0 must find exactly the state
    // asked for.
    for (const Case c : {Case{TRUE, FALSE}, Case{TRUE, TRUE}, Case{FALSE, FALSE}, Case{FALSE, TRUE}}) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manualReset << ", set " << c.initialState);
        CHandle event(CreateEventW(nullptr, c.manualReset, c.initialState, nullptr));
        ASSERT_NE(event.get(), nullptr);
        EXPECT_EQ(WaitForSingleObject(event.get(), 0), c.initialState ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    }
}

TEST(Events, manualResetStaysSetUntilReset)
{
    CHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(SetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    // A timed wait is tried next to the plain look, since both must see the same state and neither
    // may clear it.
    EXPECT_EQ(WaitForSingleObject(event.get(), 10), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event.get(), 10), WAIT_TIMEOUT);
}

TEST(Events, autoResetReleasesOneWaitPerSet)
{
    CHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_TRUE(SetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT) << "the released wait resets the event";

    std::atomic<int> released{0};
    auto waiter = [&] {
        if (WaitForSingleObject(event.get(), INFINITE) == WAIT_OBJECT_0)
            ++released;
    };
    std::thread first(waiter);
    std::thread second(waiter);
    // It does not matter whether a thread already waits: the event stays set until one of them
    // takes it.
    ASSERT_TRUE(SetEvent(event.get()));
    EXPECT_TRUE(endsInTime([&] {
        while (released == 0)
            std::this_thread::yield();
    }));
    // Time for the second waiter to slip through if the event were still set. The count is 1
    // before the pause and must be 1 after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(released, 1) << "one set releases one waiter";
    // Lets the remaining waiter go; without it one of the joins would never return.
    ASSERT_TRUE(SetEvent(event.get()));
    first.join();
    second.join();
    EXPECT_EQ(released, 2);
    // Two sets were used up by two waits, so nothing is left over.
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Events, manualResetReleasesEveryWaiter)
{
    CHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<int> released{0};
    std::thread waiters[3];
    for (std::thread& waiter : waiters) {
        waiter = std::thread([&] {
            if (WaitForSingleObject(event.get(), INFINITE) == WAIT_OBJECT_0)
                ++released;
        });
    }
    // One set is enough even for a thread that begins to wait only later, as nothing resets the
    // event.
    ASSERT_TRUE(SetEvent(event.get()));
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released, 3);
}

TEST(Events, namedEventsAreRefused)
{
    SetLastError(0);
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"shared"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Events, badHandlesAreRefused)
{
    const HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(closed));
    // A value no call handed out; it must be looked up and refused, not followed.
    const HANDLE madeUp = reinterpret_cast<HANDLE>(uintptr_t{0x7FF0});
    // Each call is given a closed handle, an invented one, null and INVALID_HANDLE_VALUE, with the
    // last error cleared before each call.
    for (const HANDLE handle : {closed, madeUp, HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
        SCOPED_TRACE(handle);
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(0);
        EXPECT_FALSE(SetEvent(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(0);
        EXPECT_FALSE(ResetEvent(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    EXPECT_FALSE(CloseHandle(closed)) << "a handle closes once";
}
