#include "redeye/ColourMeasures.h"

#include <algorithm>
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

bool isRedPupilPixel(const SPixelMeasures& pixel)
{
    if (pixel.red <= 70 || pixel.saturation <= 50.0)
        return false;
    const int32_t difference = int32_t{pixel.redShare} - std::max(pixel.greenShare, pixel.blueShare);
    if (difference <= 0)
        return false;
    const double q = double(difference) * difference / pixel.redShare;
    return q >= 15.0 || (q >= 10.0 && pixel.value > 30.0) || (q >= 5.0 && pixel.value > 40.0);
}

bool isWhitePixel(const SPixelMeasures& pixel)
{
    const auto neutralShare = [](uint8_t share) { return share > 25 && share < 45; };
    return pixel.red > 70 && pixel.blue > 70 && pixel.green * 1.2 > 70.0 && neutralShare(pixel.redShare)
        && neutralShare(pixel.greenShare) && neutralShare(pixel.blueShare) && pixel.value > 30.0
        && pixel.saturation < 35.0;
}

bool isSkinPixel(const SPixelMeasures& pixel)
{
    return pixel.redShare >= 38 && pixel.redShare <= 55 && pixel.greenShare >= 25 && pixel.greenShare <= 38
        && pixel.hue >= 155.0 && pixel.hue <= 205.0 && pixel.saturation >= 20.0 && pixel.saturation <= 60.0
        && pixel.value >= 40.0;
}

}
