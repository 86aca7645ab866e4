// The local time zone from tzdata.
//
// The zone record of GetTimeZoneInformation is rebuilt from tzdata for the
// current year: its two daylight-saving transitions are found by probing
// localtime_r and written in the rule form (month, day of week, occurrence,
// wall-clock time). The conversions of the current zone ask tzdata for the
// exact instant instead, so they are right in every year.
#include "winapi/kernel32.h"
#include "winapi/time/Calendar.h"
#include "winapi/time/SystemTime.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace {

using winapi::systemTimeFromUnixMilliseconds;
using winapi::unixMillisecondsOf;
using winapi::calendar::civilFromDays;
using winapi::calendar::daysFromCivil;
using winapi::calendar::daysInMonth;
using winapi::calendar::floorDivide;
using winapi::calendar::secondsPerDay;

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
    constexpr int64_t day = secondsPerDay;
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
    const int64_t year = civilFromDays(floorDivide(now + state.offset, secondsPerDay)).year;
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
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay
        && a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond
        && a.wMilliseconds == b.wMilliseconds;
}

// Null, or the same rules as the current zone (the names do not matter).
bool isCurrentZone(const TIME_ZONE_INFORMATION* zone)
{
    if (!zone)
        return true;
    const TIME_ZONE_INFORMATION current = currentZone();
    return zone->Bias == current.Bias && zone->StandardBias == current.StandardBias
        && zone->DaylightBias == current.DaylightBias && sameDate(zone->StandardDate, current.StandardDate)
        && sameDate(zone->DaylightDate, current.DaylightDate);
}

BOOL failTimeZoneCall(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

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
        return failTimeZoneCall(ERROR_INVALID_PARAMETER);
    if (!isCurrentZone(timeZone))
        return failTimeZoneCall(ERROR_NOT_SUPPORTED);
    const std::optional<int64_t> universal = unixMillisecondsOf(*universalTime);
    if (!universal)
        return failTimeZoneCall(ERROR_INVALID_PARAMETER);
    tzset();
    const int64_t offset = zoneStateAt(floorDivide(*universal, 1000)).offset;
    const std::optional<SYSTEMTIME> local = systemTimeFromUnixMilliseconds(*universal + offset * 1000);
    if (!local)
        return failTimeZoneCall(ERROR_INVALID_PARAMETER);
    *localTime = *local;
    return TRUE;
}

BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* localTime,
                                            LPSYSTEMTIME universalTime)
{
    if (!localTime || !universalTime)
        return failTimeZoneCall(ERROR_INVALID_PARAMETER);
    if (!isCurrentZone(timeZone))
        return failTimeZoneCall(ERROR_NOT_SUPPORTED);
    const std::optional<int64_t> localMilliseconds = unixMillisecondsOf(*localTime);
    if (!localMilliseconds)
        return failTimeZoneCall(ERROR_INVALID_PARAMETER);
    tzset();
    const int64_t local = floorDivide(*localMilliseconds, 1000);
    // The offsets a day either side; a wall-clock time matches an offset
    // when that offset is in force at the instant it gives.
    const int64_t offsetBefore = zoneStateAt(local - secondsPerDay).offset;
    const int64_t offsetAfter = zoneStateAt(local + secondsPerDay).offset;
    const bool beforeMatches = zoneStateAt(local - offsetBefore).offset == offsetBefore;
    const bool afterMatches = zoneStateAt(local - offsetAfter).offset == offsetAfter;
    int64_t offset = offsetAfter; // the skipped hour, or no change nearby
    if (beforeMatches && afterMatches)
        offset = offsetBefore > offsetAfter ? offsetBefore : offsetAfter; // the earlier instant
    else if (beforeMatches)
        offset = offsetBefore;
    const std::optional<SYSTEMTIME> universal = systemTimeFromUnixMilliseconds(*localMilliseconds - offset * 1000);
    if (!universal)
        return failTimeZoneCall(ERROR_INVALID_PARAMETER);
    *universalTime = *universal;
    return TRUE;
}
