// Time zones for tests: TZ set for one test, a skip when tzdata lacks the
// zone, and the C library's view of the zone as the reference.
#pragma once

#include "support/ScopedEnvironment.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : m_environment("TZ", std::string(zone)) { tzset(); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Members die in reverse order: TZ comes back first, then tzset reads it.
    struct SRereadZone {
        ~SRereadZone() { tzset(); }
    };
    SRereadZone m_reread;
    ScopedEnvironment m_environment;
};

// UTC seconds of a calendar time.
inline int64_t unixOf(int year, int month, int day, int hour = 0, int minute = 0)
{
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    return static_cast<int64_t>(timegm(&fields));
}

// Seconds east of UTC in the current zone at an instant.
inline int64_t offsetAt(int64_t unixSeconds)
{
    const auto time = static_cast<time_t>(unixSeconds);
    tm fields{};
    localtime_r(&time, &fields);
    return fields.tm_gmtoff;
}

// Instants at which tzdata's offset changes in the year (whole hours only).
inline std::vector<int64_t> transitionsIn(int year)
{
    std::vector<int64_t> found;
    const int64_t end = unixOf(year + 1, 1, 1);
    int64_t previous = offsetAt(unixOf(year, 1, 1));
    for (int64_t probe = unixOf(year, 1, 1) + 3600; probe < end; probe += 3600) {
        const int64_t offset = offsetAt(probe);
        if (offset != previous)
            found.push_back(probe);
        previous = offset;
    }
    return found;
}

// Whether the C library knows the zone ("UTC" needs no tzdata).
inline bool zoneInstalled(const std::string& zone)
{
    return zone == "UTC" || ::access(("/usr/share/zoneinfo/" + zone).c_str(), R_OK) == 0;
}

}

#define SKIP_WITHOUT_ZONE(zone)                                                                                     \
    if (!testsupport::zoneInstalled(zone))                                                                          \
    GTEST_SKIP() << "tzdata has no " << (zone)
