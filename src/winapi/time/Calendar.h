// Arithmetic of the proleptic Gregorian calendar: leap years, month
// lengths, days counted from 1970-01-01 and weekdays. Months run from 1 to
// 12, days of the month from 1.
#pragma once

#include <cstdint>

namespace winapi::calendar {

inline constexpr int64_t secondsPerDay = 86400;
inline constexpr int64_t millisecondsPerDay = secondsPerDay * 1000;

struct CivilDate {
    int64_t year;
    int64_t month;
    int64_t day;
};

// The quotient rounded toward minus infinity; `divisor` is positive.
constexpr int64_t floorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

constexpr bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline constexpr int64_t daysOfMonthsInCommonYear[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int64_t daysInMonth(int64_t year, int64_t month)
{
    return month == 2 && isLeapYear(year) ? 29 : daysOfMonthsInCommonYear[month - 1];
}

// Days since 1970-01-01 of a date.
constexpr int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The date of a count of days since 1970-01-01.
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

// 0 for Sunday; 1970-01-01 was a Thursday.
constexpr int64_t dayOfWeek(int64_t daysSince1970)
{
    return ((daysSince1970 % 7) + 11) % 7;
}

}
