// The times of files, and the creation time the layer reports.
//
// Linux cannot set a file's birth time, so a creation time written by
// SetFileTime is kept in the extended attribute "user.creationtime" (the
// FILETIME as decimal text). Reading prefers that value, then the birth
// time where the file system keeps one, then the status-change time.
#pragma once

#include "winapi/kernel32.h"
#include "winapi/time/FileTimeValues.h"

#include <string>
#include <sys/stat.h>

namespace winapi {

inline constexpr const char* creationTimeAttribute = "user.creationtime";

// A statx time as a FILETIME, as fileTimeFromPosix.
FILETIME fileTimeFromStatx(const struct statx_timestamp& time);

// The creation time of the file at `path` (links followed), whose status
// (asked with STATX_BTIME) is `status`.
FILETIME creationTimeOfPath(const std::string& path, const struct statx& status);
// The same for an open descriptor.
FILETIME creationTimeOfDescriptor(int descriptor, const struct statx& status);

}
