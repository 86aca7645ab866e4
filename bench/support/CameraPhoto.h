// A picture as a camera gives it, roughly: shading, a few hard edges and
// grain. The caller unloads the bitmap.
#pragma once

#include "CameraShading.h"

#include <FreeImage.h>

#include <cstdint>

namespace benchsupport {

inline FIBITMAP* makeCameraPhoto(int32_t width, int32_t height)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    uint32_t grain = 12345;
    for (int32_t y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const SCameraPixel pixel = cameraPixel(x, y, width, height, grain);
            line[x * 3] = pixel.blue;
            line[x * 3 + 1] = pixel.green;
            line[x * 3 + 2] = pixel.red;
        }
    }
    return bitmap;
}

}
