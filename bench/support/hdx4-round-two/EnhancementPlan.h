// Round two's enhancement library (namespace hdx4roundtwo): lumivex/hdx4 at
// commit 591c42bc, only its includes and namespace changed; the reference
// the optimization's judge holds casts and cost to (bench/README.md).
//
// The one-click optimization of a picture, planned from its statistics and
// then applied in one pass. Each step measures first and changes only what
// it finds wrong, so a picture that is already right comes back (almost)
// unchanged and a second optimization changes very little:
//
//   channel --gain--> cast removed --levels--> stretched --curve--> mid-tones
//   then, only with a mid-tone curve, the saturation it took given back
//
// - Colour cast: only on evidence that the light is tinted (LightCast.h):
//   a white surface at a tinted white point, or neutral surfaces that agree
//   with the white point; of any hue. A scene colourful by what it shows
//   (a flower, dusk, water) keeps its colours.
// - Levels: one black and one white point for the whole picture, at the
//   channels' real ends, so that the colours keep their balance. Ends
//   already close to black and white are left where they are. An end
//   further away is taken as moved where the values pile up at it (a
//   cut-off range); one that thins out is the scene's own (mist, high or
//   low key) unless very far away, a black end only while the white end is
//   off too. An end moved while the other is off shows the picture
//   flattened: both are moved as far; so are ends both clearly off by
//   related amounts (a loss of contrast, a faded print), which haze or a
//   scene without white does not show. The range is stretched at most
//   four times.
// - Mid-tones: only a picture that is still clearly too dark (with hardly
//   any highlights) gets a curve x a / (x (a - 1) + 1) that moves its mean
//   luminance to the edge of the plausible band; a low-key or high-key
//   picture keeps its tones.
// - Saturation: the curve's change of the colourfulness at the mean
//   luminance is undone, never more.
//
// Everything is integer arithmetic: the same input gives the same bytes on
// every machine.
#pragma once

#include "PixelStatistics.h"

#include <array>
#include <cstdint>

namespace hdx4roundtwo {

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
