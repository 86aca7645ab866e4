#include "lumivex/hdx4/PixelStatistics.h"

#include "lumivex/hdx4/FixedPoint.h"

#include <algorithm>
#include <optional>

namespace hdx4 {

namespace {

// Pictures up to this many pixels are read whole; larger ones in runs of
// runLength pixels, one run in every so many. The run length is prime, so
// the runs drift across the columns of any usual picture width.
constexpr int64_t wholePictureLimit = int64_t{1} << 20;
constexpr int64_t runLength = 1021;
// A range narrower than this is not stretched to measure in.
constexpr int32_t narrowestToneRange = 32;
// A channel's values pile up at its top where its top levels hold this many
// times the density of the levels below them.
constexpr int32_t pileAtTop = 3;
constexpr int32_t pileBelow = 8;
constexpr uint64_t pileDensity = 4;
// A top this far below clipping shows the picture darkened.
constexpr int32_t darkenedTop = 240;

// neutralityCount / (largest + 1) in fixed point: the neutrality without a
// division per pixel.
constexpr auto unsignedUnit = static_cast<uint32_t>(fixedPointUnit);
constexpr std::array<uint32_t, 256> neutralityFactors = [] {
    std::array<uint32_t, 256> factors{};
    for (uint32_t largest = 0; largest < 256; ++largest)
        factors[largest] = uint32_t{neutralityCount} * unsignedUnit / (largest + 1);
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

// The chromaticity bin of an unclipped pixel bright enough to show it.
void addChroma(SPixelStatistics& statistics, int32_t blue, int32_t green, int32_t red)
{
    const int32_t greenSteps = logSteps[static_cast<size_t>(green)];
    const auto blueOverGreen =
        static_cast<uint32_t>(logSteps[static_cast<size_t>(blue)] - greenSteps + chromaSteps / 2);
    const auto redOverGreen =
        static_cast<uint32_t>(logSteps[static_cast<size_t>(red)] - greenSteps + chromaSteps / 2);
    if (blueOverGreen < chromaSteps && redOverGreen < chromaSteps)
        addTo(statistics.chroma[blueOverGreen][redOverGreen], blue, green, red);
}

// The run's first pixel is at the column given of rows of the width given.
// The sums of the run are kept here while it is read.
void gatherRun(SPixelStatistics& statistics, const uint8_t* pixels, int64_t pixelCount, int32_t column,
               int32_t width)
{
    uint64_t white = 0;
    std::array<uint64_t, 3> edges{};
    const uint8_t* pixel = pixels;
    const uint8_t* const end = pixels + pixelCount * 4;
    while (pixel != end) {
        // Row by row: a row's first pixel has no neighbour before it, nor
        // has the run's first.
        const uint8_t* const rowEnd = pixel + std::min<int64_t>((end - pixel) / 4, width - column) * 4;
        column = 0;
        std::array<int32_t, 3> previous{};
        bool previousCounts = false;
        for (; pixel != rowEnd; pixel += 4) {
            if (pixel[alphaByte] == 0) {
                previousCounts = false;
                continue;
            }
            const int32_t blue = pixel[blueByte];
            const int32_t green = pixel[greenByte];
            const int32_t red = pixel[redByte];
            const int32_t luminance = luminanceOf(blue, green, red);
            ++statistics.channel[blueByte][static_cast<size_t>(blue)];
            ++statistics.channel[greenByte][static_cast<size_t>(green)];
            ++statistics.channel[redByte][static_cast<size_t>(red)];
            ++statistics.luminance[static_cast<size_t>(luminance)];
            const int32_t smallest = std::min({blue, green, red});
            const int32_t largest = std::max({blue, green, red});
            if (largest >= clippedValue) {
                white += smallest >= clippedValue;
                previousCounts = false;
                continue;
            }
            // The squared steps from the previous pixel, both visible and
            // unclipped.
            if (previousCounts) {
                const int32_t blueStep = blue - previous[blueByte];
                const int32_t greenStep = green - previous[greenByte];
                const int32_t redStep = red - previous[redByte];
                edges[blueByte] += static_cast<uint32_t>(blueStep * blueStep);
                edges[greenByte] += static_cast<uint32_t>(greenStep * greenStep);
                edges[redByte] += static_cast<uint32_t>(redStep * redStep);
            }
            previous = {blue, green, red};
            previousCounts = true;
            const uint32_t neutrality =
                static_cast<uint32_t>(smallest) * neutralityFactors[static_cast<size_t>(largest)] / unsignedUnit;
            addTo(statistics.unclipped[static_cast<size_t>(luminance >> 3)][neutrality], blue, green, red);
            if (luminance >= darkestChromaLuminance)
                addChroma(statistics, blue, green, red);
        }
    }
    statistics.white += white;
    for (size_t channel = 0; channel < 3; ++channel)
        statistics.edges[channel] += edges[channel];
}

// A channel value in the tone range, by the value in the picture.
using ToneTable = std::array<uint8_t, 256>;

// In the tone range, what the light's colour is read from and the
// histograms do not give: white pixels, chromaticities and the pixels at
// the white point (already known).
void gatherLightRun(SPixelStatistics& statistics, const ToneTable& inRange, const uint8_t* pixels,
                    int64_t pixelCount)
{
    const auto& point = statistics.whitePoint;
    const int32_t blueFrom = point[blueByte] - whitePointBand;
    const int32_t greenFrom = point[greenByte] - whitePointBand;
    const int32_t redFrom = point[redByte] - whitePointBand;
    uint64_t white = 0;
    uint64_t atWhitePoint = 0;
    for (const uint8_t* pixel = pixels; pixel != pixels + pixelCount * 4; pixel += 4) {
        if (pixel[alphaByte] == 0)
            continue;
        const int32_t blue = inRange[pixel[blueByte]];
        const int32_t green = inRange[pixel[greenByte]];
        const int32_t red = inRange[pixel[redByte]];
        atWhitePoint += blue >= blueFrom && green >= greenFrom && red >= redFrom;
        white += std::min({blue, green, red}) >= clippedValue;
        // Clipped as the pixel is in the picture.
        if (std::max({pixel[blueByte], pixel[greenByte], pixel[redByte]}) >= clippedValue)
            continue;
        if (luminanceOf(blue, green, red) >= darkestChromaLuminance)
            addChroma(statistics, blue, green, red);
    }
    statistics.white += white;
    statistics.atWhitePoint += atWhitePoint;
}

// Pictures up to wholePictureLimit pixels whole, larger ones in spread runs;
// each run with the index of its first pixel.
template <class RunFunction>
void forEachSampledRun(const uint8_t* pixels, int64_t pixelCount, RunFunction function)
{
    if (pixelCount <= wholePictureLimit) {
        function(pixels, pixelCount, 0);
        return;
    }
    const int64_t runsApart = (pixelCount + wholePictureLimit - 1) / wholePictureLimit;
    for (int64_t start = 0; start < pixelCount; start += runLength * runsApart)
        function(pixels + start * 4, std::min(runLength, pixelCount - start), start);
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

// Whether the channel's values pile up at its top, as they do where the
// channel is cut off.
bool pilesUpAtTop(const std::array<uint64_t, 256>& histogram, int32_t top)
{
    uint64_t atTop = 0;
    uint64_t below = 0;
    for (int32_t value = std::max(0, top - pileBelow - pileAtTop + 1); value <= top; ++value)
        (value > top - pileAtTop ? atTop : below) += histogram[static_cast<size_t>(value)];
    return atTop * pileBelow >= below * pileAtTop * pileDensity;
}

// Each channel's black and white point, by its histogram.
void findEnds(SPixelStatistics& statistics)
{
    for (size_t channel = 0; channel < 3; ++channel) {
        const auto& histogram = statistics.channel[channel];
        statistics.blackPoint[channel] = histogramEnd(histogram, statistics.count / whitePointShare, true);
        statistics.whitePoint[channel] = histogramEnd(histogram, statistics.count / whitePointShare, false);
    }
}

}

int32_t stopSteps(int32_t value)
{
    return logSteps[static_cast<size_t>(std::clamp(value, 0, 255))];
}

int32_t histogramEnd(const std::array<uint64_t, 256>& histogram, uint64_t beyond, bool towardBlack)
{
    uint64_t counted = 0;
    for (int32_t step = 0; step < 255; ++step) {
        const int32_t value = towardBlack ? step : 255 - step;
        counted += histogram[static_cast<size_t>(value)];
        if (counted > beyond)
            return value;
    }
    return towardBlack ? 255 : 0;
}

SPixelStatistics gatherPixelStatistics(const uint8_t* pixels, int64_t pixelCount, int32_t width)
{
    SPixelStatistics statistics;
    forEachSampledRun(pixels, pixelCount, [&statistics, width](const uint8_t* run, int64_t runCount, int64_t start) {
        gatherRun(statistics, run, runCount, static_cast<int32_t>(start % width), width);
    });
    for (const uint64_t count : statistics.luminance)
        statistics.count += count;
    findEnds(statistics);
    forEachSampledRun(pixels, pixelCount, [&statistics](const uint8_t* run, int64_t runCount, int64_t) {
        countAtWhitePoint(statistics, run, runCount);
    });
    for (size_t channel = 0; channel < 3; ++channel)
        statistics.clipped[channel] = statistics.whitePoint[channel] >= clippedValue;
    return statistics;
}

std::optional<SPixelStatistics> gatherInToneRange(const uint8_t* pixels, int64_t pixelCount,
                                                  const SPixelStatistics& whole)
{
    const int32_t black = std::min({whole.blackPoint[0], whole.blackPoint[1], whole.blackPoint[2]});
    const int32_t white = std::max({whole.whitePoint[0], whole.whitePoint[1], whole.whitePoint[2]});
    if ((black == 0 && white == 255) || white - black < narrowestToneRange)
        return std::nullopt;
    ToneTable inRange{};
    for (int32_t value = 0; value < 256; ++value) {
        const int32_t stretched = ((value - black) * 255 * 2 + (white - black)) / ((white - black) * 2);
        inRange[static_cast<size_t>(value)] = static_cast<uint8_t>(std::clamp(stretched, 0, 255));
    }
    // The same pixels: the channels' histograms through the table.
    SPixelStatistics statistics;
    statistics.count = whole.count;
    for (size_t channel = 0; channel < 3; ++channel) {
        for (size_t value = 0; value < 256; ++value)
            statistics.channel[channel][inRange[value]] += whole.channel[channel][value];
    }
    findEnds(statistics);
    forEachSampledRun(pixels, pixelCount, [&statistics, &inRange](const uint8_t* run, int64_t runCount, int64_t) {
        gatherLightRun(statistics, inRange, run, runCount);
    });
    // A channel cut off and then darkened tops the range with its values
    // piled up there.
    for (size_t channel = 0; channel < 3; ++channel)
        statistics.clipped[channel] = whole.clipped[channel]
            || (whole.whitePoint[channel] < darkenedTop && statistics.whitePoint[channel] >= clippedValue
                && pilesUpAtTop(statistics.channel[channel], statistics.whitePoint[channel]));
    return statistics;
}

}
