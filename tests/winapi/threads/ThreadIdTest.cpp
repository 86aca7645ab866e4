/*
 * Checks that a thread id is non-zero, stays the same within a thread and differs among three
 * threads that are alive together.
 */
#include "winapi/kernel32.h"

#include <gtest/gtest.h>
#include <latch>
#include <thread>

TEST(ThreadId, stableWithinAThreadAndDistinctBetweenRunningThreads)
{
    const DWORD mainId = GetCurrentThreadId();
    EXPECT_NE(mainId, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mainId);

    // Both threads run at once, so neither id can have been handed on.
    DWORD firstId = 0;
    DWORD secondId = 0;
    // Each thread stores its id before arriving, then stays alive until the other has stored its
    // own.
    std::latch bothRunning(2);
    std::thread first([&] {
        firstId = GetCurrentThreadId();
        bothRunning.arrive_and_wait();
    });
    std::thread second([&] {
        secondId = GetCurrentThreadId();
        bothRunning.arrive_and_wait();
    });
    first.join();
    second.join();
    EXPECT_NE(firstId, secondId);
    EXPECT_NE(firstId, mainId);
    EXPECT_NE(secondId, mainId);
}
