// Where the colour-tune values sit on their sliders (positions 0 to 1) and
// back. Brightness and contrast run from -1 at the left end to +1 at the
// right, gamma from 0 to 2^(1 / 0.631), about 3.0; the neutral values 0, 0
// and 1 sit in the middle. Values beyond a slider's range are shown at its
// end.
#pragma once

namespace lvx {

struct SColorTuneValues {
    double brightness = 0.0;
    double contrast = 0.0;
    double gamma = 1.0;

    friend bool operator==(const SColorTuneValues&, const SColorTuneValues&) = default;
};

struct SColorTuneSliderPositions {
    double brightness = 0.5;
    double contrast = 0.5;
    double gamma = 0.5;

    friend bool operator==(const SColorTuneSliderPositions&, const SColorTuneSliderPositions&) = default;
};

// Each position clamped to 0 .. 1.
SColorTuneSliderPositions sliderPositionsOfColorTune(const SColorTuneValues& values);
// Positions outside 0 .. 1 count as the nearer end.
SColorTuneValues colorTuneOfSliderPositions(const SColorTuneSliderPositions& positions);

}
