// Round two's enhancement library (namespace hdx4roundtwo): lumivex/hdx4 at
// commit 591c42bc, only its includes and namespace changed; the reference
// the optimization's judge holds casts and cost to (bench/README.md).
//
// The colour of the light, read from a picture's statistics, and the gains
// of the channels that make it neutral. A cast is taken as one of the light
// only on evidence: a white surface at the white point (pixels at each
// channel's top at once), or the neutral surfaces (the densest cluster of
// unclipped pixels of one chromaticity near the white point's) agreeing
// with an unclipped white point. The light's colour is the white point's,
// where a channel is clipped as far as the neutral surfaces show it
// brighter. A picture that holds white pixels, a colourful subject, dusk or
// water without such evidence, or a tint too slight or too strong to be of
// light keeps its colours. The white point's brightest channel stays.
#pragma once

#include "PixelStatistics.h"

#include <array>
#include <cstdint>

namespace hdx4roundtwo {

// By byte index (blue, green, red), in 1/65536.
using ChannelGains = std::array<int64_t, 3>;

ChannelGains lightCastGains(const SPixelStatistics& statistics);

}
