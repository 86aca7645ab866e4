// Whether an eye the eye finder found lies where a face holds its eyes: a
// red pupil hides much of its eye from the eye finder, and the eye is then
// found only with the pupil's red toned down and at small window sizes,
// where the finder also takes a fish's ringed eye, a flower's heart or a
// lamp in its shade for an eye. A face finder (a trained cascade of faces
// seen from the front) tells them apart: a face round the eye, a few of the
// eye's widths across, holds it in its upper half. The faces are searched
// for only in a region round the eye, turned as the eye was searched, and
// only in windows that hold the eye's centre.
//
// The face cascade is read once for the process from
// frontalFaceCascadePath; when it cannot be read the log says so once and
// no eye lies in a face. Any thread may call.
#pragma once

#include "korvo/Geometry.h"
#include "redeye/CascadeSearch.h"
#include "redeye/HaarCascade.h"

namespace imgu {

// The sizes of a face round an eye the eye finder found, in the eye's
// width: its box spans a fifth to a third of a face.
inline constexpr double smallestFaceEyeWidths = 2.5;
inline constexpr double largestFaceEyeWidths = 8.0;
// Where the eye's centre lies in the face's box, as shares of its sides
// from its left and its top edge in an upright face: eyes lie above the
// face's middle, below its brow, and inside its cheeks.
inline constexpr double leastEyeShareAcrossFace = 0.15;
inline constexpr double mostEyeShareAcrossFace = 0.85;
inline constexpr double leastEyeShareDownFace = 0.15;
inline constexpr double mostEyeShareDownFace = 0.55;

// The face cascade, read from frontalFaceCascadePath at the first call;
// null when it cannot be read.
const SHaarCascade* faceCascade();

// Where a face round the eye (its box in the picture's coordinates) lies.
korvo::CRect faceRegionRound(const korvo::CRect& eye);

// Whether the face cascade (none: no) finds a face in the grey region (of
// faceRegionRound(eye)), searched with the turn the eye was found with,
// that holds the eye's centre in its upper half.
bool isEyeOfAFace(const SHaarCascade* faces, const SGreyRegion& region, const korvo::CRect& eye, ESearchTurn turn);

}
