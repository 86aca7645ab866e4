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
    // Half the larger side of the area's box: the circle inside its own
    // outline, where radius (half the box's diagonal) reaches past it.
    double outlineRadius = 0.0;
    // Found only inside an eye the eye finder found round it (EyeRescue.h):
    // its rim may be lit by the glow or carry the red a re-saved JPEG smeared
    // round the pupil, so its correction keeps to the glow's own outline.
    bool rescuedInAnEye = false;
};

}
