// The colour measures of one pixel that the red-eye detection works with:
// each channel's share of the sum in percent (chromaticity), and hue,
// saturation and value. The hue is turned so that red lies at 180 degrees
// and hues on both sides of red lie around it; grey pixels get 180 too.
//
// The pixel classes test shares, hue and saturation, which a darker or
// lighter exposure leaves as they are, and a few brightness levels, which
// it does not: those are given for a well-lit picture and scale with the
// picture's exposure, so that the face of a darkened photo (an indoor flash
// photo is often dark) classifies as the original's. The exposure is the
// whole picture's, not the scanned frame's: a frame over a dark corner of a
// well-lit photo, or tight over an eye, holds no less light than the rest.
#pragma once

#include "redeye/PixelPlane.h"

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

// How brightly a picture is lit against a well-lit one: the value its
// brightest pixels reach (white things, lights, lit skin), against the
// level a well-lit picture's reach; at most 1, at least leastExposure.
inline constexpr double brightestShareOfPicture = 0.02;
inline constexpr int32_t wellLitBrightestLevel = 230;
// A darker picture is taken as this dark: below it the camera's noise, not
// the light, makes much of what is left.
inline constexpr double leastExposure = 0.5;
double exposureOf(const SConstPixelPlane& picture);

// The pixel classes in a picture of the exposure; a pixel may pass several
// tests.
bool isRedPupilPixel(const SPixelMeasures& pixel, double exposure);
bool isWhitePixel(const SPixelMeasures& pixel, double exposure);
bool isSkinPixel(const SPixelMeasures& pixel, double exposure);

}
