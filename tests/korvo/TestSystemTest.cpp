// The test system's calendar stands under every test that reads times through
// it, so its break-down is checked here against known dates.
#include "support/TestSystem.h"

#include <gtest/gtest.h>

using namespace korvo;

namespace {

// The int64_t first factor makes the whole product 64-bit; 86,400,000,000 would overflow a 32-bit
// int.
constexpr int64_t microsPerDay = int64_t{86400} * 1000 * 1000;

TEST(TestSystem, breaksTimesDownInUtc)
{
    // Times are microseconds counted from 1900-01-01, negative before it. The ninth expected
    // number is the day of the week with Sunday as 0, so the epoch, a Monday, has 1. For the leap
    // day, 100 years of 365 days plus 24 leap days reach 2000-01-01 at day 36524, and 31 + 28 more
    // give 36583.
    const struct {
        const char* name;
        int64_t time;
        SDateTime expected;
    } cases[] = {
        {"epoch", 0, {1900, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"sub-millisecond", 1500, {1900, 1, 1, 0, 0, 0, 1, 500, 1, 0, 0}},
        {"before the epoch", -1, {1899, 12, 31, 23, 59, 59, 999, 999, 0, 0, 0}},
        {"1970", 25567 * microsPerDay, {1970, 1, 1, 0, 0, 0, 0, 0, 4, 0, 0}},
        {"leap day",
         36583 * microsPerDay + ((12 * 60 + 34) * 60 + 56) * int64_t{1000000} + 789000,
         {2000, 2, 29, 12, 34, 56, 789, 0, 2, 0, 0}},
    };
    const P<testsupport::CTestSystem> system = adopt(new testsupport::CTestSystem);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Local and UTC break-downs are held to the same expected fields, so the test system's
        // local time has no offset.
        for (bool local : {false, true}) {
            SDateTime fields;
            // Starting from 7 shows that the call itself writes the zeros checked below.
            fields.zoneBias = 7;
            fields.utcOffset = 7;
            if (local)
                system->breakDownLocalTime(fields, c.time);
            else
                system->breakDownUtcTime(fields, c.time);
            const SDateTime& e = c.expected;
            EXPECT_EQ(fields.year, e.year);
            EXPECT_EQ(fields.month, e.month);
            EXPECT_EQ(fields.day, e.day);
            EXPECT_EQ(fields.hour, e.hour);
            EXPECT_EQ(fields.minute, e.minute);
            EXPECT_EQ(fields.second, e.second);
            EXPECT_EQ(fields.millisecond, e.millisecond);
            EXPECT_EQ(fields.microsecond, e.microsecond);
            EXPECT_EQ(fields.dayOfWeek, e.dayOfWeek);
            EXPECT_EQ(fields.zoneBias, 0);
            EXPECT_EQ(fields.utcOffset, 0);
        }
    }
}

TEST(TestSystem, theClockIsWhatTheTestSets)
{
    const P<testsupport::CTestSystem> system = adopt(new testsupport::CTestSystem);
    system->setTimeMillis(1234);
    EXPECT_EQ(system->getTimeMillis(), 1234);
    EXPECT_EQ(system->getTime(), 1234000);
    SDateTime fields;
    // 61001 ms is 60000 + 1000 + 1, hence one minute, one second and one millisecond.
    system->breakDownLocalTimeMillis(fields, 61001);
    EXPECT_EQ(fields.minute, 1);
    EXPECT_EQ(fields.second, 1);
    EXPECT_EQ(fields.millisecond, 1);
}

}
