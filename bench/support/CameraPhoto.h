// A picture as a camera gives it, roughly: shading, a few hard edges and
// grain. The caller unloads the bitmap.
#pragma once

#include <FreeImage.h>

#include <algorithm>
#include <cstdint>

namespace benchsupport {

inline FIBITMAP* makeCameraPhoto(int32_t width, int32_t height)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    uint32_t grain = 12345;
    for (int32_t y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const bool object = ((x / 700 + y / 500) % 3 == 0) && (x % 700 > 120);
            const int shade = (x * 160 / width) + (y * 60 / height) + (object ? 40 : 0);
            line[x * 3] = static_cast<BYTE>(std::clamp(shade / 2 + 50 + noise, 0, 255));
            line[x * 3 + 1] = static_cast<BYTE>(std::clamp(shade * 3 / 4 + 30 + noise, 0, 255));
            line[x * 3 + 2] = static_cast<BYTE>(std::clamp(shade + 20 + noise, 0, 255));
        }
    }
    return bitmap;
}

}
