// Conversions into int32_t that stop at the ends of its range instead of
// overflowing: for sizes and positions computed from values near those ends.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvo {

inline int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Cuts toward zero; NaN gives 0.
inline int32_t truncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, lowest, highest));
}

}
