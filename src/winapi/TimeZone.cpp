// Calendar fields of file times, and the local time zone from tzdata.
//
// The zone record of GetTimeZoneInformation is rebuilt from tzdata for the
// current year: its two daylight-saving transitions are found by probing
// localtime_r and written in the rule form (month, day of week, occurrence,
// wall-clock time). The conversions of the current zone ask tzdata for the
// exact instant instead, so they are right in every year.
#include "FileTimes.h"
#include "winapi/kernel32.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr int64_t ticksPerMillisecond = 10000;
constexpr int64_t millisecondsPerDay = 86400000;
constexpr int64_t millisecondsFrom1601To1970 = winapi::secondsFrom1601To1970 * 1000;
constexpr int64_t firstYear = 1601;
constexpr int64_t lastYear = 30827;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
constexpr int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int64_t year;
    int64_t month;
    int64_t day;
};

constexpr CivilDate civilFromDays(int64_t days)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

static_assert(daysFromCivil(1601, 1, 1) * millisecondsPerDay == -millisecondsFrom1601To1970);
static_assert(civilFromDays(-millisecondsFrom1601To1970 / millisecondsPerDay).year == 1601);

bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t daysInMonth(int64_t year, int64_t month)
{
    static constexpr int64_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// 0 for Sunday; 1970-01-01 was a Thursday.
WORD dayOfWeekOf(int64_t daysSince1970)
{
    return static_cast<WORD>(((daysSince1970 % 7) + 11) % 7);
}

// Milliseconds since 1970-01-01 as calendar fields; nothing outside the
// years the record can hold.
std::optional<SYSTEMTIME> systemTimeFromUnixMilliseconds(int64_t milliseconds)
{
    int64_t days = milliseconds / millisecondsPerDay;
    int64_t rest = milliseconds % millisecondsPerDay;
    if (rest < 0) {
        rest += millisecondsPerDay;
        --days;
    }
    const CivilDate date = civilFromDays(days);
    if (date.year < firstYear || date.year > lastYear)
        return std::nullopt;
    SYSTEMTIME fields{};
    fields.wYear = static_cast<WORD>(date.year);
    fields.wMonth = static_cast<WORD>(date.month);
    fields.wDay = static_cast<WORD>(date.day);
    fields.wDayOfWeek = dayOfWeekOf(days);
    fields.wHour = static_cast<WORD>(rest / 3600000);
    fields.wMinute = static_cast<WORD>(rest / 60000 % 60);
    fields.wSecond = static_cast<WORD>(rest / 1000 % 60);
    fields.wMilliseconds = static_cast<WORD>(rest % 1000);
    return fields;
}

std::optional<int64_t> unixMillisecondsOf(const SYSTEMTIME& fields)
{
    if (fields.wYear < firstYear || fields.wYear > lastYear || fields.wMonth < 1 || fields.wMonth > 12 ||
        fields.wDay < 1 || fields.wDay > daysInMonth(fields.wYear, fields.wMonth) || fields.wHour > 23 ||
        fields.wMinute > 59 || fields.wSecond > 59 || fields.wMilliseconds > 999)
        return std::nullopt;
    const int64_t days = daysFromCivil(fields.wYear, fields.wMonth, fields.wDay);
    return days * millisecondsPerDay + int64_t{fields.wHour} * 3600000 + int64_t{fields.wMinute} * 60000 +
           int64_t{fields.wSecond} * 1000 + fields.wMilliseconds;
}

int64_t floorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

// ---- tzdata ----

struct ZoneState {
    int64_t offset = 0; // seconds east of UTC
    bool daylight = false;
    std::string name;
};

ZoneState zoneStateAt(int64_t unixSeconds)
{
    const auto time = static_cast<time_t>(unixSeconds);
    tm fields{};
    if (!localtime_r(&time, &fields))
        return {};
    return {fields.tm_gmtoff, fields.tm_isdst > 0, fields.tm_zone ? fields.tm_zone : ""};
}

struct Transition {
    ZoneState before;
    ZoneState after;
    // The wall-clock time at the change, read with the offset before it.
    int64_t localSeconds = 0;
};

// The first change to daylight time and the first back to standard time
// whose wall-clock time lies in `year`.
struct YearTransitions {
    std::optional<Transition> toDaylight;
    std::optional<Transition> toStandard;
};

YearTransitions findTransitions(int64_t year)
{
    constexpr int64_t day = 86400;
    const int64_t from = (daysFromCivil(year, 1, 1) - 2) * day;
    const int64_t to = (daysFromCivil(year + 1, 1, 1) + 2) * day;
    YearTransitions found;
    ZoneState previous = zoneStateAt(from);
    for (int64_t probe = from + day; probe <= to; probe += day) {
        ZoneState current = zoneStateAt(probe);
        if (current.daylight != previous.daylight) {
            // The change lies in (probe - day, probe]: narrow it to the second.
            int64_t low = probe - day;
            int64_t high = probe;
            while (high - low > 1) {
                const int64_t middle = low + (high - low) / 2;
                if (zoneStateAt(middle).daylight == previous.daylight)
                    low = middle;
                else
                    high = middle;
            }
            Transition transition{previous, zoneStateAt(high), high + previous.offset};
            const int64_t wallYear = civilFromDays(floorDivide(transition.localSeconds, day)).year;
            auto& slot = transition.after.daylight ? found.toDaylight : found.toStandard;
            if (wallYear == year && !slot)
                slot = std::move(transition);
        }
        previous = std::move(current);
    }
    return found;
}

// The change's wall-clock time as a rule of this form: the n-th given
// weekday of the month, 5 when it is the month's last.
SYSTEMTIME ruleOf(const Transition& transition)
{
    const std::optional<SYSTEMTIME> wall = systemTimeFromUnixMilliseconds(transition.localSeconds * 1000);
    SYSTEMTIME rule{};
    if (!wall)
        return rule;
    rule.wMonth = wall->wMonth;
    rule.wDayOfWeek = wall->wDayOfWeek;
    const bool last = wall->wDay + 7 > daysInMonth(wall->wYear, wall->wMonth);
    rule.wDay = static_cast<WORD>(last ? 5 : (wall->wDay - 1) / 7 + 1);
    rule.wHour = wall->wHour;
    rule.wMinute = wall->wMinute;
    rule.wSecond = wall->wSecond;
    return rule;
}

void copyName(WCHAR (&target)[32], const std::string& name)
{
    size_t index = 0;
    for (; index < name.size() && index < 31; ++index)
        target[index] = static_cast<unsigned char>(name[index]);
    target[index] = 0;
}

LONG minutesOf(int64_t seconds)
{
    return static_cast<LONG>(seconds / 60);
}

TIME_ZONE_INFORMATION buildZoneRecord(int64_t year, const ZoneState& now)
{
    TIME_ZONE_INFORMATION zone{};
    const YearTransitions transitions = findTransitions(year);
    if (transitions.toDaylight && transitions.toStandard) {
        const ZoneState& standard = transitions.toDaylight->before;
        const ZoneState& daylight = transitions.toDaylight->after;
        zone.Bias = -minutesOf(standard.offset);
        zone.StandardBias = 0;
        zone.DaylightBias = -minutesOf(daylight.offset - standard.offset);
        zone.StandardDate = ruleOf(*transitions.toStandard);
        zone.DaylightDate = ruleOf(*transitions.toDaylight);
        copyName(zone.StandardName, standard.name);
        copyName(zone.DaylightName, daylight.name);
    } else {
        zone.Bias = -minutesOf(now.offset);
        copyName(zone.StandardName, now.name);
        copyName(zone.DaylightName, now.name);
    }
    return zone;
}

// The record of the zone at this moment; rebuilt when TZ or the year changes.
TIME_ZONE_INFORMATION currentZone(ZoneState* nowState = nullptr)
{
    static std::mutex cacheMutex;
    static std::string cachedKey; // empty until the first record is built
    static TIME_ZONE_INFORMATION cachedZone{};

    tzset();
    const int64_t now = static_cast<int64_t>(time(nullptr));
    ZoneState state = zoneStateAt(now);
    const int64_t year = civilFromDays(floorDivide(now + state.offset, 86400)).year;
    const char* tz = getenv("TZ");
    const std::string key = std::to_string(year) + (tz ? std::string("=") + tz : std::string());

    std::lock_guard guard(cacheMutex);
    if (key != cachedKey) {
        cachedZone = buildZoneRecord(year, state);
        cachedKey = key;
    }
    if (nowState)
        *nowState = std::move(state);
    return cachedZone;
}

bool sameDate(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
           a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond &&
           a.wMilliseconds == b.wMilliseconds;
}

// Null, or the same rules as the current zone (the names do not matter).
bool isCurrentZone(const TIME_ZONE_INFORMATION* zone)
{
    if (!zone)
        return true;
    const TIME_ZONE_INFORMATION current = currentZone();
    return zone->Bias == current.Bias && zone->StandardBias == current.StandardBias &&
           zone->DaylightBias == current.DaylightBias && sameDate(zone->StandardDate, current.StandardDate) &&
           sameDate(zone->DaylightDate, current.DaylightDate);
}

BOOL fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (!fileTime || !systemTime)
        return fail(ERROR_INVALID_PARAMETER);
    const uint64_t ticks = winapi::fileTimeUnits(*fileTime);
    if (ticks > static_cast<uint64_t>(INT64_MAX))
        return fail(ERROR_INVALID_PARAMETER);
    const int64_t milliseconds = static_cast<int64_t>(ticks) / ticksPerMillisecond;
    const std::optional<SYSTEMTIME> fields =
        systemTimeFromUnixMilliseconds(milliseconds - millisecondsFrom1601To1970);
    // The last months of 30828 fit a FILETIME, but SystemTimeToFileTime
    // refuses that year, so it is refused here too.
    if (!fields)
        return fail(ERROR_INVALID_PARAMETER);
    *systemTime = *fields;
    return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    if (!systemTime || !fileTime)
        return fail(ERROR_INVALID_PARAMETER);
    const std::optional<int64_t> milliseconds = unixMillisecondsOf(*systemTime);
    if (!milliseconds)
        return fail(ERROR_INVALID_PARAMETER);
    *fileTime = winapi::fileTimeFromUnits(
        static_cast<uint64_t>((*milliseconds + millisecondsFrom1601To1970) * ticksPerMillisecond));
    return TRUE;
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION timeZoneInformation)
{
    if (!timeZoneInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    ZoneState now;
    *timeZoneInformation = currentZone(&now);
    if (timeZoneInformation->DaylightDate.wMonth == 0)
        return TIME_ZONE_ID_UNKNOWN;
    return now.daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* universalTime,
                                            LPSYSTEMTIME localTime)
{
    if (!universalTime || !localTime)
        return fail(ERROR_INVALID_PARAMETER);
    if (!isCurrentZone(timeZone))
        return fail(ERROR_NOT_SUPPORTED);
    const std::optional<int64_t> universal = unixMillisecondsOf(*universalTime);
    if (!universal)
        return fail(ERROR_INVALID_PARAMETER);
    tzset();
    const int64_t offset = zoneStateAt(floorDivide(*universal, 1000)).offset;
    const std::optional<SYSTEMTIME> local = systemTimeFromUnixMilliseconds(*universal + offset * 1000);
    if (!local)
        return fail(ERROR_INVALID_PARAMETER);
    *localTime = *local;
    return TRUE;
}

BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* localTime,
                                            LPSYSTEMTIME universalTime)
{
    if (!localTime || !universalTime)
        return fail(ERROR_INVALID_PARAMETER);
    if (!isCurrentZone(timeZone))
        return fail(ERROR_NOT_SUPPORTED);
    const std::optional<int64_t> localMilliseconds = unixMillisecondsOf(*localTime);
    if (!localMilliseconds)
        return fail(ERROR_INVALID_PARAMETER);
    tzset();
    const int64_t local = floorDivide(*localMilliseconds, 1000);
    // The offsets a day either side; a wall-clock time matches an offset
    // when that offset is in force at the instant it gives.
    const int64_t offsetBefore = zoneStateAt(local - 86400).offset;
    const int64_t offsetAfter = zoneStateAt(local + 86400).offset;
    const bool beforeMatches = zoneStateAt(local - offsetBefore).offset == offsetBefore;
    const bool afterMatches = zoneStateAt(local - offsetAfter).offset == offsetAfter;
    int64_t offset = offsetAfter; // the skipped hour, or no change nearby
    if (beforeMatches && afterMatches)
        offset = offsetBefore > offsetAfter ? offsetBefore : offsetAfter; // the earlier instant
    else if (beforeMatches)
        offset = offsetBefore;
    const std::optional<SYSTEMTIME> universal = systemTimeFromUnixMilliseconds(*localMilliseconds - offset * 1000);
    if (!universal)
        return fail(ERROR_INVALID_PARAMETER);
    *universalTime = *universal;
    return TRUE;
}
