// The rescue of red pupils that the strict pupil check (PupilCheck.h) turns
// down: real flash pupils often fail it (a shallower red, a rim that the
// glow lights or lids hide, an outline that catch lights break) while lamps,
// lanterns, seats and ribbons would pass any looser limits as well. An area
// refused by the strict limits is still a pupil when looser ones let it pass
// and an eye finder (a trained cascade, CascadeSearch.h) finds an eye round
// it: searched only in a region round the area, at window sizes where an
// eye is a few of the area's widths across, so that the search stays small,
// upright, turned by a quarter either way (a face lying on its side) and
// turned by half (a face upside down).
// The pupil's red hides much of its eye from the eye finder: where it finds
// none, the eye is searched again with the area's red toned down and at
// smaller sizes, and an eye found so counts only in a face round it
// (EyeInAFace.h), as fish, flowers and lamps show eyes to that search too.
// The rescue only ever accepts: an area the strict check accepts, lit like
// an eye (LightBeside.h), is not searched for.
//
// The eye cascade is read once for the process from eyeCascadePath; when it
// cannot be read the log says so once and nothing is rescued. Any thread may
// call.
#pragma once

#include "korvo/Geometry.h"
#include "redeye/CPixelArea.h"
#include "redeye/HaarCascade.h"
#include "redeye/PixelPlane.h"
#include "redeye/PupilCheck.h"

#include <optional>

namespace imgu {

// The limits an area inside an eye is held to: the ranges measured on real
// flash pupils (a red excess of 0.38 of the red, a small outline of 0.65
// roundness, a rim darker in one of eight directions). A rim's red excess
// up to 0.6 of the glow's, not the 0.9 some pupils show, and a larger
// area's outline as round as the strict check asks: beyond them areas pass
// that reach into a reddish iris or take in the red a re-saved JPEG smeared
// round a pupil, whose correction would darken the iris. The lids' lit
// skin along their curved edges is no rim: real lids cut pupils along a
// curve far more often than straight across. The lids lie above and below
// the pupil of an upright eye; in an eye the search found turned a quarter,
// beside it.
inline constexpr SPupilLimits pupilInAnEyeLimits{.depthOfRed = 0.38,
                                                 .rimShareOfRedExcess = 0.6,
                                                 .smallOutlineRoundness = 0.65,
                                                 .sidesDarkerShare = 0.125,
                                                 .allDarkerShare = 0.125,
                                                 .curvedLids = EEyeLids::aboveAndBelow};
// The limits of an upright eye, held in an eye turned a quarter.
constexpr SPupilLimits inATurnedEye(SPupilLimits limits)
{
    limits.curvedLids = EEyeLids::leftAndRight;
    return limits;
}
inline constexpr SPupilLimits pupilInATurnedEyeLimits = inATurnedEye(pupilInAnEyeLimits);
// The limits a deeper red area inside an eye is held to instead: a lid's
// curve, catch lights biting into it and a reddish iris lit by the same
// flash leave a real pupil's outline 0.78 round and its rim up to 0.7 of its
// red excess. The painted wood, lanterns and lamps of a photo that these
// let pass as well are shallower reds (less than half excess), or stretched
// along one side, where a pupil under its lid is at most half as tall again
// as wide: each such area costs an eye search. Its trim to its deep red
// (PupilTrim.h) keeps the iris out of its correction.
inline constexpr SPupilLimits deepPupilInAnEyeLimits{.depthOfRed = 0.5,
                                                     .rimShareOfRedExcess = 0.7,
                                                     .outlineRoundness = 0.78,
                                                     .smallOutlineRoundness = 0.65,
                                                     .elongation = 1.5,
                                                     .sidesDarkerShare = 0.125,
                                                     .allDarkerShare = 0.125,
                                                     .curvedLids = EEyeLids::aboveAndBelow};
inline constexpr SPupilLimits deepPupilInATurnedEyeLimits = inATurnedEye(deepPupilInAnEyeLimits);

// Whether the area (of the pixels, the frame, a part of a picture of the
// size) passes the checks inside an eye whose lids lie where told: with
// pupilInAnEyeLimits, or with deepPupilInAnEyeLimits (turned a quarter:
// pupilInATurnedEyeLimits, deepPupilInATurnedEyeLimits).
bool passesInAnEye(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture, EEyeLids lids);
// The sizes of the eye searched for round an area, in the area's larger
// side: a pupil spans a quarter to a sixteenth of the eye finder's box (a
// large pupil, wide open in a dim room or seen close up, fills the most of
// it); an area wider than a quarter of the eye round it holds more than its
// pupil.
inline constexpr double smallestEyeWidths = 4.0;
inline constexpr double largestEyeWidths = 16.0;
// The smallest size of an eye found with the area's red toned down, which
// counts only in a face (EyeInAFace.h): an area that takes in the glow's
// edge and a reddish iris round its pupil is a third to half of its eye.
inline constexpr double smallestEyeWidthsInAFace = 2.0;
// The area's centre lies in the middle of the eye found: at least this
// share of the box's side from each of its edges.
inline constexpr double leastEdgeShareOfEye = 0.2;

// The cascade of the file at the path; none, and a warning in the log that
// red pupils are found without it, when it cannot be read.
std::optional<SHaarCascade> readEyeCascade(const char* path);
// The eye cascade, read from eyeCascadePath at the first call; null when it
// cannot be read.
const SHaarCascade* eyeCascade();

// Where an area's eye is searched for: the whole scanned picture, of which
// the frame's pixels are the part at the origin; a frame drawn tight round an
// eye shows too little of it for the eye finder.
struct SEyeSearchPicture {
    SConstPixelPlane pixels;
    korvo::CPoint frameOrigin;
};

// How an eye round an area is searched for: upright (and turned by half,
// last), turned a quarter either way, or both.
struct SEyeSearchTurns {
    bool upright = false;
    bool sideways = false;
};

// An eye the cascade (none: none) finds in the picture searched that holds
// the area's centre in its middle, in the frame's coordinates, searched with
// the turns; failing that, one found with the area's red toned down, from
// smallestEyeWidthsInAFace of the area's widths, that lies in a face; none
// otherwise.
std::optional<korvo::CRect> eyeSearchedRound(const SHaarCascade* cascade, CPixelArea& area,
                                             const SEyeSearchPicture& searched, SEyeSearchTurns turns);

// The eye searched round the area (eyeSearchedRound) with the turns whose
// checks the area (of the pixels, the frame, a part of a picture of the
// size) passes in an eye (passesInAnEye): upright when it passes them in an
// upright eye, turned a quarter when it passes them in a turned one; none
// when it passes neither.
std::optional<korvo::CRect> foundEyeRound(const SHaarCascade* cascade, CPixelArea& area,
                                          const SConstPixelPlane& pixels, korvo::CSize picture,
                                          const SEyeSearchPicture& searched);

}
