// How round a red area's outline is, for the pupil check (PupilCheck.h):
// against the ellipse of its second moments, with the holes a catch light
// leaves filled and a lid's straight cut mirrored; and, where the frame cuts
// it off above and below, how close the ends of its rows lie to one circle.
#pragma once

#include "redeye/CPixelArea.h"

#include <cstdint>

namespace imgu {

// An area of fewer points is measured by its convex hull: a catch light at
// its edge takes a bite out of a small pupil, and a pixel more or less weighs
// much.
inline constexpr int32_t smallPupilPoints = 50;

// The share that the area's rows, each filled from its first point to its
// last (of an area of fewer than smallPupilPoints, their convex hull), and
// their equivalent ellipse (of the same centroid and second moments) have in
// common of what either covers; the best of the rows alone and with their
// mirror image beyond the first or the last row. Near 1 for a disk, an
// ellipse, or a disk cut straight across by a lid; less for a rectangle, a
// crescent or a ragged outline.
double outlineRoundnessOf(CPixelArea& area);
// The share of the area's points among the pixels of its rows, each filled
// from its first point to its last, and among those of its columns so
// filled, whichever is less: 1 for a disk, a disk cut by a lid or with a
// bite out of its rim; a little less for a pupil with a catch light's hole;
// far less for stripes or blocks of red joined round pale or dark stripes
// between them. The same whichever way the area is turned or mirrored.
double filledShareOf(CPixelArea& area);
// Whether the area's first row (else its last), filled from its first point
// to its last, spans at least minimumLidEdgeShare of the area's width: a lid
// cuts it straight across there.
inline constexpr double minimumLidEdgeShare = 0.75;
bool endsStraightAcross(CPixelArea& area, bool firstRow);
// One less the root mean square distance of the outer edges of the rows'
// ends from the circle nearest them, in its radius: 1 when they lie on it.
double sideRoundnessOf(CPixelArea& area);

}
