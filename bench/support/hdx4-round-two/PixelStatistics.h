// Round two's enhancement library (namespace hdx4roundtwo): lumivex/hdx4 at
// commit 591c42bc, only its includes and namespace changed; the reference
// the optimization's judge holds casts and cost to (bench/README.md).
//
// What the optimization needs to know of a picture, gathered in a pass
// over its visible pixels (alpha above 0): a histogram of each colour
// channel, a luminance histogram and, for the pixels none of whose channels
// is clipped (the ones that still show the colour of the light), the count
// and channel sums by tone and neutrality and by chromaticity, the count of
// white pixels, and the white point with the count of pixels at it (a
// second pass). A large picture is sampled in evenly spread runs of
// pixels, enough for every figure the plan reads.
// Integers only, so every machine gets the same numbers.
#pragma once

#include <array>
#include <cstdint>

namespace hdx4roundtwo {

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

// A channel at this value or above may have been cut off.
inline constexpr int32_t clippedValue = 250;
// Tones are luminance / 8; neutrality is the smallest channel over the
// largest in 32 steps, 31 for grey.
inline constexpr int32_t toneCount = 32;
inline constexpr int32_t neutralityCount = 32;
// Chromaticity: blue over green and red over green in stops, in steps of
// 1/chromaStepsPerStop from -chromaSteps/2 on; pixels darker than
// darkestChromaLuminance or beyond the range are not counted.
inline constexpr int32_t chromaStepsPerStop = 16;
inline constexpr int32_t chromaSteps = 64;
inline constexpr int32_t darkestChromaLuminance = 32;
// The white point: each channel's value with 1/whitePointShare of the pixels
// above it; a pixel within the band below it in every channel is at it.
inline constexpr uint64_t whitePointShare = 20000;
inline constexpr int32_t whitePointBand = 6;

struct SColourSum {
    uint64_t count = 0;
    // By byte index: blue, green, red.
    std::array<uint64_t, 3> channel{};
};

struct SPixelStatistics {
    // By byte index (blue, green, red), then value.
    std::array<std::array<uint64_t, 256>, 3> channel{};
    std::array<uint64_t, 256> luminance{};
    // Of the unclipped pixels, by tone, then neutrality.
    std::array<std::array<SColourSum, neutralityCount>, toneCount> unclipped{};
    // Of the unclipped pixels, by blue over green, then red over green.
    std::array<std::array<SColourSum, chromaSteps>, chromaSteps> chroma{};
    // The pixels all of whose channels are clipped: white.
    uint64_t white = 0;
    // By byte index; and the pixels at it.
    std::array<int32_t, 3> whitePoint{};
    uint64_t atWhitePoint = 0;
    uint64_t count = 0;
};

// log2(value) in 1/chromaStepsPerStop stops, rounded; 0 is taken as 1/2.
int32_t stopSteps(int32_t value);

SPixelStatistics gatherPixelStatistics(const uint8_t* pixels, int64_t pixelCount);

}
