// One resampling of 32-bit pixels to a thumbnail's size: a triangle filter
// widened to the reduction, as FreeImage's bilinear rescaling, first along
// the rows and then down the columns. Bytes 0 to 2 of each pixel are
// filtered; byte 3 becomes 255.
#pragma once

#include "korvo/Geometry.h"

#include <cstdint>

namespace lvx {

void resamplePixels(const uint8_t* source, korvo::CSize sourceSize, int32_t sourceStride, uint8_t* target,
                    korvo::CSize targetSize, int32_t targetStride);

}
