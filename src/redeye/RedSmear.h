// A picture coded with its chroma at half resolution both ways (a JPEG saved
// at 4:2:0, as most programs and phones save one) spreads a red pupil's
// colour a pixel into the dark iris round it: that pixel keeps the iris's
// light but takes the pupil's red, too dark for the red class. The red area
// then ends a pixel short of the pupil's outline, and the rim just outside
// it, where the pupil check looks for the darker iris, is itself reddish.
// The area with that smear joined shows the check the rim beyond it, when
// the rim's red is what the check refused the area for.
#pragma once

#include "korvo/P.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

namespace imgu {

// A smear pixel's luma lies at most half of the way from the luma of the
// pixel beyond it (the iris) to that of the area's point beside it: nearer
// the iris's light than the pupil's.
inline constexpr double smearLumaShare = 0.5;

// A new area of the area's points (of a buffer of the pixels' size) and each
// pixel beside one of them, to its left, right, above or below, that is the
// pupil's red smeared into the rim: as dark as the pixel beyond it (going
// outward) is, within smearLumaShare, where that is darker than the point,
// and redder than that one (its red above the larger of green and blue);
// its geometry computed.
korvo::P<CPixelArea> withRedSmear(CPixelArea& area, const SConstPixelPlane& pixels);

}
