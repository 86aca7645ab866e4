#include "lumivex/history/operations/OperationGreyScale.h"

namespace lvx {

void COperationGreyScale::mapRow(const uint8_t* source, uint8_t* target, int32_t width) const
{
    for (int32_t x = 0; x < width; ++x, source += 4, target += 4) {
        const auto grey = static_cast<uint8_t>(greyValue(source[2], source[1], source[0]));
        target[0] = grey;
        target[1] = grey;
        target[2] = grey;
        target[3] = source[3];
    }
}

}
