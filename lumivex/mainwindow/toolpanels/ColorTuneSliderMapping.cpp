/*
 * Converts colour-tune values to slider positions and back, linearly for brightness and contrast
 * and along a power curve for gamma.
 */
#include "lumivex/mainwindow/toolpanels/ColorTuneSliderMapping.h"

#include <algorithm>
#include <cmath>

namespace lvx {

namespace {

// The exponents are reciprocals, 1 / 0.631 being about 1.58479, so a gamma in range survives the
// way there and back.
constexpr double gammaShrink = 0.631;
constexpr double gammaGrow = 1.5847860538827259;

// NaN (a negative gamma) goes to the left end.
double clampedPosition(double position)
{
    return position > 0.0 ? std::min(position, 1.0) : 0.0;
}

double positionOfSignedValue(double value)
{
    // Maps -1 to 0, 0 to 0.5 and 1 to 1.
    return clampedPosition((value + 1.0) * 0.5);
}

double signedValueOfPosition(double position)
{
    return 2.0 * clampedPosition(position) - 1.0;
}

}

SColorTuneSliderPositions sliderPositionsOfColorTune(const SColorTuneValues& values)
{
    return {positionOfSignedValue(values.brightness), positionOfSignedValue(values.contrast),
            clampedPosition(std::pow(values.gamma, gammaShrink) * 0.5)};
}

SColorTuneValues colorTuneOfSliderPositions(const SColorTuneSliderPositions& positions)
{
    return {signedValueOfPosition(positions.brightness), signedValueOfPosition(positions.contrast),
            std::pow(2.0 * clampedPosition(positions.gamma), gammaGrow)};
}

}
