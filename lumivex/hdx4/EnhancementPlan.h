// The one-click optimization of a picture, planned from its statistics and
// then applied in one pass:
//
//   channel --gain--> cast removed --levels--> stretched --curve--> mid-tones
//   then the saturation boost around each pixel's luminance
//
// - Colour cast: each channel's gain brings its mean to the luminance of
//   the means (grey world), limited to 0.8 .. 1.25.
// - Levels: the luminance at 0.5 % from either end becomes black and white;
//   the range is stretched at most about four times.
// - Mid-tones: when the stretched mean luminance lies outside 42 .. 58 %, a
//   curve x a / (x (a - 1) + 1) moves it onto the nearer edge (a in 0.5 .. 2).
// - Saturation: raised by up to 12 % while the expected mean chroma is
//   below 40 of 255, less the closer it is.
//
// Each step leaves a picture alone that it already finds right, so a second
// optimization changes very little. Everything is integer arithmetic: the
// same input gives the same bytes on every machine.
#pragma once

#include "lumivex/hdx4/PixelStatistics.h"

#include <array>
#include <cstdint>

namespace hdx4 {

enum class EProcessing {
    fullOptimization,
    // Levels and mid-tones; colours keep their balance and saturation.
    toneOnly,
};

struct SEnhancementPlan {
    // By byte index (blue, green, red): gain, levels and mid-tone curve.
    std::array<std::array<uint8_t, 256>, 3> channelCurve{};
    // In 1/256; 256 leaves the saturation as it is.
    int32_t saturation = 256;
};

SEnhancementPlan planEnhancement(const SPixelStatistics& statistics, EProcessing processing);
// Maps every pixel's colour bytes; alpha bytes are not touched.
void applyEnhancement(const SEnhancementPlan& plan, uint8_t* pixels, int64_t pixelCount);

}
