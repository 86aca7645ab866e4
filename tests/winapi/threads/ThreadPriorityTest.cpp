/*
 * Checks how Win32 thread priorities map onto Linux nice values. Priorities are changed on
 * short-lived threads and read back both through the API and from the kernel, so a level that is
 * remembered but not applied fails. The main thread's own values serve as the control.
 */
#include "winapi/kernel32.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Linux keeps a nice value per thread, so PRIO_PROCESS with a thread id reads this thread alone.
int niceOfThisThread()
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

// Runs the body on a thread of its own, so the test thread keeps its nice
// value.
template <class Body>
void onFreshThread(Body body)
{
    std::thread thread(body);
    thread.join();
}

}

TEST(ThreadPriority, aLowerPriorityRaisesTheNiceValueOfTheCallingThreadOnly)
{
    const int mainNice = niceOfThisThread();
    onFreshThread([] {
        const int before = niceOfThisThread();
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
        ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
        // The step counts from the starting nice value and stops at 19, the highest: 0 gives 5,
        // while 16 gives 19.
        EXPECT_EQ(niceOfThisThread(), std::min(before + 5, 19));
        ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST));
        // Measured from the start again, not from the level before: 0 goes to 10, not 15.
        EXPECT_EQ(niceOfThisThread(), std::min(before + 10, 19));
        ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE));
        EXPECT_EQ(niceOfThisThread(), 19);
    });
    EXPECT_EQ(niceOfThisThread(), mainNice);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

TEST(ThreadPriority, refusesOtherHandlesAndLevels)
{
    onFreshThread([] {
        const int before = niceOfThisThread();
        SetLastError(0);
        EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 3));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        SetLastError(0);
        EXPECT_FALSE(SetThreadPriority(INVALID_HANDLE_VALUE, THREAD_PRIORITY_BELOW_NORMAL));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(0);
        EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        // The refused calls must leave both views of the priority as they were.
        EXPECT_EQ(niceOfThisThread(), before);
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    });
}
