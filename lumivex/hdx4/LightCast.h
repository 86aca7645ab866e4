// The colour of the light, read from a picture's statistics, and the gains
// of the channels that make it neutral. A cast is taken as one of the light
// only when two kinds of evidence agree: the neutral surfaces (the densest
// cluster of unclipped pixels of one chromaticity near the white point's)
// and the white point (each channel's brightest values). A picture that
// holds white pixels, a cluster too small or too far from the white point
// (a colourful subject, dusk, water) or a tint too slight or too strong to
// be of light keeps its colours. The white end stays where it was.
#pragma once

#include "lumivex/hdx4/PixelStatistics.h"

#include <array>
#include <cstdint>

namespace hdx4 {

// By byte index (blue, green, red), in 1/65536.
using ChannelGains = std::array<int64_t, 3>;

ChannelGains lightCastGains(const SPixelStatistics& statistics);

}
