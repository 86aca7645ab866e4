// What the optimization needs to know of a picture, gathered in one pass
// over its visible pixels (alpha above 0): a luminance histogram, the sum of
// each colour channel and the sum of the pixels' chroma (largest channel
// less smallest). Integers only, so every machine gets the same numbers.
#pragma once

#include <array>
#include <cstdint>

namespace hdx4 {

// Byte indexes within a pixel of format code 2.
inline constexpr int blueByte = 0;
inline constexpr int greenByte = 1;
inline constexpr int redByte = 2;
inline constexpr int alphaByte = 3;

// Rec. 601 weights in 1/256: the same luminance everywhere in the library.
inline int32_t luminanceOf(int32_t blue, int32_t green, int32_t red)
{
    return (29 * blue + 150 * green + 77 * red + 128) >> 8;
}

struct SPixelStatistics {
    std::array<uint64_t, 256> luminance{};
    // By byte index: blue, green, red.
    std::array<uint64_t, 3> channelSum{};
    uint64_t chromaSum = 0;
    uint64_t count = 0;
};

SPixelStatistics gatherPixelStatistics(const uint8_t* pixels, int64_t pixelCount);

}
