#include "redeye/ColourMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace imgu {

int32_t roundToInt(double value)
{
    const double rounded = std::floor(value + 0.5);
    if (std::isnan(rounded))
        return 0;
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

void computeChromaticity(uint8_t red, uint8_t green, uint8_t blue, uint8_t& redShare, uint8_t& greenShare,
                         uint8_t& blueShare)
{
    const int32_t sum = int32_t{red} + green + blue;
    if (sum == 0) {
        redShare = greenShare = blueShare = 0;
        return;
    }
    const double factor = 100.0 / sum;
    redShare = static_cast<uint8_t>(roundToInt(red * factor));
    greenShare = static_cast<uint8_t>(roundToInt(green * factor));
    blueShare = static_cast<uint8_t>(roundToInt(blue * factor));
}

namespace {

// Hue in degrees, saturation and value as fractions.
void computeHsv(uint8_t red, uint8_t green, uint8_t blue, double& degrees, double& saturation, double& value)
{
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double maximum = std::max({r, g, b});
    const double minimum = std::min({r, g, b});
    const double range = maximum - minimum;
    degrees = 0.0;
    if (range > 0.0) {
        if (maximum == r)
            degrees = 60.0 * (g - b) / range;
        else if (maximum == g)
            degrees = 60.0 * (b - r) / range + 120.0;
        else
            degrees = 60.0 * (r - g) / range + 240.0;
    }
    if (degrees > 180.0)
        degrees -= 360.0;
    degrees += 180.0;
    saturation = range > 0.0 ? range / maximum : 0.0;
    value = maximum;
}

}

void rgbToHsv(uint8_t red, uint8_t green, uint8_t blue, double& hue, double& saturation, double& value)
{
    computeHsv(red, green, blue, hue, saturation, value);
    saturation *= 100.0;
    value *= 100.0;
}

void rgbToHsvNormalised(uint8_t red, uint8_t green, uint8_t blue, double& hue, double& saturation, double& value)
{
    computeHsv(red, green, blue, hue, saturation, value);
    hue /= 360.0;
}

SPixelMeasures measurePixel(uint8_t red, uint8_t green, uint8_t blue)
{
    SPixelMeasures pixel;
    pixel.red = red;
    pixel.green = green;
    pixel.blue = blue;
    computeChromaticity(red, green, blue, pixel.redShare, pixel.greenShare, pixel.blueShare);
    rgbToHsv(red, green, blue, pixel.hue, pixel.saturation, pixel.value);
    return pixel;
}

double exposureOf(const SConstPixelPlane& picture)
{
    const int64_t pixelCount = int64_t{picture.width} * picture.height;
    if (pixelCount <= 0)
        return 1.0;
    std::array<int64_t, 256> countByValue{};
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* pixel = picture.pixel(x, y);
            ++countByValue[std::max({pixel[redByte], pixel[greenByte], pixel[blueByte]})];
        }
    }
    // The value that the brightest share of the pixels reaches: at least
    // one pixel counts.
    const int64_t brightest =
        std::max<int64_t>(1, static_cast<int64_t>(double(pixelCount) * brightestShareOfPicture));
    int32_t level = 255;
    for (int64_t counted = countByValue[255]; counted < brightest; counted += countByValue[level])
        --level;
    return std::clamp(double(level) / wellLitBrightestLevel, leastExposure, 1.0);
}

namespace {

// The levels of brightness below (a least red, value or channel) are a
// well-lit picture's; the tests scale them by the picture's exposure.

// The red pupil class. A pupil's glow is brighter than the shadows of a face
// (at a red of 70 and less the camera's noise alone shifts its hue) and a
// saturated red (a pale red of skin or lips holds much green and blue).
constexpr uint8_t pupilLeastRedAbove = 70;
constexpr double pupilLeastSaturationAbove = 50.0;
// The red share's lead over the larger of the green and blue shares,
// squared and weighed by the red share: the dominance of red. A strong lead
// is red at any value; a weaker one only where the pixel is bright enough
// that its lead is no noise of a dark one.
constexpr double pupilStrongDominance = 15.0;
constexpr double pupilMediumDominance = 10.0;
constexpr double pupilMediumDominanceValueAbove = 30.0;
constexpr double pupilWeakDominance = 5.0;
constexpr double pupilWeakDominanceValueAbove = 40.0;

// The white of the eye: no channel dark (green weighed up a fifth, as a
// white in a warm light holds less of it), every share near a third, bright
// enough and of little saturation.
constexpr uint8_t whiteLeastChannelAbove = 70;
constexpr double whiteGreenWeight = 1.2;
constexpr uint8_t whiteShareAbove = 25;
constexpr uint8_t whiteShareBelow = 45;
constexpr double whiteLeastValueAbove = 30.0;
constexpr double whiteSaturationBelow = 35.0;

// Skin of every tone round an eye: red the largest share but not by far,
// green a good part, hues around red on both sides (180 is red), neither
// grey nor deeply coloured, and lit.
constexpr uint8_t skinLeastRedShare = 38;
constexpr uint8_t skinMostRedShare = 55;
constexpr uint8_t skinLeastGreenShare = 25;
constexpr uint8_t skinMostGreenShare = 38;
constexpr double skinLeastHue = 155.0;
constexpr double skinMostHue = 205.0;
constexpr double skinLeastSaturation = 20.0;
constexpr double skinMostSaturation = 60.0;
constexpr double skinLeastValue = 40.0;

}

bool isRedPupilPixel(const SPixelMeasures& pixel, double exposure)
{
    if (pixel.red <= pupilLeastRedAbove * exposure || pixel.saturation <= pupilLeastSaturationAbove)
        return false;
    const int32_t lead = int32_t{pixel.redShare} - std::max(pixel.greenShare, pixel.blueShare);
    if (lead <= 0)
        return false;
    const double dominance = double(lead) * lead / pixel.redShare;
    return dominance >= pupilStrongDominance
        || (dominance >= pupilMediumDominance && pixel.value > pupilMediumDominanceValueAbove * exposure)
        || (dominance >= pupilWeakDominance && pixel.value > pupilWeakDominanceValueAbove * exposure);
}

bool isWhitePixel(const SPixelMeasures& pixel, double exposure)
{
    const auto neutralShare = [](uint8_t share) { return share > whiteShareAbove && share < whiteShareBelow; };
    const double leastChannel = whiteLeastChannelAbove * exposure;
    return pixel.red > leastChannel && pixel.blue > leastChannel && pixel.green * whiteGreenWeight > leastChannel
        && neutralShare(pixel.redShare) && neutralShare(pixel.greenShare) && neutralShare(pixel.blueShare)
        && pixel.value > whiteLeastValueAbove * exposure && pixel.saturation < whiteSaturationBelow;
}

bool isSkinPixel(const SPixelMeasures& pixel, double exposure)
{
    return pixel.redShare >= skinLeastRedShare && pixel.redShare <= skinMostRedShare
        && pixel.greenShare >= skinLeastGreenShare && pixel.greenShare <= skinMostGreenShare
        && pixel.hue >= skinLeastHue && pixel.hue <= skinMostHue && pixel.saturation >= skinLeastSaturation
        && pixel.saturation <= skinMostSaturation && pixel.value >= skinLeastValue * exposure;
}

}
