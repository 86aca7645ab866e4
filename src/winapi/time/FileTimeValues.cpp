/*
 * Converts between POSIX times and FILETIME values by way of a single 64-bit count of units since
 * 1601.
 */
#include "winapi/time/FileTimeValues.h"

#include <limits>

namespace winapi {

namespace {

constexpr uint64_t unitsPerSecond = 10000000;

}

FILETIME fileTimeFromPosix(int64_t seconds, uint32_t nanoseconds)
{
    if (seconds < -secondsFrom1601To1970)
        return FILETIME{0, 0};
    const auto since1601 = static_cast<uint64_t>(seconds + secondsFrom1601To1970);
    constexpr uint64_t largest = std::numeric_limits<uint64_t>::max();
    // The bound leaves a whole second of units free, so adding the nanosecond part below cannot
    // overflow.
    if (since1601 > (largest - unitsPerSecond) / unitsPerSecond)
        return fileTimeFromUnits(largest);
    return fileTimeFromUnits(since1601 * unitsPerSecond + nanoseconds / 100);
}

struct timespec timespecFromFileTime(const FILETIME& time)
{
    const uint64_t units = fileTimeUnits(time);
    struct timespec result {};
    // The shift to 1970 comes after the division, so times before 1970 get negative seconds but a
    // tv_nsec that is still positive or zero: 1 unit gives -11644473600 s and 100 ns.
    result.tv_sec = static_cast<time_t>(static_cast<int64_t>(units / unitsPerSecond) - secondsFrom1601To1970);
    result.tv_nsec = static_cast<long>((units % unitsPerSecond) * 100);
    return result;
}

bool isZeroFileTime(const FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

uint64_t fileTimeUnits(const FILETIME& time)
{
    return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

FILETIME fileTimeFromUnits(uint64_t units)
{
    return FILETIME{static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
}

}
