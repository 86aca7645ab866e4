// FILETIME values and POSIX times, and the creation time the layer reports.
//
// Linux cannot set a file's birth time, so a creation time written by
// SetFileTime is kept in the extended attribute "user.creationtime" (the
// FILETIME as decimal text). Reading prefers that value, then the birth
// time where the file system keeps one, then the status-change time.
#pragma once

#include "winapi/kernel32.h"

#include <ctime>
#include <string>
#include <sys/stat.h>

namespace winapi {

inline constexpr const char* creationTimeAttribute = "user.creationtime";

// Seconds from 1601-01-01 to 1970-01-01.
inline constexpr int64_t secondsFrom1601To1970 = 11644473600;

// Times before 1601 become 0; times beyond the FILETIME range its largest value.
FILETIME fileTimeFromPosix(int64_t seconds, uint32_t nanoseconds);
FILETIME fileTimeFromStatx(const struct statx_timestamp& time);
struct timespec timespecFromFileTime(const FILETIME& time);

bool isZeroFileTime(const FILETIME& time);
// A FILETIME as one count of 100-nanosecond units, and back.
uint64_t fileTimeUnits(const FILETIME& time);
FILETIME fileTimeFromUnits(uint64_t units);

// The creation time of the file at `path` (links followed), whose status
// (asked with STATX_BTIME) is `status`.
FILETIME creationTimeOfPath(const std::string& path, const struct statx& status);
// The same for an open descriptor.
FILETIME creationTimeOfDescriptor(int descriptor, const struct statx& status);

}
