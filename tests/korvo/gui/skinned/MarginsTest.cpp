// The content rectangle rule: pixel margins, and factors that share out the
// free length, truncated toward zero.
#include "korvo/gui/skinned/Margins.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui::skin;

TEST(SkinMargins, applyMarginsSharesTheFreeLengthByFactors)
{
    struct SCase {
        const char* name;
        SFactorMargins margins;
        CRect expected;
    };
    const CRect outer{5, 7, 100, 50};
    const SCase cases[] = {
        {"plain pixels", {10, 2, 10, 3}, {15, 9, 80, 45}},
        {"quarter of the free width", {10, 0, 10, 0, 0.25}, {35, 7, 60, 50}},
        {"truncated share", {10, 0, 10, 0, 0.3}, {39, 7, 56, 50}},
        {"centred, no width", {10, 0, 10, 0, 0.5, 0, 0.5}, {55, 7, 0, 50}},
        {"at the right margin", {10, 0, 10, 0, 1.0}, {95, 7, 0, 50}},
        {"vertical factors", {0, 4, 0, 6, 0, 0.5, 0, 0.25}, {5, 31, 100, 10}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(applyMargins(outer, c.margins), c.expected) << c.name;
}

TEST(SkinMargins, effectiveMarginsAddTheSharesToThePixels)
{
    EXPECT_EQ(effectiveMargins({10, 0, 10, 0, 0.25}, {100, 20}), (SMargins{30, 0, 10, 0}));
    EXPECT_EQ(effectiveMargins({10, 0, 10, 0, 0.3}, {100, 20}), (SMargins{34, 0, 10, 0}));
    // A negative free length gives a share truncated toward zero.
    EXPECT_EQ(effectiveMargins({10, 0, 10, 0, 0.3}, {15, 20}), (SMargins{9, 0, 10, 0}));
}
