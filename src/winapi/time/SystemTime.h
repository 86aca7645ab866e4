// SYSTEMTIME calendar fields and milliseconds since 1970-01-01 (UTC), for
// the years a SYSTEMTIME holds: 1601 through 30827.
#pragma once

#include "winapi/kernel32.h"

#include <cstdint>
#include <optional>

namespace winapi {

// The fields of a time, wDayOfWeek included; nothing outside those years.
std::optional<SYSTEMTIME> systemTimeFromUnixMilliseconds(int64_t milliseconds);

// The time of the fields, whose wDayOfWeek is ignored; nothing when a field
// is out of range.
std::optional<int64_t> unixMillisecondsOf(const SYSTEMTIME& fields);

}
