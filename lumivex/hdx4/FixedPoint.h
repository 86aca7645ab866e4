// The library's one fixed-point unit: gains, shares and factors are whole
// numbers of 1/65536, so every machine gets the same numbers.
#pragma once

#include <cstdint>

namespace hdx4 {

inline constexpr int64_t fixedPointUnit = 65536;

}
