// A red pupil's glow is brightest in its middle, and there it is pale: its
// colour shares are those of skin, so the pixel classes take it for skin and
// the red area found is only the deeper red of the glow's outer part, or a
// piece of it. Such an area shows the check its own glow as its rim, lighter
// than itself. The pupil regrown from the area takes in the glow round it:
// the pixels joined to it, near it, whose red excess is a pale glow's share
// of their red, and of those the ones lit as the glow, not as the darker
// iris round it. It is weighed inside an eye only (EyeRescue.h), as lamps,
// lanterns and red seats grow as well.
#pragma once

#include "korvo/P.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

namespace imgu {

// The least share of a pixel's red that its red excess makes up in a pale
// glow: its colour shares are a skin's, the red excess a third of the red or
// a little less where a re-saved JPEG mixed in the catch lights' white.
inline constexpr double leastGlowDepthOfRed = 0.3;
// How far from the area's centroid the pupil may reach, in the area's larger
// side, and at least: the deeper red of a glow's outer part is a piece of
// its ring, a third to a half of the pupil across.
inline constexpr double regrowthReachWidths = 2.5;
inline constexpr double leastRegrowthReach = 3.0;
// The least red of a glow's pixel, against the brightest red of the pixels
// joined: the glow falls off to at most half of its middle's red at its
// edge, where the iris beside it throws back less.
inline constexpr double leastGlowShareOfBrightest = 0.5;

// A new area of the area's points (of a buffer of the pixels' size) and the
// pixels joined to them (left, right, above, below), within the reach of its
// centroid, whose red excess is at least leastGlowDepthOfRed of their red
// and whose red is at least leastGlowShareOfBrightest of the brightest; its
// geometry computed.
korvo::P<CPixelArea> regrownPupil(CPixelArea& area, const SConstPixelPlane& pixels);

// How far from a seed's centroid the pupil regrown round it may reach: a
// seed (CAdvancedRedPixelCollector.h) is the red of a pupil two to four
// pixels across, whose iris, reddish in the flash's light too, begins a
// pixel or two from its centre.
inline constexpr double seedRegrowthReach = 2.0;

// The pupil regrown round the seed as regrownPupil regrows it round an area,
// within seedRegrowthReach of the seed's centroid.
korvo::P<CPixelArea> regrownSeedPupil(CPixelArea& seed, const SConstPixelPlane& pixels);

}
