// Under a flash, ruddy or tanned skin and the shadows on it are classed red
// as well, and a red pupil that touches them joins them in one red area far
// larger than itself, which no check takes for a pupil. The pupil is still
// there as the area's deep-red core: the retina throws back a deeper red
// than skin, so the pupil's red excess stands well above that of the skin
// joined to it, which falls below a share of the pupil's own.
//
// A core is grown from the area's deepest red point not yet taken, through
// the area's points (left, right, above, below) whose red excess stays at
// least coreShareOfPeak of that point's; the points it reaches are taken,
// whether or not it is kept. It is kept when it leaves the area at least
// the soft edge round it and its red excess stands well above that of the
// area's points round it.
// A kept core is an area of its own. Its outline is drawn where its own red
// falls off, so its rim is less red than its glow by how it was cut: the
// strict pupil check cannot tell it from a lit red thing, and a core is a
// pupil only inside an eye the eye finder finds round it (EyeRescue.h).
#pragma once

#include "korvo/P.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

#include <vector>

namespace imgu {

// Only an area of more points than this is split, so that the scan walks
// only the few large red areas of a frame a second time: a pupil that a
// smaller one hides is a few pixels across, a core too small for its ring of
// skin to tell it apart; the area is weighed as it is.
inline constexpr int32_t leastSplitAreaPoints = 200;
// A core reaches the points whose red excess is at least this share of its
// deepest point's: the glow falls off towards its soft edge, and the ruddy
// skin joined to it holds well under two thirds of its red excess (a
// tighter core cuts a small pupil off that skin more often).
inline constexpr double coreShareOfPeak = 0.65;
// A core holds at least as many points as the collector lists an area for,
// and at most this share of the area's. A pupil is a small part of the
// skin joined to it, but a pupil whose area holds little more than its glow
// is most of that area: the glow's soft edge, where its red falls below
// the core's, rings it and the area's outline runs through that edge and
// the reddish iris beyond, so that the area's rim is as red as its glow and
// the core alone shows the pupil. A core of more is the area's own deep
// red, weighed as the area is.
inline constexpr int32_t leastCorePoints = leastAreaPoints;
inline constexpr double largestCoreShareOfArea = 3.0 / 4.0;
// The core's mean red excess is at least this many times the mean of the
// area's points in the ring round it (out to the core's larger side beyond
// its box): the retina's red stands clearly above the skin's.
inline constexpr double leastCoreExcessOverRing = 1.5;

// The kept cores of the area (of a buffer of the pixels' size), as new
// areas of state listed with their geometry computed; none for an area of
// at most leastSplitAreaPoints.
std::vector<korvo::P<CPixelArea>> deepRedCoresOf(CPixelArea& area, const SConstPixelPlane& pixels);

}
