// The colour of the light, read from a picture's statistics, and the gains
// of the channels that make it neutral. A cast is taken as one of the light
// only on evidence: a white surface at the white point (pixels at each
// channel's top at once), or the neutral surfaces (the densest cluster of
// unclipped pixels of one chromaticity near the white point's) agreeing
// with a white point none of whose channels is clipped. The light's
// colour is the white point's, where a channel is clipped as far as the
// neutral surfaces show it brighter. A picture that holds white pixels, a
// colourful subject, dusk or water without such evidence, or a tint too
// slight or too strong to be of light keeps its colours. The white point's
// brightest channel stays.
// The light is read twice, in the picture as it is and in its tone range
// (PixelStatistics.h), and taken only as far as both readings show it: a
// lift, a loss of contrast or exposure neither makes a cast nor hides one,
// and a reading in the tone range far beyond any light's tint shows a
// subject's colour; where either shows no light, none is taken. The
// edges, the steps between neighbours, are a second sign: under a tinted
// light they lean its way too, while a colourful subject's top tints only
// its own few edges. The tint is taken as far as the edges show it, except
// under a coloured veil (the channels' blacks apart), whose offsets leave
// the edges as they were, and where the lifted blacks carry the tint read
// (flare, haze, a range flattened before the light tinted it).
#pragma once

#include "lumivex/hdx4/PixelStatistics.h"

#include <array>
#include <cstdint>

namespace hdx4 {

// By byte index (blue, green, red), in 1/65536.
using ChannelGains = std::array<int64_t, 3>;

ChannelGains lightCastGains(const SPixelStatistics& statistics, const SPixelStatistics& inToneRange);

}
