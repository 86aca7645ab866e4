/*
 * Looks through the alpha bytes row by row and, only when all are 0, writes 255 over them in a
 * second pass.
 */
#include "lumivex/image/formats/BitmapAlpha.h"

namespace lvx {

namespace {

constexpr BYTE opaqueAlpha = 0xFF;

bool hasNonZeroAlpha(const SPixelRows& rows)
{
    for (uint32_t y = 0; y < rows.height; ++y) {
        const uint8_t* line = rows.row(y);
        // A whole row at a time, which the compiler vectorises.
        uint8_t any = 0;
        for (uint32_t x = 0; x < rows.width; ++x)
            any |= line[size_t{x} * 4 + FI_RGBA_ALPHA];
        // One set byte settles it: a single pixel of alpha 1 keeps the whole picture unchanged.
        if (any != 0)
            return true;
    }
    return false;
}

}

void makeOpaqueWhenAlphaIsAllZero(const SPixelRows& rows)
{
    if (hasNonZeroAlpha(rows))
        return;
    for (uint32_t y = 0; y < rows.height; ++y) {
        uint8_t* line = rows.row(y);
        for (uint32_t x = 0; x < rows.width; ++x)
            line[size_t{x} * 4 + FI_RGBA_ALPHA] = opaqueAlpha;
    }
}

}
