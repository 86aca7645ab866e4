// FILETIME values: their count of 100-nanosecond units and POSIX times.
#pragma once

#include "winapi/kernel32.h"

#include <cstdint>
#include <ctime>

namespace winapi {

// Seconds from 1601-01-01 to 1970-01-01.
inline constexpr int64_t secondsFrom1601To1970 = 11644473600;

// Times before 1601 become 0; times beyond the FILETIME range its largest value.
FILETIME fileTimeFromPosix(int64_t seconds, uint32_t nanoseconds);
struct timespec timespecFromFileTime(const FILETIME& time);

bool isZeroFileTime(const FILETIME& time);
// A FILETIME as one count of 100-nanosecond units, and back.
uint64_t fileTimeUnits(const FILETIME& time);
FILETIME fileTimeFromUnits(uint64_t units);

}
