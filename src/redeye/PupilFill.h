// A red pupil's glow is brightest and palest in its middle: the pixel
// classes may take that middle for skin, so the red area found is a ring of
// the glow's deeper outer part round it, or an arc of that ring where a lid
// or a catch light breaks it. The ends of such an area's rows meet the glow
// inside it, lighter than the area, not the iris round the pupil, and the
// check finds no rim darker there. The pupil filled from the area is the
// area with the pixels joined to it inside the circle its outline traces
// (fitted to its edge pixels, inner and outer) whose red excess is a glow's
// share of their red, and the holes that encloses (catch lights). Unlike the
// pupil regrown round an area (PupilRegrowth.h) it stops at that circle, so
// it does not run on into lit skin of the lids, whose colour shares are the
// pale glow's. It is weighed inside an eye only (EyeRescue.h).
#pragma once

#include "korvo/P.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

#include <cstddef>

namespace imgu {

// The circle fitted to an area's edge is taken only when its radius is at
// most this many of the area's larger side: an arc shorter than a sixth of
// its circle bends too little to tell where its middle lies.
inline constexpr double largestFittedRadiusOfSide = 1.0;
// Nor is a circle fitted to fewer edge pixels than this: round an area of a
// few pixels it follows the pixels' steps, not an outline, and round a pupil
// of two or three pixels it reaches past the iris into the skin.
inline constexpr size_t leastFittedEdgePixels = 16;

// A new area of the area's points (of a buffer of the pixels' size), the
// pixels joined to them within the circle fitted to its edge pixels (and
// half a pixel) whose red excess is at least leastGlowDepthOfRed of their
// red (PupilRegrowth.h), and the pixels these enclose; its geometry
// computed. Only the enclosed pixels are joined when no circle fits within
// largestFittedRadiusOfSide or the area has fewer than leastFittedEdgePixels
// edge pixels.
korvo::P<CPixelArea> filledPupil(CPixelArea& area, const SConstPixelPlane& pixels);

}
