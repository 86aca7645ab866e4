/*
 * Checks how CSystem splits framework time, microseconds since 1900-01-01, into calendar fields
 * and converts it between UTC and local time. Tests of the current zone set one with
 * ScopedTimeZone and skip where it is not installed. The expected offsets around a change come
 * from tzdata through transitionsIn and offsetAt, independent of the code under test. The static
 * rule functions get a hand-made TIME_ZONE_INFORMATION instead, so the ZoneRule tests need neither
 * a system nor a zone.
 */
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "support/ScopedMutexFactory.h"
#include "support/ScopedTimeZone.h"
#include "winapi/kernel32.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using korvo::adopt;
using korvo::P;
using korvo::SDateTime;
using korvo::win32::CSystem;
using testsupport::offsetAt;
using testsupport::ScopedTimeZone;
using testsupport::transitionsIn;
using testsupport::unixOf;

namespace {

constexpr int64_t microsPerSecond = 1000000;
constexpr int64_t microsPerHour = 3600 * microsPerSecond;
// Seconds from 1900-01-01 to 1970-01-01.
constexpr int64_t secondsFrom1900To1970 = 2208988800;
// 1601-01-01 and the last microsecond of 30827 in framework time.
constexpr int64_t earliestTime = -9435484800000000;
// One microsecond before 30828 begins. Adding 1 to this, or taking 1 from earliestTime, gives the
// nearest times that must be refused.
constexpr int64_t latestTime = 912879504000000000 - 1;

// Unix time 0 becomes 2208988800000000.
int64_t frameworkTimeOf(int64_t unixSeconds)
{
    return (unixSeconds + secondsFrom1900To1970) * microsPerSecond;
}

// A yearly rule in the Win32 form: year 0, and the day field holds which occurrence of the weekday
// is meant, with 5 for the last. rule(10, 0, 5, 3) is the last Sunday of October at 03:00.
SYSTEMTIME rule(WORD month, WORD dayOfWeek, WORD occurrence, WORD hour)
{
    return SYSTEMTIME{0, month, dayOfWeek, occurrence, hour, 0, 0, 0};
}

// Biases are minutes to add to local time to get UTC, so zones east of Greenwich are negative. For
// Berlin, -60 is standard time, and with the daylight bias of -60 it makes -120, two hours ahead
// of UTC. StandardBias stays 0.
TIME_ZONE_INFORMATION zoneRecord(LONG bias, LONG daylightBias, SYSTEMTIME standardDate, SYSTEMTIME daylightDate)
{
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = bias;
    zone.DaylightBias = daylightBias;
    zone.StandardDate = standardDate;
    zone.DaylightDate = daylightDate;
    return zone;
}

class SystemTime : public testing::Test {
protected:
    testsupport::ScopedMutexFactory mutexFactory;
    P<CSystem> system = adopt(new CSystem);
};

// ---- UTC break-down ----

struct BreakDownCase {
    int64_t time;
    // The weekday counts from Sunday as 0, as in SYSTEMTIME.
    int32_t year, month, day, hour, minute, second, millisecond, microsecond, dayOfWeek;
};

class SystemTimeUtcBreakDown : public SystemTime, public testing::WithParamInterface<BreakDownCase> {};

TEST_P(SystemTimeUtcBreakDown, givesTheCalendarFields)
{
    const BreakDownCase& c = GetParam();
    SDateTime fields;
    // Both fields must end up 0. Starting from 7 shows that the call wrote them and didn't just
    // leave them alone.
    fields.zoneBias = 7;
    fields.utcOffset = 7;
    system->breakDownUtcTime(fields, c.time);
    EXPECT_EQ(fields.year, c.year);
    EXPECT_EQ(fields.month, c.month);
    EXPECT_EQ(fields.day, c.day);
    EXPECT_EQ(fields.hour, c.hour);
    EXPECT_EQ(fields.minute, c.minute);
    EXPECT_EQ(fields.second, c.second);
    EXPECT_EQ(fields.millisecond, c.millisecond);
    EXPECT_EQ(fields.microsecond, c.microsecond);
    EXPECT_EQ(fields.dayOfWeek, c.dayOfWeek);
    EXPECT_EQ(fields.zoneBias, 0);
    EXPECT_EQ(fields.utcOffset, 0);
}

// Rounding down matters before 1900: -1001 microseconds is -2 milliseconds plus 999 microseconds,
// which reads as .998 and 999. Rounding toward 0 would leave a negative remainder. The February
// cases cover the century rule, as 1900 has no 29th and 2000 does.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SystemTimeUtcBreakDown,
    testing::Values(BreakDownCase{0, 1900, 1, 1, 0, 0, 0, 0, 0, 1},
                    BreakDownCase{1500, 1900, 1, 1, 0, 0, 0, 1, 500, 1},
                    // Before 1900 the millisecond rounds down, not toward 0.
                    BreakDownCase{-1, 1899, 12, 31, 23, 59, 59, 999, 999, 0},
                    BreakDownCase{-1000, 1899, 12, 31, 23, 59, 59, 999, 0, 0},
                    BreakDownCase{-1001, 1899, 12, 31, 23, 59, 59, 998, 999, 0},
                    BreakDownCase{earliestTime, 1601, 1, 1, 0, 0, 0, 0, 0, 1},
                    BreakDownCase{frameworkTimeOf(0), 1970, 1, 1, 0, 0, 0, 0, 0, 4},
                    BreakDownCase{frameworkTimeOf(unixOf(1900, 3, 1)) - 1, 1900, 2, 28, 23, 59, 59, 999, 999, 3},
                    BreakDownCase{frameworkTimeOf(unixOf(2000, 2, 29, 12, 30)) + 250, 2000, 2, 29, 12, 30, 0, 0, 250,
                                  2},
                    // One second past the 32-bit time_t.
                    BreakDownCase{frameworkTimeOf(int64_t{2147483648}), 2038, 1, 19, 3, 14, 8, 0, 0, 2},
                    BreakDownCase{frameworkTimeOf(unixOf(2100, 3, 1)), 2100, 3, 1, 0, 0, 0, 0, 0, 1},
                    // Weekdays repeat every 400 years: a Friday, as 2027-12-31.
                    BreakDownCase{latestTime, 30827, 12, 31, 23, 59, 59, 999, 999, 5}));

TEST_F(SystemTime, millisecondBreakDownsScaleTheTime)
{
    // The last value is 47482 whole days and 123 milliseconds after 1900 began, so it falls on
    // 2030-01-01. The -1 falls in the last millisecond of 1899.
    for (int64_t millis : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{4102444800123}}) {
        SDateTime fromMillis;
        SDateTime fromMicros;
        system->breakDownUtcTimeMillis(fromMillis, millis);
        system->breakDownUtcTime(fromMicros, millis * 1000);
        EXPECT_EQ(fromMillis.year, fromMicros.year) << millis;
        EXPECT_EQ(fromMillis.day, fromMicros.day) << millis;
        EXPECT_EQ(fromMillis.millisecond, fromMicros.millisecond) << millis;
        EXPECT_EQ(fromMillis.microsecond, 0) << millis;
    }
}

// A time no SYSTEMTIME holds once gave a break-down of stale fields.
TEST_F(SystemTime, refusesTimesOutsideTheCalendarsYears)
{
    SDateTime fields;
    // The first two values lie just outside the range on either side. The extremes of int64_t
    // would overflow if an offset were added before the range check.
    for (int64_t time : {earliestTime - 1, latestTime + 1, std::numeric_limits<int64_t>::min(),
                         std::numeric_limits<int64_t>::max()}) {
        EXPECT_THROW(system->breakDownUtcTime(fields, time), korvo::CInvalidArgError) << time;
        EXPECT_THROW(system->breakDownLocalTime(fields, time), korvo::CInvalidArgError) << time;
        EXPECT_THROW(system->utcToLocal(time), korvo::CInvalidArgError) << time;
        EXPECT_THROW(system->localToUtc(time), korvo::CInvalidArgError) << time;
    }
    // The millisecond forms must not overflow on the way to microseconds.
    for (int64_t millis :
         {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), latestTime / 1000 + 1}) {
        EXPECT_THROW(system->breakDownUtcTimeMillis(fields, millis), korvo::CInvalidArgError) << millis;
        EXPECT_THROW(system->breakDownLocalTimeMillis(fields, millis), korvo::CInvalidArgError) << millis;
    }
}

// ---- The current zone ----

struct BiasCase {
    const char* zone;
    int64_t bias;
};

class SystemTimeZoneBias : public SystemTime, public testing::WithParamInterface<BiasCase> {};

// The sign is the reverse of the Win32 Bias: Berlin is plus one hour here and -60 there. The value
// is the standard offset, so the expected result doesn't depend on the season in which the test
// runs.
TEST_P(SystemTimeZoneBias, isTheStandardOffsetPositiveEastOfGreenwich)
{
    SKIP_WITHOUT_ZONE(GetParam().zone);
    ScopedTimeZone zone(GetParam().zone);
    EXPECT_EQ(system->getTimeZoneBias(), GetParam().bias);
}

INSTANTIATE_TEST_SUITE_P(Zones, SystemTimeZoneBias,
                         testing::Values(BiasCase{"Europe/Berlin", microsPerHour},
                                         BiasCase{"America/New_York", -5 * microsPerHour},
                                         BiasCase{"Australia/Sydney", 10 * microsPerHour},
                                         BiasCase{"Asia/Kolkata", 5 * microsPerHour + 30 * 60 * microsPerSecond},
                                         BiasCase{"Etc/UTC", 0}));

TEST_F(SystemTime, aZoneWithoutDaylightSavingHasOneOffsetAllYear)
{
    SKIP_WITHOUT_ZONE("Asia/Tokyo");
    ScopedTimeZone zone("Asia/Tokyo");
    // Going through all twelve months finds a wrongly applied summer in either hemisphere.
    for (int month = 1; month <= 12; ++month) {
        const int64_t time = frameworkTimeOf(unixOf(2026, month, 15, 12));
        EXPECT_EQ(system->getLocalTimeOffset(time), 9 * microsPerHour) << month;
        EXPECT_EQ(system->getLocalTimeOffset(time), system->getTimeZoneBias());
    }
}

TEST_F(SystemTime, localBreakDownAddsTheOffsetOfTheDay)
{
    SKIP_WITHOUT_ZONE("Europe/Berlin");
    ScopedTimeZone zone("Europe/Berlin");
    // Noon UTC is 13:00 in Berlin in winter and 14:00 in summer.
    struct {
        int64_t utc;
        int32_t hour;
        int64_t offset;
    } const cases[] = {
        {frameworkTimeOf(unixOf(2026, 1, 15, 12)), 13, microsPerHour},
        {frameworkTimeOf(unixOf(2026, 7, 15, 12)), 14, 2 * microsPerHour},
        // Beyond 2038 tzdata's rule still applies.
        {frameworkTimeOf(unixOf(2050, 7, 15, 12)), 14, 2 * microsPerHour},
        // No daylight saving in 1975.
        {frameworkTimeOf(unixOf(1975, 7, 15, 12)), 13, microsPerHour},
    };
    for (const auto& c : cases) {
        SDateTime fields;
        // The extra 1500 microseconds must come back as 1 millisecond and 500 microseconds.
        system->breakDownLocalTime(fields, c.utc + 1500);
        EXPECT_EQ(fields.hour, c.hour) << c.utc;
        EXPECT_EQ(fields.utcOffset, c.offset) << c.utc;
        // zoneBias stays at the standard hour even in July, when utcOffset is two hours.
        EXPECT_EQ(fields.zoneBias, microsPerHour);
        EXPECT_EQ(fields.millisecond, 1);
        // The microseconds once vanished into the offset.
        EXPECT_EQ(fields.microsecond, 500);
    }
}

TEST_F(SystemTime, conversionsKeepWholeMilliseconds)
{
    SKIP_WITHOUT_ZONE("Australia/Sydney");
    ScopedTimeZone zone("Australia/Sydney");
    // 123456 microseconds are 123 milliseconds and 456 microseconds. Both conversions drop the
    // 456, then add or subtract Sydney's summer offset of 11 hours.
    const int64_t time = frameworkTimeOf(unixOf(2026, 1, 15, 12)) + 123456;
    EXPECT_EQ(system->utcToLocal(time), time - 456 + 11 * microsPerHour);
    EXPECT_EQ(system->localToUtc(time), time - 456 - 11 * microsPerHour);
    // The dropped microseconds must not show up in the offset, which stays a whole 11 hours.
    EXPECT_EQ(system->getLocalTimeOffset(time), 11 * microsPerHour);
    // Before 1900, in the zone's standard time of then.
    EXPECT_EQ(system->utcToLocal(-1), -1000 + 10 * microsPerHour);
}

// ---- Against tzdata around each change ----

struct ZoneRuleCase {
    const char* zone;
    TIME_ZONE_INFORMATION record;
};

class SystemTimeTransitions : public SystemTime, public testing::WithParamInterface<ZoneRuleCase> {};

// Each instant an hour before and after the change, and the last
// millisecond before it; each local time of the skipped and the repeated
// hour. The zone functions and the record's rule must agree with tzdata.
TEST_P(SystemTimeTransitions, followTzdata)
{
    const ZoneRuleCase& c = GetParam();
    SKIP_WITHOUT_ZONE(c.zone);
    ScopedTimeZone zone(c.zone);
    // 2040 lies beyond the range of a 32-bit time_t.
    for (int year : {2026, 2027, 2040}) {
        const std::vector<int64_t> transitions = transitionsIn(year);
        // The record has one change into daylight time and one out of it, so tzdata must show two
        // as well.
        ASSERT_EQ(transitions.size(), 2u) << year;
        for (int64_t change : transitions) {
            SCOPED_TRACE(change);
            // offsetAt counts in seconds, and change is the first second with the new offset, so
            // the second before it still has the old one.
            const int64_t before = offsetAt(change - 1) * microsPerSecond;
            const int64_t after = offsetAt(change) * microsPerSecond;
            const int64_t instant = frameworkTimeOf(change);
            // Steps back by a millisecond, not a microsecond, because the conversions keep whole
            // milliseconds only.
            for (int64_t utc : {instant - microsPerHour, instant - 1000, instant, instant + microsPerHour}) {
                const int64_t expected = utc + (utc < instant ? before : after);
                EXPECT_EQ(system->utcToLocal(utc), expected) << utc;
                EXPECT_EQ(CSystem::utcToLocalByZoneRule(c.record, utc), expected) << utc;
                // The second pass of a repeated hour reads back as the first.
                const bool secondPass = before > after && utc >= instant && utc < instant + (before - after);
                // Berlin goes back at 01:00 UTC in October. That instant reads 02:00 local, as
                // 00:00 UTC did an hour earlier, so it converts back to 00:00. At 02:00 UTC the
                // local time is 03:00, which occurs once and reads back unchanged.
                const int64_t back = secondPass ? utc - (before - after) : utc;
                EXPECT_EQ(system->localToUtc(expected), back) << utc;
                EXPECT_EQ(CSystem::localToUtcByZoneRule(c.record, expected), back) << utc;
            }
            // Local times of the hour around the change: skipped ones are
            // read in daylight time, repeated ones are the first occurrence
            // (daylight time, too).
            const int64_t daylight = before > after ? before : after;
            // What a clock still on the old offset shows at the change. In Berlin's spring this is
            // 02:00 while the new offset gives 03:00; in autumn it is 03:00 against 02:00.
            const int64_t wallClock = instant + before;
            const int64_t halfHour = 30 * 60 * microsPerSecond;
            int checked = 0;
            for (int64_t local : {wallClock - halfHour, wallClock, wallClock + halfHour, instant + after,
                                  instant + after + halfHour}) {
                // True for a time between the two readings whichever is the earlier, so one test
                // covers the skipped and the repeated hour.
                const bool inBetween = (local >= wallClock) != (local >= instant + after);
                if (!inBetween)
                    continue;
                ++checked;
                // In Berlin 02:30 reads as 00:30 UTC on both days, since the daylight offset of
                // two hours is used in spring and in autumn.
                EXPECT_EQ(system->localToUtc(local), local - daylight) << local;
                EXPECT_EQ(CSystem::localToUtcByZoneRule(c.record, local), local - daylight) << local;
            }
            // Guards against a loop that skips everything. In spring 02:00 and 02:30 qualify; in
            // autumn 02:00 does and 02:30 twice, as it is listed from both ends.
            EXPECT_GE(checked, 2);
        }
    }
}

// The hour of each rule is local time as it reads just before the change: Berlin leaves daylight
// time at 03:00 and enters it at 02:00. Sydney's daylight time begins in October and ends in
// April, so it runs across the new year.
INSTANTIATE_TEST_SUITE_P(
    Zones, SystemTimeTransitions,
    testing::Values(ZoneRuleCase{"Europe/Berlin", zoneRecord(-60, -60, rule(10, 0, 5, 3), rule(3, 0, 5, 2))},
                    ZoneRuleCase{"Australia/Sydney", zoneRecord(-600, -60, rule(4, 0, 1, 3), rule(10, 0, 1, 2))}),
    [](const testing::TestParamInfo<ZoneRuleCase>& zoneInfo) {
        // Test names may not contain a slash, so just the part before it is used, "Europe" or
        // "Australia". Names must differ, so a second zone from the same region would need another
        // scheme.
        const std::string name = zoneInfo.param.zone;
        return name.substr(0, name.find('/'));
    });

// ---- The rule arithmetic ----

TEST(ZoneRule, aZoneWithoutDaylightSavingShiftsByItsBias)
{
    // Month 0 in both dates means that the zone has no changes.
    const TIME_ZONE_INFORMATION oneHourEast = zoneRecord(-60, 0, SYSTEMTIME{}, SYSTEMTIME{});
    for (int64_t time :
         {int64_t{0}, frameworkTimeOf(unixOf(2026, 7, 1)), frameworkTimeOf(unixOf(2026, 12, 31, 23))}) {
        EXPECT_EQ(CSystem::utcToLocalByZoneRule(oneHourEast, time), time + microsPerHour);
        EXPECT_EQ(CSystem::localToUtcByZoneRule(oneHourEast, time), time - microsPerHour);
    }
}

// The candidates of the last hours of a year fall in two years.
TEST(ZoneRule, turnOfTheYearKeepsTheSeasonOfEachHemisphere)
{
    const TIME_ZONE_INFORMATION berlin = zoneRecord(-60, -60, rule(10, 0, 5, 3), rule(3, 0, 5, 2));
    const TIME_ZONE_INFORMATION sydney = zoneRecord(-600, -60, rule(4, 0, 1, 3), rule(10, 0, 1, 2));
    for (int minute : {0, 30, 59}) {
        // At 22:30 UTC Berlin's standard time is 23:30 on 31 December, but its daylight time would
        // be 00:30 in 2027. Standard time has to win.
        const int64_t berlinTime = frameworkTimeOf(unixOf(2026, 12, 31, 22, minute));
        EXPECT_EQ(CSystem::utcToLocalByZoneRule(berlin, berlinTime), berlinTime + microsPerHour);
        // At 13:30 UTC Sydney's standard time is 23:30 and its daylight time 00:30 in 2027. Here
        // daylight time has to win.
        const int64_t sydneyTime = frameworkTimeOf(unixOf(2026, 12, 31, 13, minute));
        EXPECT_EQ(CSystem::utcToLocalByZoneRule(sydney, sydneyTime), sydneyTime + 11 * microsPerHour);
    }
}

struct CompareCase {
    SYSTEMTIME time;
    SYSTEMTIME rule;
    // -1 for a time before the transition, 0 at its exact millisecond and 1 after it.
    int32_t expected;
};

// October 2026 has just four Sundays, so the fourth and the last are both the 25th and give the
// same result. Around 29 March the cases step from 01:59:59.999 over 02:00 to one millisecond
// later, going through -1, 0 and 1.
TEST(ZoneRule, comparesWithTheTransitionOfTheTimesYear)
{
    // Sundays of March 2026: 1, 8, 15, 22, 29; of October 2026: 4, 11, 18, 25.
    const CompareCase cases[] = {
        {SYSTEMTIME{2026, 2, 6, 28, 12, 0, 0, 0}, rule(3, 0, 5, 2), -1},
        {SYSTEMTIME{2026, 4, 3, 1, 0, 0, 0, 0}, rule(3, 0, 5, 2), 1},
        {SYSTEMTIME{2026, 3, 0, 29, 2, 0, 0, 0}, rule(3, 0, 5, 2), 0},
        {SYSTEMTIME{2026, 3, 0, 29, 2, 0, 0, 1}, rule(3, 0, 5, 2), 1},
        {SYSTEMTIME{2026, 3, 0, 29, 1, 59, 59, 999}, rule(3, 0, 5, 2), -1},
        {SYSTEMTIME{2026, 3, 0, 22, 2, 0, 0, 0}, rule(3, 0, 5, 2), -1},
        {SYSTEMTIME{2026, 10, 0, 25, 3, 0, 0, 0}, rule(10, 0, 5, 3), 0},
        {SYSTEMTIME{2026, 10, 0, 25, 3, 0, 0, 0}, rule(10, 0, 4, 3), 0},
        {SYSTEMTIME{2026, 10, 0, 4, 2, 0, 0, 0}, rule(10, 0, 1, 2), 0},
        {SYSTEMTIME{2026, 10, 6, 3, 23, 0, 0, 0}, rule(10, 0, 1, 2), -1},
        // Second Sunday of March 2026 (New York) is the 8th.
        {SYSTEMTIME{2026, 3, 0, 8, 2, 0, 0, 0}, rule(3, 0, 2, 2), 0},
        // A leap February: the last Sunday of 2032 is the 29th.
        {SYSTEMTIME{2032, 2, 0, 29, 0, 0, 0, 0}, rule(2, 0, 5, 0), 0},
        {SYSTEMTIME{2032, 2, 0, 22, 0, 0, 0, 0}, rule(2, 0, 5, 0), -1},
    };
    for (const auto& c : cases) {
        // The message names the time compared, because a failing line number alone wouldn't tell
        // which row it was.
        EXPECT_EQ(CSystem::compareWithZoneRule(c.time, c.rule), c.expected)
            << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay << " " << c.time.wHour << ":"
            << c.time.wMinute;
    }
}

}
