/*
 * Checks the calendar arithmetic that turns dates into day numbers counted from 1970-01-01 and
 * back. Fixed cases pin leap years, month lengths, weekdays and the ends of the range. A long walk
 * then derives each next date from the month lengths and compares it with the conversions, so the
 * functions check one another. Floor division is tested on its own, as days before 1970 are
 * negative.
 */
#include "winapi/time/Calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace winapi::calendar;

TEST(Calendar, leapYearsAndMonthLengths)
{
    struct Case {
        int64_t year;
        bool leap;
    };
    // Century years are leap only when divisible by 400: 1600, 2000 and 2400 are, 1700, 1900 and
    // 2100 are not.
    const Case cases[] = {{1600, true},  {1601, false}, {1700, false}, {1900, false}, {2000, true},
                          {2023, false}, {2024, true},  {2100, false}, {2400, true},  {30827, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(isLeapYear(c.year), c.leap);
        EXPECT_EQ(daysInMonth(c.year, 2), c.leap ? 29 : 28);
    }
    const int64_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int64_t month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(daysInMonth(2023, month), lengths[month - 1]);
    }
}

TEST(Calendar, datesAsDaysSince1970)
{
    struct Case {
        int64_t year, month, day;
        int64_t days;
        int64_t weekday;
    };
    // Weekdays count from Sunday as 0. Negative days need a remainder that is not negative:
    // -134774 + 4 is -134770, which leaves 1 (Monday) modulo 7, where C++'s % would give -6.
    const Case cases[] = {
        {1970, 1, 1, 0, 4}, // a Thursday
        {1969, 12, 31, -1, 3},        {2000, 2, 29, 11016, 2},  {2000, 3, 1, 11017, 3},
        {2024, 2, 29, 19782, 4},      {1601, 1, 1, -134774, 1}, // where FILETIME starts
        {30827, 12, 31, 10540167, 5}, // the last day a SYSTEMTIME holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), c.days);
        const CivilDate date = civilFromDays(c.days);
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
        EXPECT_EQ(dayOfWeek(c.days), c.weekday);
    }
}

// Day by day across four centuries (1600 to 2400, both kinds of century
// year): each day follows the one before, and both directions agree.
TEST(Calendar, consecutiveDaysFollowTheMonthLengths)
{
    // Starting one day early makes the first step cross into 1600.
    const int64_t first = daysFromCivil(1599, 12, 31);
    const int64_t last = daysFromCivil(2401, 1, 1);
    CivilDate previous = civilFromDays(first);
    for (int64_t days = first + 1; days <= last; ++days) {
        const CivilDate date = civilFromDays(days);
        const bool monthEnds = previous.day == daysInMonth(previous.year, previous.month);
        const bool yearEnds = monthEnds && previous.month == 12;
        // For example, 1700-02-28 ends its month and leads to 1700-03-01, while 1600-02-28 leads
        // to the 29th.
        const CivilDate expected = yearEnds ? CivilDate{previous.year + 1, 1, 1}
            : monthEnds                     ? CivilDate{previous.year, previous.month + 1, 1}
                                            : CivilDate{previous.year, previous.month, previous.day + 1};
        // Asserts rather than expects, since one wrong day could otherwise repeat over some
        // 292,000 steps.
        ASSERT_EQ(date.year, expected.year) << days;
        ASSERT_EQ(date.month, expected.month) << days;
        ASSERT_EQ(date.day, expected.day) << days;
        ASSERT_EQ(daysFromCivil(date.year, date.month, date.day), days);
        ASSERT_EQ(dayOfWeek(days), (dayOfWeek(days - 1) + 1) % 7) << days;
        previous = date;
    }
}

TEST(Calendar, floorDivideRoundsDown)
{
    struct Case {
        int64_t value, divisor, quotient;
    };
    // Plain C++ division gives -3 for -7 / 2, but rounding down gives -4. The exact -8 / 2 must
    // stay -4, which catches a version that subtracts one from every negative quotient.
    const Case cases[] = {
        {7, 2, 3}, {-7, 2, -4}, {-8, 2, -4}, {0, 5, 0}, {-1, secondsPerDay, -1}, {secondsPerDay, secondsPerDay, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " / " << c.divisor);
        EXPECT_EQ(floorDivide(c.value, c.divisor), c.quotient);
    }
}
