// The colour measures of one pixel that the red-eye detection works with:
// each channel's share of the sum in percent (chromaticity), and hue,
// saturation and value. The hue is turned so that red lies at 180 degrees
// and hues on both sides of red lie around it; grey pixels get 180 too.
#pragma once

#include <cstdint>

namespace imgu {

// floor(v + 0.5), saturated to the int32 range; NaN gives 0.
int32_t roundToInt(double value);

// Each channel's share of R + G + B in percent, rounded; all 0 for black.
void computeChromaticity(uint8_t red, uint8_t green, uint8_t blue, uint8_t& redShare, uint8_t& greenShare,
                         uint8_t& blueShare);

// Hue in degrees (0..360, red at 180), saturation and value in percent.
void rgbToHsv(uint8_t red, uint8_t green, uint8_t blue, double& hue, double& saturation, double& value);
// The same as fractions: hue / 360, saturation and value 0..1.
void rgbToHsvNormalised(uint8_t red, uint8_t green, uint8_t blue, double& hue, double& saturation, double& value);

// Every measure of one pixel, as the pixel tests read them.
struct SPixelMeasures {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t redShare = 0;
    uint8_t greenShare = 0;
    uint8_t blueShare = 0;
    double hue = 0.0; // degrees
    double saturation = 0.0; // percent
    double value = 0.0; // percent
};

SPixelMeasures measurePixel(uint8_t red, uint8_t green, uint8_t blue);

// The pixel classes; a pixel may pass several tests.
bool isRedPupilPixel(const SPixelMeasures& pixel);
bool isWhitePixel(const SPixelMeasures& pixel);
bool isSkinPixel(const SPixelMeasures& pixel);

}
