// Tells the red pupils among the red areas that the band test accepted from
// other red things of a face: the dark corners of a smiling mouth, lips,
// flushed skin or the reddish inner corner of an eye.
//
// A red eye is the flash's light thrown back by the retina: the pupil glows
// red, so its red excess (red above the larger of green and blue) is a good
// part of the red light around it, taken as the mean red of the ring from
// the area's radius to twice that and a pixel more around the centre of its
// box (past the circle that a correction changes: iris, white of the eye and
// lids; the pixel more gives the smallest areas a ring). A mouth
// corner is a shadow between lips, teeth and skin; lips and skin are pale
// reds: their excess is small beside the red of what surrounds them. Both
// means grow alike when the picture is lighter, so the test does not depend
// on the exposure.
//
// A pupil is round, also where a lid cuts it off: the long axis of its
// equivalent ellipse (from the second moments of its points) is at most about
// 2.7 times the short one even with two thirds of it hidden. Lip lines and
// thin wedges are longer.
//
// An area that reaches the edge of the frame is cut by it: neither its shape
// nor its ring says what it is, as a red stripe of a flag cut off by the
// frame's top and bottom is as compact as a pupil and glows against the
// white stripes beside it. Such an area is a pupil only when it is darker
// at its rim than its glow: a pupil is ringed by its iris on the left and
// right, however the frame cuts it above and below, and the iris throws
// back less red light than the retina; a flat band meets brighter
// neighbours directly. The rim is taken along the rows (the pixel before
// each row's first point and the one after its last): above and below a
// pupil lie lids, and the holes a catch light leaves are no rim.
#pragma once

#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

namespace imgu {

// The least ratio of the area's mean red excess to the mean red of its ring.
inline constexpr double minimumPupilGlow = 1.0 / 3.0;
// The largest ratio of the long axis of the area's ellipse to the short one.
inline constexpr double maximumPupilElongation = 3.0;

// Mean red excess of the area's points in the pixels (the buffer the area
// lies in, of its size).
double meanRedExcessOf(const CPixelArea& area, const SConstPixelPlane& pixels);
// Mean red of the pixels of the ring around the area that lie in the
// buffer; false when none does.
bool meanRedAround(CPixelArea& area, const SConstPixelPlane& pixels, double& mean);
// The ratio of the axes of the area's equivalent ellipse, each pixel taken as
// a unit square; 1 for a disk.
double elongationOf(const CPixelArea& area);
// Whether the area reaches a border of the buffer.
bool reachesTheBufferEdge(CPixelArea& area, const SConstPixelPlane& pixels);
// Mean red of the area's points.
double meanRedOf(const CPixelArea& area, const SConstPixelPlane& pixels);
// Mean red of the area's rim along its rows (the pixel before each row's
// first point and the one after its last) where it lies in the buffer;
// false when none does.
bool meanRedAtRim(CPixelArea& area, const SConstPixelPlane& pixels, double& mean);

// Whether the area is round, glows red against its ring and, when it
// reaches the buffer's edge, is darker at its rim than inside. An area whose
// ring (or rim) lies wholly outside the buffer is judged without it.
bool looksLikePupil(CPixelArea& area, const SConstPixelPlane& pixels);

}
