// Where the main frame goes at start: the stored placement, or 90 % of the
// work area centred when nothing (or only half a position) was stored.
#pragma once

#include "korvo/Geometry.h"

#include <cstdint>
#include <limits>

namespace lvx {

struct SStoredPlacement {
    // The value of a position that was never stored.
    static constexpr int32_t unset = std::numeric_limits<int32_t>::min();

    int32_t x = unset;
    int32_t y = unset;
    // -1: never stored.
    int32_t width = -1;
    int32_t height = -1;
    bool maximized = false;
};

struct SPlacement {
    korvo::CRect rect;
    // Centred on the work area once the rectangle is set.
    bool centred = false;
    // Maximized after the normal rectangle was set.
    bool maximized = false;
};

SPlacement placementOf(const SStoredPlacement& stored, int32_t workAreaWidth, int32_t workAreaHeight);

}
