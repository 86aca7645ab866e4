// Finds the connected areas of red pixels in a buffer.
#pragma once

#include "korvo/IBase.h"
#include "redeye/ProgressReactor.h"

#include <cstdint>

namespace imgu {

class IPixelCollector : public virtual korvo::IBase {
public:
    // Replaces the collector's areas with the 4-connected areas of pixels
    // whose red byte is not 0 in the packed buffer (4 bytes per pixel) that
    // have at least minPoints points and a box of at least minWidth x
    // minHeight pixels, in the order of their first pixel.
    virtual void findAllPixelAreas(const uint8_t* buffer, int32_t width, int32_t height, int32_t minPoints,
                                   int32_t minWidth, int32_t minHeight, IProgressReactor* reactor) = 0;
};

}
