#include "lumivex/history/operations/OperationInverse.h"

namespace lvx {

void COperationInverse::mapRow(const uint8_t* source, uint8_t* target, int32_t width) const
{
    for (int32_t x = 0; x < width; ++x, source += 4, target += 4) {
        target[0] = static_cast<uint8_t>(255 - source[0]);
        target[1] = static_cast<uint8_t>(255 - source[1]);
        target[2] = static_cast<uint8_t>(255 - source[2]);
        target[3] = source[3];
    }
}

}
