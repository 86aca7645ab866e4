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
// A pupil is ringed by its iris wherever it lies in the frame, however a lid
// or the frame cuts it above and below: its rim is darker than its glow, as
// the iris throws back less red light than the retina, and on neither side
// much lighter (the rim of a small or dim pupil may catch a pixel of a light
// iris or of the white on one side). A red band of a flag, a shirt or a lip
// meets a clearly brighter neighbour on at least one side: a white stripe, a
// collar, skin, even where a dark shoulder closes it off on the other. The
// rim is taken along the rows (the pixel before each row's first point and
// the one after its last): above and below a pupil lie lids, and the holes a
// catch light leaves are no rim.
//
// A pupil is small against the frame that the user draws roughly around the
// eyes: even a frame tight over one eye is some five pupils wide. An area
// that spans half of the frame's longer side is a red thing, not an eye, and
// one that fills the frame gives nothing to tell it by.
#pragma once

#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

namespace imgu {

// The least ratio of the area's mean red excess to the mean red of its ring.
inline constexpr double minimumPupilGlow = 1.0 / 3.0;
// The largest ratio of the long axis of the area's ellipse to the short one.
inline constexpr double maximumPupilElongation = 3.0;
// The largest ratio of the mean red of one side of the area's rim to the
// area's mean red.
inline constexpr double maximumRimSideRatio = 1.15;

// Mean red excess of the area's points in the pixels (the buffer the area
// lies in, of its size).
double meanRedExcessOf(const CPixelArea& area, const SConstPixelPlane& pixels);
// Mean red of the pixels of the ring around the area that lie in the
// buffer; false when none does.
bool meanRedAround(CPixelArea& area, const SConstPixelPlane& pixels, double& mean);
// The ratio of the axes of the area's equivalent ellipse, each pixel taken as
// a unit square; 1 for a disk.
double elongationOf(const CPixelArea& area);
// Mean red of the area's points.
double meanRedOf(const CPixelArea& area, const SConstPixelPlane& pixels);
// Mean red of the area's rim on its left (the pixel before each row's first
// point) and on its right (the one after each row's last), of the pixels in
// the buffer; a side wholly outside the buffer takes the other's mean. False
// when no rim pixel lies in the buffer.
bool meanRedAtRim(CPixelArea& area, const SConstPixelPlane& pixels, double& left, double& right);
// Whether the area's box spans at most half of the buffer's longer side.
bool isEyeSizedIn(CPixelArea& area, const SConstPixelPlane& pixels);

// Whether the area is round, small against the buffer, darker at its rim
// than inside and on neither side much lighter, and glows red against its
// ring. An area whose ring
// lies wholly outside the buffer is judged without it.
bool looksLikePupil(CPixelArea& area, const SConstPixelPlane& pixels);

}
