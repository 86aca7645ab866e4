/*
 * Checks the arithmetic of handle ranges, given as first value, end and step. A counter walks its
 * range from the start and gives an empty optional once the values run out, while contains answers
 * for a single value without a counter. Both treat the end as exclusive.
 */
#include "winapi/support/HandleRanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using winapi::HandleCounter;
using winapi::HandleRange;

namespace {

std::vector<uintptr_t> everyValue(const HandleRange& range)
{
    HandleCounter counter(range);
    std::vector<uintptr_t> values;
    while (const std::optional<uintptr_t> value = counter.next())
        values.push_back(*value);
    return values;
}

}

TEST(HandleCounter, givesEachValueOfItsRangeOnceThenNoMore)
{
    constexpr uintptr_t top = UINTPTR_MAX;
    struct Case {
        const char* name;
        HandleRange range;
        std::vector<uintptr_t> values;
    };
    // In the second case 0x10C + 4 is 0x110, past the end 0x10E, so the count stops. In the last
    // case top - 3 plus 4 wraps to 0, which must end the count and not restart it from low
    // addresses.
    const Case cases[] = {
        {"whole steps", {0x100, 0x110, 4}, {0x100, 0x104, 0x108, 0x10C}},
        {"a last step cut short", {0x100, 0x10E, 4}, {0x100, 0x104, 0x108, 0x10C}},
        {"one value", {0x40, 0x41, 16}, {0x40}},
        {"empty", {0x40, 0x40, 4}, {}},
        {"at the top of the address space", {top - 11, top, 4}, {top - 11, top - 7, top - 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(everyValue(c.range), c.values);
    }
}

TEST(HandleCounter, staysUsedUp)
{
    HandleCounter counter(HandleRange{0x100, 0x108, 4});
    EXPECT_EQ(counter.next(), std::optional<uintptr_t>(0x100));
    EXPECT_EQ(counter.next(), std::optional<uintptr_t>(0x104));
    // Further calls must not step on past the end or start over.
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(counter.next(), std::nullopt);
}

TEST(HandleRange, containsOnlyItsOwnSteps)
{
    constexpr HandleRange range{0x100, 0x110, 4};
    struct Case {
        uintptr_t value;
        bool contained;
    };
    // Refused are the step below the start (0xFC), the end itself (0x110), a value between two
    // steps (0x102) and null.
    const Case cases[] = {
        {0x100, true}, {0x10C, true}, {0xFC, false}, {0x110, false}, {0x102, false}, {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(range.contains(c.value), c.contained);
    }
}
