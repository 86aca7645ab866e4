// A picture of 32-bit pixels turned by whole quarter turns, copied pixel
// for pixel into one new picture of the same format; the copy runs in tiles
// so that the rows read and the rows written both stay in the cache.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/image/RGBAImage.h"

#include <cstdint>

namespace lvx {

// Clockwise quarter turns, 0 .. 3 (0 copies); `setBits` are set in every
// pixel of the copy (a native-endian 32-bit value), as the alpha bits of a
// picture taken as opaque. The result is not marked opaque; null for a
// picture that is not 32 bits a pixel.
korvo::P<korvo::gui::IRGBAImage> quarterTurnedCopy(const korvo::gui::IRGBAImage& picture, int32_t quarters,
                                                   uint32_t setBits = 0);

}
