// Rectangles given by a corner and a signed extent.
#pragma once

#include "korvo/Geometry.h"

#include <cstdint>

namespace lvx {

// The same area with a non-negative width and height: a negative extent
// counts from the other corner.
korvo::CRect normalizeRect(int32_t x, int32_t y, int32_t width, int32_t height);

}
