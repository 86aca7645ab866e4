// The pixels of a picture as a camera gives it, roughly: shading, a few hard
// edges and grain, for the benchmarks' photos in any image format.
#pragma once

#include <algorithm>
#include <cstdint>

namespace benchsupport {

struct SCameraPixel {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
};

// The pixel at (x, y); `grain` carries the noise from one pixel to the next,
// row by row from the top (start it at 12345).
inline SCameraPixel cameraPixel(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t& grain)
{
    grain = grain * 1664525u + 1013904223u;
    const int noise = static_cast<int>(grain >> 28) - 8;
    const bool object = ((x / 700 + y / 500) % 3 == 0) && (x % 700 > 120);
    const int shade = (x * 160 / width) + (y * 60 / height) + (object ? 40 : 0);
    return {static_cast<uint8_t>(std::clamp(shade / 2 + 50 + noise, 0, 255)),
            static_cast<uint8_t>(std::clamp(shade * 3 / 4 + 30 + noise, 0, 255)),
            static_cast<uint8_t>(std::clamp(shade + 20 + noise, 0, 255))};
}

}
