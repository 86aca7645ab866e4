// File times, local time, time zones and calendar break-downs of the system
// service.
//
// Conversions go through SYSTEMTIME, so they keep whole milliseconds. The
// zone functions of the platform do the work when they are there; the rule
// arithmetic of the zone record is the fallback.
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "winapi/kernel32.h"

namespace korvo::win32 {

namespace {

// 100-ns units from 1601-01-01 to 1900-01-01 (109207 days).
constexpr int64_t fileTimeOf1900 = 94354848000000000;
// Times in this service count microseconds from 1900-01-01, while file times count units of 100
// ns. That is the factor of 10 in the conversions below.
constexpr int64_t microsecondsPerMinute = 60000000;
// The years a SYSTEMTIME holds: 1601-01-01 up to the end of 30827.
constexpr int64_t earliestTime = -fileTimeOf1900 / 10;
// The large number is the first microsecond of the year 30828, so one less is the last that is
// allowed.
constexpr int64_t latestTime = int64_t{912879504000000000} - 1;

[[noreturn]] void throwOutOfRange(const char* methodName)
{
    throw CInvalidArgError(String::fromLatin1Literal("time outside the years 1601 to 30827"),
                           String::fromLatin1(methodName));
}

// Scales to 100-ns units, moves the origin to 1601 and splits the sum into two 32-bit halves. Time
// 0 gives exactly fileTimeOf1900. There is no range check here; systemTimeOf makes one before it
// calls.
FILETIME fileTimeOf(int64_t time)
{
    const auto units = static_cast<uint64_t>(time * 10 + fileTimeOf1900);
    return FILETIME{static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
}

// The inverse of fileTimeOf. Units below a microsecond are dropped, so 25 units after the start of
// 1900 give 2.
int64_t timeOfFileTime(const FILETIME& fileTime)
{
    const uint64_t units = (uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
    return (static_cast<int64_t>(units) - fileTimeOf1900) / 10;
}

// The time less its microseconds below the millisecond, rounded down.
int64_t wholeMilliseconds(int64_t time)
{
    // The remainder takes the sign of the time, so a negative one needs a further step down: 1500
    // becomes 1000, -1500 becomes -2000, and -2000 stays as it is.
    const int64_t below = time % 1000;
    return below < 0 ? time - below - 1000 : time - below;
}

bool systemTimeOf(int64_t time, SYSTEMTIME& fields)
{
    // The check comes before the conversion, so the multiplication by 10 cannot overflow and the
    // file time is never negative.
    if (time < earliestTime || time > latestTime)
        return false;
    const FILETIME fileTime = fileTimeOf(time);
    return FileTimeToSystemTime(&fileTime, &fields) != FALSE;
}

SYSTEMTIME mustSystemTimeOf(int64_t time, const char* methodName)
{
    SYSTEMTIME fields{};
    if (!systemTimeOf(time, fields))
        throwOutOfRange(methodName);
    return fields;
}

// On failure the result is false and the caller's time is left untouched.
bool timeOf(const SYSTEMTIME& fields, int64_t& time)
{
    FILETIME fileTime{};
    if (!SystemTimeToFileTime(&fields, &fileTime))
        return false;
    time = timeOfFileTime(fileTime);
    return true;
}

bool isLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t daysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 gets 31 days instead of an index outside the table.
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The day of the month on which the rule's transition falls in the time's
// month. A rule with a year is a fixed date; occurrence 0 counts as the first.
int32_t transitionDay(const SYSTEMTIME& time, const SYSTEMTIME& rule)
{
    if (rule.wYear != 0)
        return rule.wDay;
    const int32_t length = daysInMonth(time.wYear, time.wMonth);
    // Counts back from the given day to the weekday of the 1st, with Sunday as 0. Wednesday the
    // 18th gives 3 - 17 = -14 and so 0, a Sunday. Adding 7 before the second remainder keeps the
    // result from being negative.
    const int32_t firstWeekday = ((time.wDayOfWeek - (time.wDay - 1)) % 7 + 7) % 7;
    // The first date with the rule's weekday. If the month starts on a Friday (5) and the rule
    // says Sunday (0), this is 1 + 2, the 3rd.
    int32_t day = 1 + ((rule.wDayOfWeek - firstWeekday) % 7 + 7) % 7;
    const int32_t occurrence = rule.wDay < 1 ? 1 : rule.wDay > 5 ? 5 : rule.wDay;
    day += 7 * (occurrence - 1);
    // Occurrence 5 means the last one in the month. From the 3rd it leads to the 31st, and in a
    // month of 30 days the loop steps back to the 24th.
    while (day > length)
        day -= 7;
    return day;
}

// Meant for values already known to differ; equal ones would give 1.
int32_t compareValues(int32_t a, int32_t b)
{
    return a < b ? -1 : 1;
}

// Whether daylight time is in force by the two comparisons: within the
// daylight period of the year (north), or outside the standard one (south).
bool isDaylight(const TIME_ZONE_INFORMATION& zone, int32_t daylightStart, int32_t standardStart)
{
    // North, with daylight time from March to October, July lies after the first change and before
    // the second. South, with October to April, January lies before both changes, and the standard
    // one still ahead is what makes it daylight time.
    if (zone.DaylightDate.wMonth < zone.StandardDate.wMonth)
        return daylightStart >= 0 && standardStart < 0;
    return daylightStart >= 0 || standardStart < 0;
}

}

int64_t CSystem::fileTimeToTime(const FILETIME& fileTime)
{
    return timeOfFileTime(fileTime);
}

void CSystem::timeToFileTime(int64_t time, FILETIME& fileTime)
{
    fileTime = fileTimeOf(time);
}

// Answers -1, 0 or 1 for a time before, at or after the rule's transition in the time's own year.
// The first field that differs decides. Callers treat 0 as already past the change.
int32_t CSystem::compareWithZoneRule(const SYSTEMTIME& time, const SYSTEMTIME& rule)
{
    if (time.wMonth != rule.wMonth)
        return compareValues(time.wMonth, rule.wMonth);
    const int32_t day = transitionDay(time, rule);
    if (time.wDay != day)
        return compareValues(time.wDay, day);
    if (time.wHour != rule.wHour)
        return compareValues(time.wHour, rule.wHour);
    if (time.wMinute != rule.wMinute)
        return compareValues(time.wMinute, rule.wMinute);
    // The rule is taken to the minute, so with a change at 02:00 the time 02:00:00.000 gives 0 and
    // 02:00:30 gives 1.
    return time.wSecond != 0 || time.wMilliseconds != 0 ? 1 : 0;
}

// Works out both candidate local times, standard and daylight, and then picks the one in force. A
// zone bias is the number of minutes to add to local time to get UTC, so it is subtracted here.
int64_t CSystem::utcToLocalByZoneRule(const TIME_ZONE_INFORMATION& zone, int64_t time)
{
    const int64_t utc = wholeMilliseconds(time);
    mustSystemTimeOf(utc, "korvo::win32::CSystem::utcToLocal");
    // Month 0 means the zone has no daylight time, and the base bias alone applies.
    if (zone.DaylightDate.wMonth == 0)
        return utc - int64_t{zone.Bias} * microsecondsPerMinute;
    const int64_t standard = utc - (int64_t{zone.Bias} + zone.StandardBias) * microsecondsPerMinute;
    const int64_t daylight = utc - (int64_t{zone.Bias} + zone.DaylightBias) * microsecondsPerMinute;
    const SYSTEMTIME standardFields = mustSystemTimeOf(standard, "korvo::win32::CSystem::utcToLocal");
    const SYSTEMTIME daylightFields = mustSystemTimeOf(daylight, "korvo::win32::CSystem::utcToLocal");
    // A daylight rule is written in standard time and a standard rule in daylight time, so each is
    // compared with the matching candidate. With a bias of -60, a daylight bias of -60 and a
    // change at 02:00, 01:00 UTC is 02:00 standard; that counts as changed, and the result is
    // 03:00.
    int32_t daylightStart = compareWithZoneRule(standardFields, zone.DaylightDate);
    int32_t standardStart = compareWithZoneRule(daylightFields, zone.StandardDate);
    // Around New Year the candidates can fall in different years. The one already in January would
    // seem to lie before its transition, so its comparison is set to past, and both then speak of
    // the end of the old year.
    if (standardFields.wYear < daylightFields.wYear)
        standardStart = 1;
    else if (standardFields.wYear != daylightFields.wYear)
        daylightStart = 1;
    return isDaylight(zone, daylightStart, standardStart) ? daylight : standard;
}

// Only one local time is known here, so it is compared with both rules. An hour that occurs twice
// when daylight time ends is read as daylight time. An hour skipped in spring is too: with the
// biases -60 and -60, 02:30 becomes 00:30 UTC.
int64_t CSystem::localToUtcByZoneRule(const TIME_ZONE_INFORMATION& zone, int64_t time)
{
    const int64_t local = wholeMilliseconds(time);
    const SYSTEMTIME fields = mustSystemTimeOf(local, "korvo::win32::CSystem::localToUtc");
    if (zone.DaylightDate.wMonth == 0)
        return local + int64_t{zone.Bias} * microsecondsPerMinute;
    const int32_t daylightStart = compareWithZoneRule(fields, zone.DaylightDate);
    const int32_t standardStart = compareWithZoneRule(fields, zone.StandardDate);
    const LONG bias =
        zone.Bias + (isDaylight(zone, daylightStart, standardStart) ? zone.DaylightBias : zone.StandardBias);
    return local + int64_t{bias} * microsecondsPerMinute;
}

// Tries the platform's conversion first and falls back to the zone rules when it is absent or
// fails. Either way the result is in whole milliseconds. A time outside the SYSTEMTIME years
// throws.
int64_t CSystem::utcToLocal(int64_t time)
{
    const SYSTEMTIME utc = mustSystemTimeOf(time, "korvo::win32::CSystem::utcToLocal");
    if (platformFunctions.systemTimeToTzSpecificLocalTime) {
        SYSTEMTIME local{};
        int64_t result = 0;
        // The null zone asks for the zone currently set on the system.
        if (platformFunctions.systemTimeToTzSpecificLocalTime(nullptr, &utc, &local) && timeOf(local, result))
            return result;
    }
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    return utcToLocalByZoneRule(zone, time);
}

int64_t CSystem::localToUtc(int64_t time)
{
    const SYSTEMTIME local = mustSystemTimeOf(time, "korvo::win32::CSystem::localToUtc");
    // The zone is read before the branch because both the platform's conversion and the fallback
    // use it.
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    if (platformFunctions.tzSpecificLocalTimeToSystemTime) {
        SYSTEMTIME utc{};
        int64_t result = 0;
        if (platformFunctions.tzSpecificLocalTimeToSystemTime(&zone, &local, &utc) && timeOf(utc, result))
            return result;
    }
    return localToUtcByZoneRule(zone, time);
}

int64_t CSystem::getTimeZoneBias()
{
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    // The sign is turned, so zones east of Greenwich are positive: a bias of -60 minutes gives
    // 3600000000 microseconds. Daylight time is not part of it; getLocalTimeOffset includes it.
    return -int64_t{zone.Bias} * microsecondsPerMinute;
}

int64_t CSystem::getLocalTimeOffset(int64_t time)
{
    // Measured from the whole millisecond, as utcToLocal drops the rest:
    // the offset itself, not the offset less the dropped microseconds.
    return utcToLocal(time) - wholeMilliseconds(time);
}

namespace {

// Fills the calendar fields from a time that is already shifted to the wanted zone. The bias and
// offset are stored as given and do not move the fields.
void breakDown(SDateTime& fields, int64_t time, int64_t zoneBias, int64_t offset, const char* methodName)
{
    const SYSTEMTIME parts = mustSystemTimeOf(time, methodName);
    fields.year = parts.wYear;
    fields.month = parts.wMonth;
    fields.day = parts.wDay;
    fields.hour = parts.wHour;
    fields.minute = parts.wMinute;
    fields.second = parts.wSecond;
    fields.millisecond = parts.wMilliseconds;
    fields.dayOfWeek = parts.wDayOfWeek;
    fields.zoneBias = zoneBias;
    fields.utcOffset = offset;
    int64_t whole = 0;
    timeOf(parts, whole);
    // SYSTEMTIME ends at the millisecond, so the rest is found by converting the parts back and
    // subtracting. Time 1234567 breaks down to 1 s and 234 ms, the way back gives 1234000, and 567
    // remains.
    fields.microsecond = time > whole ? static_cast<int32_t>(time - whole) : 0;
}

int64_t microsecondsOfMilliseconds(int64_t timeMillis, const char* methodName)
{
    // A coarse test, one millisecond wider than the range at both ends, that keeps the
    // multiplication from overflowing. The exact limits are checked later by mustSystemTimeOf.
    if (timeMillis < earliestTime / 1000 - 1 || timeMillis > latestTime / 1000 + 1)
        throwOutOfRange(methodName);
    return timeMillis * 1000;
}

}

void CSystem::breakDownLocalTimeMillis(SDateTime& fields, int64_t timeMillis)
{
    breakDownLocalTime(fields,
                       microsecondsOfMilliseconds(timeMillis, "korvo::win32::CSystem::breakDownLocalTimeMillis"));
}

void CSystem::breakDownLocalTime(SDateTime& fields, int64_t time)
{
    // The offset belongs to this very moment, daylight time included, and is added to the full
    // time so that its microseconds survive. The shifted time is checked again and throws if it
    // leaves the range.
    const int64_t offset = getLocalTimeOffset(time);
    breakDown(fields, time + offset, getTimeZoneBias(), offset, "korvo::win32::CSystem::breakDownLocalTime");
}

void CSystem::breakDownUtcTimeMillis(SDateTime& fields, int64_t timeMillis)
{
    breakDownUtcTime(fields,
                     microsecondsOfMilliseconds(timeMillis, "korvo::win32::CSystem::breakDownUtcTimeMillis"));
}

void CSystem::breakDownUtcTime(SDateTime& fields, int64_t time)
{
    breakDown(fields, time, 0, 0, "korvo::win32::CSystem::breakDownUtcTime");
}

}
