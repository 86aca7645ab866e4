// The refinement of the eyes of a scan at full resolution: the picture's
// pixels around each eye that match the eye's colours are marked in the eye
// mask, grouped into areas, and each eye gets the largest area near it. A
// first pass is strict (hue within 15 degrees, red close to the eye's); an
// eye whose area already outgrew its detected area by a fifth (and has at
// least 20 points) sits out the second, looser pass (hue within 20).
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "redeye/CAdvancedRedPixelCollector.h"
#include "redeye/CImageModifier.h"
#include "redeye/EyeMask.h"
#include "redeye/PixelPlane.h"

namespace imgu {

// The modifier with one eye information per eye of the collector (picture
// coordinates) and the areas of the eye mask of the rectangle (rect width x
// rect height pixels) with those assigned to the eyes; the eye mask's
// patches are the eyes' boxes.
korvo::P<CImageModifier> refineEyes(const CAdvancedRedPixelCollector& collector, const SConstPixelPlane& picture,
                                    SEyeMask& eyeMask, const korvo::CRect& rect, korvo::CPoint scaledOrigin,
                                    double scale);

}
