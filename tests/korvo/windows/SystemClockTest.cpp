/*
 * Checks the system service's clock: converting between Win32 file times and framework time, and a
 * millisecond clock that must keep rising when the 32-bit tick counter wraps. Framework time
 * counts microseconds from 1900, file times count 100 ns units from 1601. The wrap tests shift the
 * tick counter by a global offset so that the wrap falls within milliseconds, then compare
 * readings taken on both sides of it.
 */
#include "korvo/windows/System.h"

#include "support/ScopedMutexFactory.h"
#include "winapi/linux.h"
#include "winapi/winmm.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using korvo::adopt;
using korvo::P;
using korvo::win32::CSystem;

namespace {

// From 1601 to 1900 there are 109207 days, and 109207 * 86400 s * 10000000 units gives this
// number.
constexpr int64_t fileTimeOf1900 = 94354848000000000;

// The value is made unsigned first, so that a negative one splits into its two 32-bit halves by
// plain bit operations.
FILETIME fileTimeOf(int64_t units)
{
    const auto bits = static_cast<uint64_t>(units);
    return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

int64_t unitsOf(const FILETIME& fileTime)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return static_cast<int64_t>((uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime);
}

// Puts the tick counter `ahead` ms before its wrap for the guard's lifetime.
class ScopedTickWrap {
public:
    // The offset is cleared first so that timeGetTime gives the real count. With a count of 5000
    // and 100 ahead, the offset becomes 2^32 - 5100 and the counter reads 2^32 - 100. Unsigned
    // arithmetic makes the wrap well defined.
    explicit ScopedTickWrap(DWORD ahead)
    {
        winapi::setTimeGetTimeOffset(0);
        m_offset = static_cast<DWORD>(0u - timeGetTime() - ahead);
        winapi::setTimeGetTimeOffset(m_offset);
    }
    ~ScopedTickWrap() { winapi::setTimeGetTimeOffset(0); }
    // Moves the counter on by `ms` at once.
    void jump(DWORD ms)
    {
        m_offset += ms;
        winapi::setTimeGetTimeOffset(m_offset);
    }
    // The offset is global, and a copy's destructor would clear it while the first guard is still
    // in use.
    ScopedTickWrap(const ScopedTickWrap&) = delete;
    ScopedTickWrap& operator=(const ScopedTickWrap&) = delete;

private:
    DWORD m_offset = 0;
};

class SystemClock : public testing::Test {
protected:
    // Declared before the system, so the mutex factory is in place when CSystem is built and is
    // removed after it.
    testsupport::ScopedMutexFactory mutexFactory;
    P<CSystem> system = adopt(new CSystem);
};

struct SFileTimeCase {
    int64_t fileTime;
    int64_t time;
};

class SystemClockFileTimes : public SystemClock, public testing::WithParamInterface<SFileTimeCase> {};

}

TEST_P(SystemClockFileTimes, convertToFrameworkTime)
{
    EXPECT_EQ(system->fileTimeToTime(fileTimeOf(GetParam().fileTime)), GetParam().time);
}

// Ten units make one microsecond and the division cuts toward zero: 9 units on either side of 1900
// give 0, and 10 units give 1 or -1. Rounding down would turn -9 into -1.
INSTANTIATE_TEST_SUITE_P(EpochAndRounding, SystemClockFileTimes,
                         testing::Values(SFileTimeCase{fileTimeOf1900, 0}, SFileTimeCase{fileTimeOf1900 + 9, 0},
                                         SFileTimeCase{fileTimeOf1900 - 9, 0}, SFileTimeCase{fileTimeOf1900 + 10, 1},
                                         SFileTimeCase{fileTimeOf1900 - 10, -1},
                                         SFileTimeCase{0, -fileTimeOf1900 / 10},
                                         // 2000-01-01 00:00 UTC: 36524 days after 1900.
                                         SFileTimeCase{125911584000000000, int64_t{36524} * 86400 * 1000000}));

TEST_F(SystemClock, timeToFileTimeIsTheInverse)
{
    // Covers the epoch, one step to either side of it, and the start of 2020, 43829 days after
    // 1900.
    for (int64_t time : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{3786825600000000}}) {
        FILETIME fileTime{};
        system->timeToFileTime(time, fileTime);
        EXPECT_EQ(unitsOf(fileTime), fileTimeOf1900 + time * 10) << time;
        EXPECT_EQ(system->fileTimeToTime(fileTime), time);
    }
}

TEST_F(SystemClock, startsAtTheWallClock)
{
    const int64_t millis = system->getTimeMillis();
    // getTime counts microseconds, so it is divided by 1000. Ten seconds of slack allow for the
    // two clocks being read separately.
    const int64_t wall = system->getTime() / 1000;
    EXPECT_LT(std::abs(wall - millis), 10000);
    EXPECT_GT(millis, int64_t{3786825600000}) << "after 2020";
}

TEST(SystemClockWrap, keepsCountingAcrossTheTickWrap)
{
    testsupport::ScopedMutexFactory mutexFactory;
    // The guard comes before the system, so the clock already starts 100 ms short of the wrap and
    // the 300 ms sleep carries it across.
    ScopedTickWrap wrap(100);
    P<CSystem> system = adopt(new CSystem);
    const int64_t before = system->getTimeMillis();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int64_t after = system->getTimeMillis();
    EXPECT_GE(after - before, 300);
    // A wrap counted once too often would add 2^32 ms, about 49.7 days, so a minute is a generous
    // limit.
    EXPECT_LT(after - before, 60000) << "the wrap was counted more than once";
}

// A counter that wraps between two readings moves the clock on by the ticks
// that passed, not by 2^32 less them.
TEST(SystemClockWrap, advancesByTheTicksAcrossTheWrap)
{
    testsupport::ScopedMutexFactory mutexFactory;
    P<CSystem> system = adopt(new CSystem);
    ScopedTickWrap wrap(1000);
    // Read with the guard in place, so the clock's last known tick lies about 1000 before the
    // wrap. The jump of 2000 then lands about 1000 past it, and the raw counter falls although
    // time went on.
    const int64_t before = system->getTimeMillis();
    wrap.jump(2000);
    const int64_t after = system->getTimeMillis();
    EXPECT_GE(after - before, 2000);
    EXPECT_LT(after - before, 62000) << "the wrap was missed or counted twice";
}

// The wrap is counted once however many threads read the clock across it.
TEST(SystemClockWrap, countsTheWrapOnceWithThreadsRacing)
{
    testsupport::ScopedMutexFactory mutexFactory;
    ScopedTickWrap wrap(50);
    P<CSystem> system = adopt(new CSystem);
    const int64_t start = system->getTimeMillis();
    std::vector<std::thread> readers;
    // Sized before the threads start, and each thread writes only its own slot, so no lock is
    // needed. A slot starts at 0 and takes only smaller values, so it ends as the largest step
    // backwards, or 0 if there was none.
    std::vector<int64_t> worst(8, 0);
    for (size_t i = 0; i < worst.size(); ++i) {
        readers.emplace_back([&, i] {
            int64_t previous = system->getTimeMillis();
            // Reading for 150 ms takes the threads across a wrap that was set 50 ms ahead.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
            while (std::chrono::steady_clock::now() < end) {
                const int64_t now = system->getTimeMillis();
                if (now - previous < worst[i])
                    worst[i] = now - previous;
                previous = now;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    for (int64_t step : worst)
        EXPECT_GE(step, 0) << "the clock ran backwards";
    EXPECT_LT(system->getTimeMillis() - start, 60000) << "the wrap was counted more than once";
}
