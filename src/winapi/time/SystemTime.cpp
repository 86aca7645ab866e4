// Calendar fields of file times: FileTimeToSystemTime and
// SystemTimeToFileTime.
#include "winapi/time/SystemTime.h"

#include "winapi/time/Calendar.h"
#include "winapi/time/FileTimeValues.h"

namespace {

using winapi::calendar::millisecondsPerDay;

constexpr int64_t ticksPerMillisecond = 10000;
constexpr int64_t millisecondsFrom1601To1970 = winapi::secondsFrom1601To1970 * 1000;
constexpr int64_t firstYear = 1601;
constexpr int64_t lastYear = 30827;

// Checks at compile time that the calendar arithmetic and the seconds constant agree in both
// directions: 1601-01-01 is day -134774.
static_assert(winapi::calendar::daysFromCivil(1601, 1, 1) * millisecondsPerDay == -millisecondsFrom1601To1970);
static_assert(winapi::calendar::civilFromDays(-millisecondsFrom1601To1970 / millisecondsPerDay).year == 1601);

// Returns FALSE so that a caller can set the error and leave in one statement.
BOOL failTimeCall(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

}

namespace winapi {

// Splits the time into a day count, which gives the date and weekday, and the milliseconds within
// that day, which give the clock fields.
std::optional<SYSTEMTIME> systemTimeFromUnixMilliseconds(int64_t milliseconds)
{
    // Rounding down keeps rest in 0..86399999 for times before 1970: -1 gives day -1 and rest
    // 86399999, which is 1969-12-31 23:59:59.999. Truncation would give day 0 and a negative rest.
    const int64_t days = calendar::floorDivide(milliseconds, millisecondsPerDay);
    const int64_t rest = milliseconds - days * millisecondsPerDay;
    const calendar::CivilDate date = calendar::civilFromDays(days);
    // Checked before the casts below, since a year outside the range might not fit a WORD.
    if (date.year < firstYear || date.year > lastYear)
        return std::nullopt;
    SYSTEMTIME fields{};
    fields.wYear = static_cast<WORD>(date.year);
    fields.wMonth = static_cast<WORD>(date.month);
    fields.wDay = static_cast<WORD>(date.day);
    fields.wDayOfWeek = static_cast<WORD>(calendar::dayOfWeek(days));
    fields.wHour = static_cast<WORD>(rest / 3600000);
    fields.wMinute = static_cast<WORD>(rest / 60000 % 60);
    fields.wSecond = static_cast<WORD>(rest / 1000 % 60);
    fields.wMilliseconds = static_cast<WORD>(rest % 1000);
    return fields;
}

// The inverse of systemTimeFromUnixMilliseconds. wDayOfWeek is neither read nor checked;
// 1970-01-02 00:00:01.500 gives 86401500.
std::optional<int64_t> unixMillisecondsOf(const SYSTEMTIME& fields)
{
    // The month is tested before the day because daysInMonth uses it as a table index.
    if (fields.wYear < firstYear || fields.wYear > lastYear || fields.wMonth < 1 || fields.wMonth > 12
        || fields.wDay < 1 || fields.wDay > calendar::daysInMonth(fields.wYear, fields.wMonth) || fields.wHour > 23
        || fields.wMinute > 59 || fields.wSecond > 59 || fields.wMilliseconds > 999)
        return std::nullopt;
    const int64_t days = calendar::daysFromCivil(fields.wYear, fields.wMonth, fields.wDay);
    return days * millisecondsPerDay + int64_t{fields.wHour} * 3600000 + int64_t{fields.wMinute} * 60000
        + int64_t{fields.wSecond} * 1000 + fields.wMilliseconds;
}

}

// Writes systemTime only on success; each failure leaves it as it was.
BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (!fileTime || !systemTime)
        return failTimeCall(ERROR_INVALID_PARAMETER);
    const uint64_t ticks = winapi::fileTimeUnits(*fileTime);
    // A larger count would turn negative in the signed cast below.
    if (ticks > static_cast<uint64_t>(INT64_MAX))
        return failTimeCall(ERROR_INVALID_PARAMETER);
    // Drops what is finer than a millisecond: 19999 ticks give 1.
    const int64_t milliseconds = static_cast<int64_t>(ticks) / ticksPerMillisecond;
    const std::optional<SYSTEMTIME> fields =
        winapi::systemTimeFromUnixMilliseconds(milliseconds - millisecondsFrom1601To1970);
    // The last months of 30828 fit a FILETIME, but SystemTimeToFileTime
    // refuses that year, so it is refused here too.
    if (!fields)
        return failTimeCall(ERROR_INVALID_PARAMETER);
    *systemTime = *fields;
    return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    if (!systemTime || !fileTime)
        return failTimeCall(ERROR_INVALID_PARAMETER);
    // The shift to 1601 makes 1601-01-01 count as 0, so no accepted date gives a negative value,
    // and the limit on the year keeps the product within int64_t.
    const std::optional<int64_t> milliseconds = winapi::unixMillisecondsOf(*systemTime);
    if (!milliseconds)
        return failTimeCall(ERROR_INVALID_PARAMETER);
    *fileTime = winapi::fileTimeFromUnits(
        static_cast<uint64_t>((*milliseconds + millisecondsFrom1601To1970) * ticksPerMillisecond));
    return TRUE;
}
