#include "lumivex/hdx4/PixelStatistics.h"

#include <algorithm>

namespace hdx4 {

namespace {

// Pictures up to this many pixels are read whole; larger ones in runs of
// runLength pixels, one run in every so many. The run length is prime, so
// the runs drift across the columns of any usual picture width.
constexpr int64_t wholePictureLimit = int64_t{1} << 20;
constexpr int64_t runLength = 1021;

// neutralityCount / (largest + 1) in 1/65536: the neutrality without a
// division per pixel.
constexpr std::array<uint32_t, 256> neutralityFactors = [] {
    std::array<uint32_t, 256> factors{};
    for (uint32_t largest = 0; largest < 256; ++largest)
        factors[largest] = (uint32_t{neutralityCount} << 16) / (largest + 1);
    return factors;
}();

void gatherRun(SPixelStatistics& statistics, const uint8_t* pixels, int64_t pixelCount)
{
    for (const uint8_t* pixel = pixels; pixel != pixels + pixelCount * 4; pixel += 4) {
        if (pixel[alphaByte] == 0)
            continue;
        const int32_t blue = pixel[blueByte];
        const int32_t green = pixel[greenByte];
        const int32_t red = pixel[redByte];
        const int32_t luminance = luminanceOf(blue, green, red);
        ++statistics.channel[blueByte][static_cast<size_t>(blue)];
        ++statistics.channel[greenByte][static_cast<size_t>(green)];
        ++statistics.channel[redByte][static_cast<size_t>(red)];
        ++statistics.luminance[static_cast<size_t>(luminance)];
        const int32_t largest = std::max({blue, green, red});
        const int32_t smallest = std::min({blue, green, red});
        if (largest >= clippedValue) {
            statistics.white += smallest >= clippedValue ? 1 : 0;
            continue;
        }
        const uint32_t neutrality = (static_cast<uint32_t>(smallest) * neutralityFactors[static_cast<size_t>(largest)]) >> 16;
        SColourSum& sum = statistics.unclipped[static_cast<size_t>(luminance >> 3)][neutrality];
        ++sum.count;
        sum.channel[blueByte] += static_cast<uint32_t>(blue);
        sum.channel[greenByte] += static_cast<uint32_t>(green);
        sum.channel[redByte] += static_cast<uint32_t>(red);
    }
}

}

SPixelStatistics gatherPixelStatistics(const uint8_t* pixels, int64_t pixelCount)
{
    SPixelStatistics statistics;
    if (pixelCount <= wholePictureLimit) {
        gatherRun(statistics, pixels, pixelCount);
    } else {
        const int64_t runsApart = (pixelCount + wholePictureLimit - 1) / wholePictureLimit;
        for (int64_t start = 0; start < pixelCount; start += runLength * runsApart)
            gatherRun(statistics, pixels + start * 4, std::min(runLength, pixelCount - start));
    }
    for (const uint64_t count : statistics.luminance)
        statistics.count += count;
    return statistics;
}

}
