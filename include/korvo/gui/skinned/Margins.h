// Margins of skin elements and the content rectangle rule: pixel margins,
// and factor margins that also share out a part of the free length.
#pragma once

#include "korvo/Geometry.h"

#include <cstdint>

namespace korvo::gui::skin {

struct SMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const SMargins&, const SMargins&) = default;
};

struct SFactorMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    double leftFactor = 0.0;
    double topFactor = 0.0;
    double rightFactor = 0.0;
    double bottomFactor = 0.0;

    friend bool operator==(const SFactorMargins&, const SFactorMargins&) = default;
};

// The margins in effect for an outer size: each factor takes its share of
// the length left free by the pixel margins, truncated toward zero.
SMargins effectiveMargins(const SFactorMargins& margins, CSize outer);

// The outer rectangle reduced by the effective margins.
CRect applyMargins(const CRect& outer, const SFactorMargins& margins);

}
