// kernel32: file times, their calendar fields and the time zone.
#pragma once

#include "winapi/base.h"

// 100-nanosecond intervals since 1601-01-01 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

// Calendar fields of a FILETIME, years 1601 through 30827; wDayOfWeek is 0
// for Sunday.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Fails with ERROR_INVALID_PARAMETER from 0x8000000000000000 on.
BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// wDayOfWeek is ignored; any other field out of range fails with
// ERROR_INVALID_PARAMETER.
BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

// Biases in minutes, UTC = local time + bias. A transition date with wYear 0
// is a rule: month, day of week, occurrence 1 to 5 in wDay (5 is the last)
// and the local wall-clock time at which it happens.
struct TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

// The zone of tzdata (TZ, else /etc/localtime) as a record: the standard
// offset, and the daylight-saving rule taken from this year's transitions
// (no rule, DaylightDate.wMonth 0, in a year without daylight saving). The
// names are tzdata's abbreviations. Answers TIME_ZONE_ID_UNKNOWN without a
// rule, else whether daylight time is in force now.
DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION timeZoneInformation);
// Only the current zone is supported: a null record, or one whose biases and
// dates equal those of GetTimeZoneInformation (any other record fails with
// ERROR_NOT_SUPPORTED). The conversion then follows tzdata's full history,
// not only this year's rule. Milliseconds are kept.
BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* universalTime,
                                            LPSYSTEMTIME localTime);
// As above. A local time in the hour that is skipped when daylight saving
// starts is read with the offset after the change; one in the hour that is
// repeated when it ends is the first of the two (daylight time).
BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* localTime,
                                            LPSYSTEMTIME universalTime);
