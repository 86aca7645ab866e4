/*
 * Rebuilds the transparency table of an 8-bit bitmap so that the only entry cleared is the file's
 * tRNS level, scaled as the pixels are.
 */
#include "lumivex/image/formats/PngGreyTransparency.h"

#include <array>

namespace lvx {

void markTransparentGreyLevel(FIBITMAP* bitmap, const SPngFile& file)
{
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 8
        || FreeImage_GetTransparencyCount(bitmap) == 0)
        return;
    if (!file.greyTransparentLevel || (file.bitDepth != 1 && file.bitDepth != 2 && file.bitDepth != 4))
        return;
    const uint32_t highestLevel = (1u << file.bitDepth) - 1;
    const uint32_t level = *file.greyTransparentLevel;
    std::array<BYTE, 256> table{};
    table.fill(0xFF);
    // 255 divides evenly by 1, 3 and 15, so the scaling is exact: level 5 of 4 bits clears entry
    // 85.
    if (level <= highestLevel)
        table[level * 255 / highestLevel] = 0;
    FreeImage_SetTransparencyTable(bitmap, table.data(), static_cast<int>(table.size()));
}

}
