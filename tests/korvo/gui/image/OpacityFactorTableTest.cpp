#include "korvo/gui/image/OpacityFactorTable.h"

#include <gtest/gtest.h>

using korvo::gui::COpacityFactorTable;

TEST(OpacityFactorTable, holdsTheFixedPointFractions)
{
    const auto& factors = COpacityFactorTable::instance().factors;
    const std::pair<int, uint32_t> expected[] = {{0, 1}, {1, 258}, {127, 32640}, {128, 32897}, {255, 65537}};
    for (const auto& [alpha, factor] : expected)
        EXPECT_EQ(factors[alpha], factor) << "alpha " << alpha;
}

// What blending relies on: a multiplication and a shift give x * a / 255
// rounded down, so full alpha keeps a component and zero alpha removes it.
TEST(OpacityFactorTable, scalingByAFactorDividesBy255Exactly)
{
    const auto& factors = COpacityFactorTable::instance().factors;
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (uint32_t component = 0; component < 256; ++component)
            ASSERT_EQ((component * factors[alpha]) >> 16, component * alpha / 255)
                << "component " << component << ", alpha " << alpha;
    }
}
