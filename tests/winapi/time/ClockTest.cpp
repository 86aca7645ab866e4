/*
 * Tests two clocks: the 32-bit millisecond counter and the current time as a FILETIME. The counter
 * is shifted by an offset to just before its wrap, so the test need not wait for it. The FILETIME
 * is bracketed between two readings of the system clock.
 */
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/ole32.h"
#include "winapi/winmm.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

namespace {

class TimeGetTime : public testing::Test {
protected:
    // Runs after a failed assertion too, so the shifted clock does not leak into later tests.
    void TearDown() override { winapi::setTimeGetTimeOffset(0); }
};

TEST_F(TimeGetTime, wrapsAfterTheLargestValue)
{
    winapi::setTimeGetTimeOffset(0);
    const DWORD raw = timeGetTime();
    // The wrap comes 200 ms after `raw`.
    winapi::setTimeGetTimeOffset(0xFFFFFFFFu - 200u - raw);
    const DWORD before = timeGetTime();
    // Makes sure that the wrap is still ahead; a long pause since the offset was set would spoil
    // the comparison below.
    ASSERT_GE(before, 0xFFFFFFFFu - 200u);
    Sleep(250);
    const DWORD after = timeGetTime();
    EXPECT_LT(after, before) << "wrapped to small values";
    // Unsigned subtraction wraps as well: from 0xFFFFFF37 to 49 is 201 + 49 = 250.
    EXPECT_GE(static_cast<DWORD>(after - before), 250u) << "differences stay right across the wrap";
}

TEST(CoFileTimeNow, countsHundredNanosecondsFrom1601)
{
    EXPECT_EQ(CoFileTimeNow(nullptr), E_INVALIDARG);

    // 1970-01-01 as a FILETIME. The clock read around the call is the real
    // time's fine clock: time() reads a coarse one that may lag behind it.
    constexpr uint64_t unixEpoch = 116444736000000000ull;
    const auto microsecondsSince1970 = [] {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count());
    };
    const uint64_t before = microsecondsSince1970() * 10u;
    FILETIME now{};
    ASSERT_EQ(CoFileTimeNow(&now), S_OK);
    // Microseconds are cut off, so one more is added for the upper bound: a time of 57 ticks lies
    // between 50 and 60.
    const uint64_t after = (microsecondsSince1970() + 1u) * 10u;
    // The high half is widened first, as shifting a 32-bit value by 32 is undefined.
    const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    EXPECT_GE(ticks - unixEpoch, before);
    EXPECT_LE(ticks - unixEpoch, after);
}

}
