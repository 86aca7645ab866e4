// The red area found round a pupil may hold more than the pupil: the
// reddish iris round it, lit by the same flash, or the red that a re-saved
// JPEG smeared round it joins it where the pixel classes take them for red,
// and its correction would darken the iris. The retina's glow is deeper
// than both: the pupil trimmed from the area is its points whose red excess
// is a good share of its deepest, joined to the deepest. It stands for a
// pupil rescued inside an eye when it passes there as well (EyeRescue.h).
#pragma once

#include "korvo/P.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

namespace imgu {

// The area's deepest red excess is taken at this rank of its points' (from
// the least), so that a few pixels of a catch light's coloured fringe or
// of noise do not set it.
inline constexpr double deepestExcessRank = 0.9;
// The least share of that deepest red excess a point of the trimmed pupil
// shows: the glow falls off to about half of its middle's excess at its
// soft edge, and the iris round it throws back less.
inline constexpr double leastShareOfDeepestExcess = 0.5;

// A new area of the area's points (of a buffer of the pixels' size) whose
// red excess is at least leastShareOfDeepestExcess of the deepest, joined
// (left, right, above, below) to the deepest point through such points;
// its geometry computed.
korvo::P<CPixelArea> trimmedPupil(CPixelArea& area, const SConstPixelPlane& pixels);

}
