// Round two's enhancement library (namespace hdx4roundtwo): lumivex/hdx4 at
// commit 591c42bc, only its includes and namespace changed; the reference
// the optimization's judge holds casts and cost to (bench/README.md).

#include "PixelStatistics.h"

#include <algorithm>

namespace hdx4roundtwo {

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

// log2(value) in 1/chromaStepsPerStop stops, rounded; 0 taken as 1/2.
constexpr std::array<int32_t, 256> logSteps = [] {
    std::array<int32_t, 256> steps{};
    for (int32_t value = 0; value < 256; ++value) {
        // The value as 2^exponent * mantissa / 2^24, mantissa in [1, 2); the
        // fraction's bits by squaring the mantissa.
        uint64_t mantissa = static_cast<uint64_t>(std::max(value * 2, 1)) << 24;
        int32_t exponent = -1;
        while (mantissa >= (uint64_t{2} << 24)) {
            mantissa >>= 1;
            ++exponent;
        }
        int32_t fraction = 0;
        for (int32_t bit = chromaStepsPerStop * 2; bit > 1; bit /= 2) {
            mantissa = mantissa * mantissa >> 24;
            fraction *= 2;
            if (mantissa >= (uint64_t{2} << 24)) {
                mantissa >>= 1;
                ++fraction;
            }
        }
        // fraction in 1/(2 chromaStepsPerStop) stops: round to steps.
        steps[static_cast<size_t>(value)] = exponent * chromaStepsPerStop + (fraction + 1) / 2;
    }
    return steps;
}();

void addTo(SColourSum& sum, int32_t blue, int32_t green, int32_t red)
{
    ++sum.count;
    sum.channel[blueByte] += static_cast<uint32_t>(blue);
    sum.channel[greenByte] += static_cast<uint32_t>(green);
    sum.channel[redByte] += static_cast<uint32_t>(red);
}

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
        const uint32_t neutrality =
            (static_cast<uint32_t>(smallest) * neutralityFactors[static_cast<size_t>(largest)]) >> 16;
        addTo(statistics.unclipped[static_cast<size_t>(luminance >> 3)][neutrality], blue, green, red);
        if (luminance < darkestChromaLuminance)
            continue;
        const int32_t greenSteps = logSteps[static_cast<size_t>(green)];
        const auto blueOverGreen =
            static_cast<uint32_t>(logSteps[static_cast<size_t>(blue)] - greenSteps + chromaSteps / 2);
        const auto redOverGreen =
            static_cast<uint32_t>(logSteps[static_cast<size_t>(red)] - greenSteps + chromaSteps / 2);
        if (blueOverGreen < chromaSteps && redOverGreen < chromaSteps)
            addTo(statistics.chroma[blueOverGreen][redOverGreen], blue, green, red);
    }
}

// Pictures up to wholePictureLimit pixels whole, larger ones in spread runs.
template <class RunFunction>
void forEachSampledRun(const uint8_t* pixels, int64_t pixelCount, RunFunction function)
{
    if (pixelCount <= wholePictureLimit) {
        function(pixels, pixelCount);
        return;
    }
    const int64_t runsApart = (pixelCount + wholePictureLimit - 1) / wholePictureLimit;
    for (int64_t start = 0; start < pixelCount; start += runLength * runsApart)
        function(pixels + start * 4, std::min(runLength, pixelCount - start));
}

void countAtWhitePoint(SPixelStatistics& statistics, const uint8_t* pixels, int64_t pixelCount)
{
    const auto& point = statistics.whitePoint;
    const int32_t blueFrom = point[blueByte] - whitePointBand;
    const int32_t greenFrom = point[greenByte] - whitePointBand;
    const int32_t redFrom = point[redByte] - whitePointBand;
    uint64_t counted = 0;
    for (const uint8_t* pixel = pixels; pixel != pixels + pixelCount * 4; pixel += 4) {
        counted += pixel[alphaByte] != 0 && pixel[blueByte] >= blueFrom && pixel[greenByte] >= greenFrom
            && pixel[redByte] >= redFrom;
    }
    statistics.atWhitePoint += counted;
}

}

int32_t stopSteps(int32_t value)
{
    return logSteps[static_cast<size_t>(std::clamp(value, 0, 255))];
}

SPixelStatistics gatherPixelStatistics(const uint8_t* pixels, int64_t pixelCount)
{
    SPixelStatistics statistics;
    forEachSampledRun(pixels, pixelCount,
                      [&statistics](const uint8_t* run, int64_t runCount) { gatherRun(statistics, run, runCount); });
    for (const uint64_t count : statistics.luminance)
        statistics.count += count;
    // Each channel's top, then the pixels at all three.
    const uint64_t above = statistics.count / whitePointShare;
    for (size_t channel = 0; channel < 3; ++channel) {
        int32_t value = 255;
        for (uint64_t counted = 0; value > 0; --value) {
            counted += statistics.channel[channel][static_cast<size_t>(value)];
            if (counted > above)
                break;
        }
        statistics.whitePoint[channel] = value;
    }
    forEachSampledRun(pixels, pixelCount, [&statistics](const uint8_t* run, int64_t runCount) {
        countAtWhitePoint(statistics, run, runCount);
    });
    return statistics;
}

}
