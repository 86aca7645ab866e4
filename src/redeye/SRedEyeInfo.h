// A detected eye: its circle in picture coordinates and the mean colour of
// its red pixels (hue in degrees, saturation and value in percent, red,
// green and blue 0..255).
#pragma once

#include "korvo/Object.h"

namespace imgu {

struct SRedEyeInfo : public korvo::CObject {
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
    double meanRed = 0.0;
    double meanGreen = 0.0;
    double meanBlue = 0.0;
    double meanHue = 0.0;
    double meanSaturation = 0.0;
    double meanValue = 0.0;
};

}
