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
//   with the white point; of any hue, read alike in the picture as it is
//   and in its tone range, and taken as far as the edges lean the same
//   way. A scene colourful by what it shows (a flower, dusk, water) keeps
//   its colours; so does one whose white end the gains would lift far
//   beyond the channels' own (a light's gains keep the brightest top).
// - Levels: one black and one white point for the whole picture, at the
//   channels' ends through the cast's gains, so that the colours keep
//   their balance. The rules, in the order they run:
//   1. The black end (blackEndMove). Within 10 levels of black it stays.
//      Further up it is moved all the way where the values pile up at it
//      (a range cut off). One that thins out is the scene's own (mist, low
//      key, haze), unless more than 42 levels up while the white end is off
//      too or the tones do not sit high in the range: an over-exposure
//      keeps white where it was, high key and mist sit high.
//   2. The white end (whiteEndMove). Within 16 levels of white it stays.
//      Further down it is moved all the way where the values pile up at it.
//      One that thins out is the scene's own within 56 levels of white,
//      moved in proportion over the next 16 (a cast or a slight darkening
//      that takes a dim scene's top a little further off brightens it only
//      a little), all the way beyond.
//   3. Both ends (flattening). Ends both more than 8 levels off, the lesser
//      at least 75 % of the greater, show the range flattened toward grey
//      (a loss of contrast, a faded print), however thin: moved from 8
//      levels off in proportion, all the way from 16 on. Haze lifts the black end alone, a scene without
//      white lowers the white end alone.
//   4. The move (movedBy). The largest of the three is taken by both ends:
//      an end moved while the other is off shows the picture flattened, so
//      the other is moved as far; a move all the way takes the other end to
//      its own end, however near.
//   5. The range is stretched at most about five times.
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

// The statistics of the picture as it is and in its tone range.
SEnhancementPlan planEnhancement(const SPixelStatistics& statistics, const SPixelStatistics& inToneRange,
                                 EProcessing processing);
// Maps every pixel's colour bytes; alpha bytes are not touched.
void applyEnhancement(const SEnhancementPlan& plan, uint8_t* pixels, int64_t pixelCount);

}
