/*
 * Checks threads started with _beginthreadex: their ids, exit codes, handles and last error. Most
 * tests run runUntilTold, which waits on an event, so a test can look at the thread while it
 * surely still runs and then let it go. The shared SRun lives on the test's stack, so a test has
 * to wait for the thread, or for its last use of the SRun, before it returns.
 */
#include "support/EndsInTime.h"
#include "winapi/kernel32.h"

#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

using testsupport::endsInTime;

namespace {

struct SRun {
    HANDLE proceed = nullptr;
    HANDLE done = nullptr;
    // Atomic, since the test polls it while the thread writes it; 0 means not yet started.
    std::atomic<DWORD> idInside{0};
    unsigned result = 0;
};

// Notes its thread id, waits until told to proceed, says it is done (when
// asked to) and answers the result.
unsigned runUntilTold(void* argument)
{
    auto* run = static_cast<SRun*>(argument);
    run->idInside = GetCurrentThreadId();
    WaitForSingleObject(run->proceed, INFINITE);
    // Copied before the event is set: once the test sees it, the test may return and the SRun is
    // gone.
    const unsigned result = run->result;
    if (run->done)
        SetEvent(run->done);
    return result;
}

// _beginthreadex answers an integer, with 0 for failure, which becomes a null handle here.
HANDLE asHandle(uintptr_t thread)
{
    return reinterpret_cast<HANDLE>(thread);
}

}

TEST(BeginThread, runsTheProcedureAndKeepsItsExitCode)
{
    SRun run;
    run.proceed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    run.result = 0xC0FFEEu;
    unsigned id = 0;
    const HANDLE thread = asHandle(_beginthreadex(nullptr, 0, &runUntilTold, &run, 0, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    // The id is known when _beginthreadex returns, before the procedure need have run.
    EXPECT_TRUE(endsInTime([&] {
        while (run.idInside == 0)
            std::this_thread::yield();
    }));
    EXPECT_EQ(run.idInside, id);

    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

    SetEvent(run.proceed);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 0xC0FFEEu);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    CloseHandle(run.proceed);
}

TEST(BeginThread, handleMayBeClosedWhileTheThreadRuns)
{
    SRun run;
    run.proceed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // With the thread's handle closed, this event is the only way left to learn that the thread
    // has finished.
    run.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE thread = asHandle(_beginthreadex(nullptr, 0, &runUntilTold, &run, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    SetEvent(run.proceed);
    EXPECT_EQ(WaitForSingleObject(run.done, INFINITE), WAIT_OBJECT_0) << "the thread runs on";
    CloseHandle(run.done);
    CloseHandle(run.proceed);
}

TEST(BeginThread, suspendedStartIsRefused)
{
    SetLastError(0);
    errno = 0;
    SRun run;
    EXPECT_EQ(_beginthreadex(nullptr, 0, &runUntilTold, &run, CREATE_SUSPENDED, nullptr), 0u);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The procedure stores its id first, so 0 fits a procedure that was not run.
    EXPECT_EQ(run.idInside, 0u);
}

TEST(BeginThread, threadsHaveTheirOwnLastError)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at a value the thread should not see, so ERROR_SUCCESS at the end must have been
    // stored by it.
    std::atomic<DWORD> seen{0xFFFFFFFFu};
    const HANDLE thread = asHandle(_beginthreadex(
        nullptr, 0,
        [](void* argument) -> unsigned {
            static_cast<std::atomic<DWORD>*>(argument)->store(GetLastError());
            // Must stay in this thread; the caller still finds ERROR_ACCESS_DENIED after the join.
            SetLastError(ERROR_DISK_FULL);
            return 0;
        },
        &seen, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(seen, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
