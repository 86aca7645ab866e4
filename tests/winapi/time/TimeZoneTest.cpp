/*
 * Tests the conversions between FILETIME, SYSTEMTIME and local time, and the time zone record.
 * Expected values come from fixed tables or from the C library, which works as an independent
 * reference: a local time is computed as UTC seconds plus the zone's offset, then split into
 * fields as if it were UTC. Tests that depend on a zone set it for their own scope through
 * ScopedTimeZone before calling the API. The conversions run both with a null zone, meaning the
 * current one, and with the record that GetTimeZoneInformation filled in.
 */
#include "support/FileTimeUnits.h"
#include "support/ScopedTimeZone.h"
#include "winapi/kernel32.h"

#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::fileTimeOf;
using testsupport::offsetAt;
using testsupport::ScopedTimeZone;
using testsupport::transitionsIn;
using testsupport::unitsOf;
using testsupport::unixOf;

namespace {

// Leaves the day of the week at 0, whatever the date, so the result suits input to a conversion
// but not a comparison by expectSameFields.
SYSTEMTIME date(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                WORD milliseconds = 0)
{
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, milliseconds};
}

// A rule: the `occurrence`-th weekday of the month (5: the last).
SYSTEMTIME rule(WORD month, WORD dayOfWeek, WORD occurrence, WORD hour)
{
    // Year 0 marks a yearly rule, in which the day field holds the occurrence instead of a date.
    return SYSTEMTIME{0, month, dayOfWeek, occurrence, hour, 0, 0, 0};
}

// Calendar fields of UTC seconds (plus milliseconds), by the C library.
SYSTEMTIME fieldsOfUnix(int64_t seconds, WORD milliseconds = 0)
{
    // Callers add a zone offset to the seconds to get local fields: noon UTC plus 3600 reads as
    // 13:00.
    const auto time = static_cast<time_t>(seconds);
    tm fields{};
    gmtime_r(&time, &fields);
    return SYSTEMTIME{static_cast<WORD>(fields.tm_year + 1900), static_cast<WORD>(fields.tm_mon + 1),
                      static_cast<WORD>(fields.tm_wday),        static_cast<WORD>(fields.tm_mday),
                      static_cast<WORD>(fields.tm_hour),        static_cast<WORD>(fields.tm_min),
                      static_cast<WORD>(fields.tm_sec),         milliseconds};
}

// Compares field by field so that a failure names the field that differs. The day of the week
// counts too.
void expectSameFields(const SYSTEMTIME& actual, const SYSTEMTIME& expected)
{
    EXPECT_EQ(actual.wYear, expected.wYear);
    EXPECT_EQ(actual.wMonth, expected.wMonth);
    EXPECT_EQ(actual.wDayOfWeek, expected.wDayOfWeek);
    EXPECT_EQ(actual.wDay, expected.wDay);
    EXPECT_EQ(actual.wHour, expected.wHour);
    EXPECT_EQ(actual.wMinute, expected.wMinute);
    EXPECT_EQ(actual.wSecond, expected.wSecond);
    EXPECT_EQ(actual.wMilliseconds, expected.wMilliseconds);
}

// Keeps the low byte of each unit, which is enough for the ASCII names compared here. The input
// must end in a null.
std::string text(const WCHAR* wide)
{
    std::string out;
    for (; *wide; ++wide)
        out += static_cast<char>(*wide);
    return out;
}

// ---- Calendar fields ----

struct CalendarCase {
    // Counted in 100-ns units since 1601-01-01, so 10000 of them make a millisecond.
    uint64_t fileTime;
    SYSTEMTIME fields;
};

// 100-ns units per day, and from 1601 to the dates below.
constexpr uint64_t unitsPerDay = uint64_t{864000000000};

TEST(FileTimeToSystemTime, givesTheCalendarFieldsAndTheDayOfWeek)
{
    // The weekday is the third field, ahead of the day. Ten units before midnight must give
    // 23:59:59.999 of the old day and not round up into 1900.
    const CalendarCase cases[] = {
        {0, SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0}},
        {9999, SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0}}, // below a millisecond
        {10000, SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 1}},
        {109207 * unitsPerDay - 10, SYSTEMTIME{1899, 12, 0, 31, 23, 59, 59, 999}},
        {109207 * unitsPerDay, SYSTEMTIME{1900, 1, 1, 1, 0, 0, 0, 0}},
        {109266 * unitsPerDay, SYSTEMTIME{1900, 3, 4, 1, 0, 0, 0, 0}}, // 1900 has no 29 February
        {134774 * unitsPerDay, SYSTEMTIME{1970, 1, 4, 1, 0, 0, 0, 0}},
        {145790 * unitsPerDay + 1, SYSTEMTIME{2000, 2, 2, 29, 0, 0, 0, 0}},
        // 2038-01-19 03:14:08, one second past the 32-bit time_t.
        {(134774 * uint64_t{86400} + 2147483648u) * 10000000u, SYSTEMTIME{2038, 1, 2, 19, 3, 14, 8, 0}},
        {(134774 + uint64_t{2932897}) * unitsPerDay - 10000, SYSTEMTIME{9999, 12, 5, 31, 23, 59, 59, 999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileTime);
        SYSTEMTIME fields{};
        const FILETIME fileTime = fileTimeOf(c.fileTime);
        ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &fields));
        expectSameFields(fields, c.fields);
        FILETIME back{};
        ASSERT_TRUE(SystemTimeToFileTime(&fields, &back));
        // The way back loses what lies below a millisecond: 9999 returns as 0, and 145790 days
        // plus 1 returns as the whole days.
        EXPECT_EQ(unitsOf(back), c.fileTime - c.fileTime % 10000);
    }
}

TEST(FileTimeToSystemTime, refusesTimesBeyondTheYear30827)
{
    // The first two values have the top bit set and would be negative as signed numbers. The third
    // is the largest signed one, and it too lies past the last year.
    for (uint64_t units : {uint64_t{0x8000000000000000u}, ~uint64_t{0}, uint64_t{0x7FFFFFFFFFFFFFFFu}}) {
        SYSTEMTIME fields{};
        const FILETIME fileTime = fileTimeOf(units);
        SetLastError(0);
        EXPECT_FALSE(FileTimeToSystemTime(&fileTime, &fields)) << units;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(SystemTimeToFileTime, refusesFieldsOutOfRange)
{
    // Each entry breaks one limit, mostly by a single step. Second 60 is refused, so leap seconds
    // have no form here, and the last two sit just outside the years 1601 to 30827.
    const SYSTEMTIME cases[] = {
        date(1900, 2, 29),
        date(2001, 2, 29),
        date(2000, 2, 30),
        date(2000, 4, 31),
        date(2000, 13, 1),
        date(2000, 0, 1),
        date(2000, 1, 0),
        date(2000, 1, 1, 24),
        date(2000, 1, 1, 0, 60),
        date(2000, 1, 1, 0, 0, 60),
        date(2000, 1, 1, 0, 0, 0, 1000),
        date(1600, 12, 31),
        date(30828, 1, 1),
    };
    for (const auto& fields : cases) {
        SCOPED_TRACE(testing::Message() << fields.wYear << "-" << fields.wMonth << "-" << fields.wDay);
        FILETIME fileTime{1, 1};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&fields, &fileTime));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(SystemTimeToFileTime, ignoresTheDayOfWeek)
{
    SYSTEMTIME fields = date(2000, 2, 29, 12);
    fields.wDayOfWeek = 6; // a Tuesday in truth
    FILETIME fileTime{};
    ASSERT_TRUE(SystemTimeToFileTime(&fields, &fileTime));
    // 36000000000 units make an hour, so this is midnight of the 29th plus twelve hours.
    EXPECT_EQ(unitsOf(fileTime), 145790 * unitsPerDay + 12 * 36000000000u);
    // The last millisecond accepted, the counterpart of the refused 30828-01-01 above.
    const SYSTEMTIME lastDay = date(30827, 12, 31, 23, 59, 59, 999);
    EXPECT_TRUE(SystemTimeToFileTime(&lastDay, &fileTime));
}

// ---- The zone record ----

struct ZoneCase {
    const char* zone;
    // Minutes to add to local time to reach UTC, so zones east of Greenwich are negative: Berlin
    // has -60.
    LONG bias;
    // Added to the bias in summer: Berlin's -60 and -60 make -120, two hours ahead of UTC.
    LONG daylightBias;
    // A month of 0, in this and the daylight date, means that the zone has no yearly change.
    SYSTEMTIME standardDate;
    SYSTEMTIME daylightDate;
    const char* standardName;
    const char* daylightName;
};

class TimeZoneRecord : public testing::TestWithParam<ZoneCase> {};

TEST_P(TimeZoneRecord, followsTzdata)
{
    const ZoneCase& c = GetParam();
    SKIP_WITHOUT_ZONE(c.zone);
    ScopedTimeZone zone(c.zone);
    TIME_ZONE_INFORMATION record{};
    const DWORD answer = GetTimeZoneInformation(&record);
    EXPECT_EQ(record.Bias, c.bias);
    EXPECT_EQ(record.StandardBias, 0);
    EXPECT_EQ(record.DaylightBias, c.daylightBias);
    expectSameFields(record.StandardDate, c.standardDate);
    expectSameFields(record.DaylightDate, c.daylightDate);
    EXPECT_EQ(text(record.StandardName), c.standardName);
    EXPECT_EQ(text(record.DaylightName), c.daylightName);

    // Without a yearly change the answer is fixed. Otherwise it depends on the day the test runs,
    // so the C library is asked whether daylight saving is on now.
    if (c.daylightDate.wMonth == 0) {
        EXPECT_EQ(answer, TIME_ZONE_ID_UNKNOWN);
    } else {
        const time_t now = time(nullptr);
        tm fields{};
        localtime_r(&now, &fields);
        EXPECT_EQ(answer, fields.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD);
    }
}

// Hours are on the clock in use before the change: Berlin's rule(10, 0, 5, 3) is the last Sunday
// of October at 03:00 summer time. Sydney starts daylight time in October and ends it in April, so
// its summer spans the new year.
INSTANTIATE_TEST_SUITE_P(
    Zones, TimeZoneRecord,
    testing::Values(ZoneCase{"Europe/Berlin", -60, -60, rule(10, 0, 5, 3), rule(3, 0, 5, 2), "CET", "CEST"},
                    ZoneCase{"Australia/Sydney", -600, -60, rule(4, 0, 1, 3), rule(10, 0, 1, 2), "AEST", "AEDT"},
                    ZoneCase{"America/New_York", 300, -60, rule(11, 0, 1, 2), rule(3, 0, 2, 2), "EST", "EDT"},
                    ZoneCase{"Asia/Tokyo", -540, 0, SYSTEMTIME{}, SYSTEMTIME{}, "JST", "JST"},
                    ZoneCase{"UTC", 0, 0, SYSTEMTIME{}, SYSTEMTIME{}, "UTC", "UTC"}),
    [](const testing::TestParamInfo<ZoneCase>& zoneInfo) {
        // Test names may hold only letters, digits and underscores, so Europe/Berlin becomes
        // Europe_Berlin.
        std::string name = zoneInfo.param.zone;
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        return name;
    });

// The same record is filled twice in one process, so a zone remembered from the first call would
// show as -60 in the second. The inner blocks end one zone setting before the next begins.
TEST(GetTimeZoneInformation, followsAChangeOfTZ)
{
    SKIP_WITHOUT_ZONE("Europe/Berlin");
    SKIP_WITHOUT_ZONE("Australia/Sydney");
    TIME_ZONE_INFORMATION record{};
    {
        ScopedTimeZone zone("Europe/Berlin");
        GetTimeZoneInformation(&record);
        EXPECT_EQ(record.Bias, -60);
    }
    {
        ScopedTimeZone zone("Australia/Sydney");
        GetTimeZoneInformation(&record);
        EXPECT_EQ(record.Bias, -600);
    }
    SetLastError(0);
    EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// ---- Conversions of the current zone ----

SYSTEMTIME toLocal(const SYSTEMTIME& universal, const TIME_ZONE_INFORMATION* zone = nullptr)
{
    // Starts zeroed, so a failed conversion that writes nothing also fails the caller's field
    // comparison. ASSERT_TRUE cannot be used in a function that returns a value.
    SYSTEMTIME local{};
    EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(zone, &universal, &local));
    return local;
}

// The reverse of toLocal, with the same defaults and the same handling of a failure.
SYSTEMTIME toUniversal(const SYSTEMTIME& local, const TIME_ZONE_INFORMATION* zone = nullptr)
{
    SYSTEMTIME universal{};
    EXPECT_TRUE(TzSpecificLocalTimeToSystemTime(zone, &local, &universal));
    return universal;
}

class TimeZoneTransitions : public testing::TestWithParam<const char*> {};

// Around every change of 2026 and 2040: the hour before and after, the last
// millisecond before, the skipped hour and the repeated one.
TEST_P(TimeZoneTransitions, matchTzdata)
{
    SKIP_WITHOUT_ZONE(GetParam());
    ScopedTimeZone zone(GetParam());
    TIME_ZONE_INFORMATION record{};
    GetTimeZoneInformation(&record);
    // The year 2040 lies beyond January 2038, where a 32-bit time_t ends.
    for (int year : {2026, 2040}) {
        const std::vector<int64_t> transitions = transitionsIn(year);
        // Exactly two changes are needed, one in each direction, so that both branches below are
        // reached.
        ASSERT_EQ(transitions.size(), 2u) << year;
        for (int64_t change : transitions) {
            SCOPED_TRACE(change);
            // A change is the first second with the new offset, so the second before it still has
            // the old one.
            const int64_t before = offsetAt(change - 1);
            const int64_t after = offsetAt(change);
            ASSERT_NE(before, after);
            // Universal to local.
            for (int64_t instant : {change - 3600, change - 1, change, change + 3600}) {
                // With 999 ms, change - 1 becomes the last millisecond before the change.
                const SYSTEMTIME universal = fieldsOfUnix(instant, 999);
                expectSameFields(toLocal(universal), fieldsOfUnix(instant + offsetAt(instant), 999));
                expectSameFields(toLocal(universal, &record), fieldsOfUnix(instant + offsetAt(instant), 999));
            }
            // Local to universal, away from the change.
            for (int64_t instant : {change - 7200, change + 7200}) {
                // Two hours keep clear of the skipped or repeated hour, so the local time has a
                // single meaning.
                const SYSTEMTIME local = fieldsOfUnix(instant + offsetAt(instant), 250);
                expectSameFields(toUniversal(local), fieldsOfUnix(instant, 250));
                expectSameFields(toUniversal(local, &record), fieldsOfUnix(instant, 250));
            }
            if (after > before) {
                // The skipped hour is read with the offset after the change.
                for (int64_t intoGap : {int64_t{0}, int64_t{1800}}) {
                    // In Berlin the spring change comes at 01:00 UTC, with offsets 3600 and 7200.
                    // Half an hour into the gap the wall clock reads 02:30, and taking off the new
                    // two hours gives 00:30 UTC.
                    const int64_t wallClock = change + before + intoGap;
                    expectSameFields(toUniversal(fieldsOfUnix(wallClock)), fieldsOfUnix(wallClock - after));
                }
            } else {
                // The repeated hour gives its first occurrence.
                const int64_t wallClock = change + after + 1800;
                // In Berlin the autumn change comes at 01:00 UTC, with offsets 7200 and 3600. The
                // wall clock reads 02:30 twice, and the first time, still at two hours, is 00:30
                // UTC.
                expectSameFields(toUniversal(fieldsOfUnix(wallClock)), fieldsOfUnix(wallClock - before));
                // The repeated hour excludes its end: 03:00 in Berlin occurs once, already on the
                // new offset, and is 02:00 UTC.
                expectSameFields(toUniversal(fieldsOfUnix(change + before)), fieldsOfUnix(change + before - after));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeZoneTransitions, testing::Values("Europe/Berlin", "Australia/Sydney"),
                         [](const testing::TestParamInfo<const char*>& zoneInfo) {
                             // The part before the slash is enough to tell these two zones apart
                             // and needs no replacement of characters.
                             const std::string name = zoneInfo.param;
                             return name.substr(0, name.find('/'));
                         });

// The current zone's record reaches back before its rule began.
TEST(TzSpecificLocalTimeToSystemTime, followsTheZonesHistory)
{
    SKIP_WITHOUT_ZONE("Europe/Berlin");
    ScopedTimeZone zone("Europe/Berlin");
    TIME_ZONE_INFORMATION record{};
    GetTimeZoneInformation(&record);
    const int64_t summer1975 = unixOf(1975, 7, 1, 12);
    ASSERT_EQ(offsetAt(summer1975), 3600); // no daylight saving then
    // The record's own rule would put July on summer time, two hours ahead. The expected single
    // hour shows that the zone's past offsets decide, even when a record is passed.
    expectSameFields(toLocal(fieldsOfUnix(summer1975), &record), fieldsOfUnix(summer1975 + 3600));
    expectSameFields(toUniversal(fieldsOfUnix(summer1975 + 3600), &record), fieldsOfUnix(summer1975));
}

TEST(TzSpecificLocalTimeToSystemTime, refusesAnotherZonesRecord)
{
    SKIP_WITHOUT_ZONE("Europe/Berlin");
    ScopedTimeZone zone("Europe/Berlin");
    TIME_ZONE_INFORMATION record{};
    GetTimeZoneInformation(&record);
    // Names play no part.
    TIME_ZONE_INFORMATION renamed = record;
    // Changing a name must not make the record count as another zone's: noon in January is still
    // 11:00 UTC.
    renamed.StandardName[0] = u'X';
    const SYSTEMTIME noon = date(2026, 1, 15, 12);
    expectSameFields(toUniversal(noon, &renamed), fieldsOfUnix(unixOf(2026, 1, 15, 11)));

    TIME_ZONE_INFORMATION other = record;
    // Half an hour off matches no longer the current zone, and both directions must refuse the
    // record with an error of its own instead of converting by it.
    other.Bias += 30;
    SYSTEMTIME result{};
    SetLastError(0);
    EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(&other, &noon, &result));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&other, &noon, &result));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(TzSpecificLocalTimeToSystemTime, refusesBadFields)
{
    // 2026 is not a leap year, so 29 February does not exist.
    const SYSTEMTIME bad = date(2026, 2, 29, 12);
    SYSTEMTIME result{};
    SetLastError(0);
    EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(nullptr, &bad, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &bad, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, nullptr, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SystemTimeToTzSpecificLocalTime, refusesALocalTimeBefore1601)
{
    SKIP_WITHOUT_ZONE("America/New_York");
    ScopedTimeZone zone("America/New_York");
    // New York is about five hours behind UTC, so 01:00 on this day falls on 31 December 1600
    // there. The input is valid; it is the result that has no accepted date.
    const SYSTEMTIME first = date(1601, 1, 1, 1);
    SYSTEMTIME result{};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &first, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}
