// Tells the red pupils among the red areas that the band test accepted from
// other red things: the dark corners of a smiling mouth, lips, flushed skin,
// the reddish inner corner of an eye, a medal ribbon, a red panel, a flower.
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
// on the exposure. The retina's red is deep: its excess is most of the
// pupil's red, where a pink dress, a lamp seen through haze or a dull red
// in the shade holds much green and blue beside it.
//
// A pupil is round in its outline, not only in its box: its rows, each
// filled from its first point to its last (a catch light leaves holes), lie
// close to its equivalent ellipse (of the same centroid and second moments),
// and that is at most twice as long as wide. A lid straight across the pupil
// hides up to half of it: the outline is also taken with its mirror image
// beyond its first or last row. A rectangle of ribbon, a crescent of lip or a
// ragged flower lies off its ellipse. Its red fills that outline but for a
// catch light's hole, where the red blocks of a medal ribbon join round the
// white and coloured stripes between them. The frame may cut a pupil off
// above and below: then the ends of its rows must lie on one circle.
//
// A pupil is ringed by its iris all around, however a lid covers its rim
// above or below: in most directions from its centroid the pixel past its
// outermost point on that ray is darker than its glow, as the iris throws
// back less red light than the retina; at its sides (near the horizontal)
// nearly always. The outermost point, not the first rim pixel, so that a
// catch light's hole is no rim; around a small pupil the iris is narrow, so
// the darkest pixel from one past it on counts. A red band of a flag, a shirt
// or a ribbon meets a clearly brighter neighbour at its sides, a lip the skin
// below it. Along its rows the rim is darker than the glow on the whole and
// on neither side lighter; around a small pupil a side may be a little
// lighter (its rim may catch a pixel of a light iris or of the white).
//
// A picture may be turned by quarter turns and mirrored: what this says of
// rows, of above and below and of the sides holds as much of the columns,
// of left and right and of above and below. The rim is darker at both ends
// of the rows and of the columns, but where a lid cuts the pupil straight
// across. The outline and the rim all around are judged with the eyes'
// axis along the rows, or along the columns; a frame cutting the area off
// across one axis leaves only the other.
//
// A pupil lies in its iris: a frame drawn round an eye, however tight, shows
// the iris beside the pupil along its longer side. The frame, not the
// picture, is what a pupil is weighed against: a close-up of an eye may show
// a pupil a tenth of the picture across, where a frame drawn tight over one
// is little wider than it; a red thing that fills most of the frame is what
// the user framed inside it, a patch of cloth or a sign. A red thing that
// the frame cuts off may reach far beyond it, so it is weighed against the
// picture, as a pupil of a face that fills it. A frame the user draws tight
// round a pupil leaves its sides to judge it by.
#pragma once

#include "korvo/Geometry.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"
#include "redeye/PupilOutline.h"

#include <numbers>
#include <optional>

namespace imgu {

// The least ratio of the area's mean red excess to the mean red of its ring.
inline constexpr double minimumPupilGlow = 1.0 / 3.0;
// The least share of the area's mean red that its mean red excess makes up:
// the retina throws back a deep red.
inline constexpr double minimumPupilDepthOfRed = 0.6;
// The largest ratio of the long axis of the area's ellipse to the short one;
// of an area that the frame cuts off above or below.
inline constexpr double maximumPupilElongation = 2.0;
inline constexpr double maximumCutPupilElongation = 3.0;
// The largest ratio of the mean red of one side of the area's rim to the
// area's mean red, for an area of fewer than smallPupilPoints; a larger
// area's sides are both darker than it.
inline constexpr double maximumRimSideRatio = 1.15;
// The largest ratio of the mean red excess of the area's rim, at the ends
// of its rows and of its columns, to the area's: a pupil glows clearly
// redder than the iris round it, where a dark red thing among other dark
// reds (a seat in a dim hall, a fold of red cloth) glows little more than
// its rim.
inline constexpr double maximumRimShareOfRedExcess = 0.5;
// The least outline roundness of an area; of an area of fewer than
// smallPupilPoints; the least side roundness of an area that the frame cuts
// off above or below (PupilOutline.h).
inline constexpr double minimumOutlineRoundness = 0.88;
inline constexpr double minimumSmallOutlineRoundness = 0.7;
inline constexpr double minimumSideRoundness = 0.9;
// The least share of its filled rows and columns that the area's points
// make up (filledShareOf), of an area of smallPupilPoints or more: a catch
// light's hole and the red a re-saved photo's blocks lose take up to a
// quarter of a pupil, the pale and dark stripes between blocks of a medal
// ribbon over a third. A small area's pixel more or less weighs too much.
inline constexpr double minimumFilledShare = 0.7;
// A frame cuts a pupil off above or below only when drawn tight round it: at
// most this many of the area's widths high, and with the pupil between its
// sides, not in a corner.
inline constexpr int32_t maximumCutFrameWidths = 4;
// An area's box spans at most this share of the frame's longer side: the
// iris shows beside a pupil on both sides, a sixth of the frame each at
// least.
inline constexpr double maximumPupilShareOfFrame = 2.0 / 3.0;
// A red thing that the frame cuts off may reach far beyond it, so the frame
// does not tell its size: it is weighed against the picture, where even a
// face that fills it has pupils of a twentieth of its longer side at most.
inline constexpr double maximumCutPupilShareOfPicture = 20.0;

// The sides of a pupil where its eye's lids lie, in the picture.
enum class EEyeLids { none, aboveAndBelow, leftAndRight };

// The limits the checks hold an area to: the strict ones above, which alone
// tell a pupil from the other red things of a photo; looser ones, which
// real flash pupils meet (a shallower red, a rim lit by the glow or hidden by
// lids, an outline broken by catch lights), and which lamps, lanterns and
// red cloth meet as well: an area only these let pass is a pupil only inside
// an eye (EyeRescue.h).
struct SPupilLimits {
    double depthOfRed = minimumPupilDepthOfRed;
    double rimShareOfRedExcess = maximumRimShareOfRedExcess;
    double outlineRoundness = minimumOutlineRoundness;
    double smallOutlineRoundness = minimumSmallOutlineRoundness;
    // The largest ratio of the long axis of the area's ellipse to the short
    // one, of an area the frame does not cut off.
    double elongation = maximumPupilElongation;
    // The least share of the directions at the sides where the rim lies
    // inside the buffer that show it darker; of all directions.
    double sidesDarkerShare = 0.75;
    double allDarkerShare = 0.625;
    // Where an eye found round the area has its lids, whose edges are left
    // out of the rim however they curve (leaveOutLitLidEdges): above and
    // below the pupil in an upright eye, beside it in an eye turned a
    // quarter; none outside an eye.
    EEyeLids curvedLids = EEyeLids::none;
};
inline constexpr SPupilLimits strictPupilLimits{};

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

// The same of the red excess (red above the larger of green and blue).
bool meanRedExcessAtRim(CPixelArea& area, const SConstPixelPlane& pixels, double& left, double& right);

// The area's rim at the ends of its rows: the mean red and red excess
// before the first point and after the last. A side where a lid cuts the
// area straight across (the first or the last row of the turned area, its
// columns) takes the other side's when that is darker, unless both are cut
// so; an area of fewer than smallPupilPoints shows no lid's edge. False when
// no rim pixel lies in the buffer.
struct SRowsEnds {
    double redBefore = 0.0;
    double redAfter = 0.0;
    double excessBefore = 0.0;
    double excessAfter = 0.0;
};
bool rimAtItsRowsEnds(CPixelArea& area, const SConstPixelPlane& pixels, CPixelArea& turnedArea, SRowsEnds& ends);

// A lid's edge, however it curves (leaveOutLitLidEdges), lies on the side of
// the area's rows or columns where past most of their ends
// (minimumLitShareOfLidEdge of them) lies lit skin, at least as red as the
// glow and paler, and past most of those on the other side the darker iris.
// Most, not all: towards the lid's corners the ends reach the iris.
inline constexpr double minimumLitShareOfLidEdge = 0.6;
// Lit skin is paler than the glow: its red excess is at most this share of
// the glow's mean one. Past the end of a red sleeve or a fold of cloth lies
// more of the same red, as red as the glow and as deep.
inline constexpr double maximumLidExcessShareOfGlows = 0.75;
// The rim's red at the ends of the rows against the area's red: below 1 when
// the rim is darker on the whole and on neither side lighter (around a small
// area, not more than maximumRimSideRatio lighter).
double rimRedShareOf(const SRowsEnds& ends, double red, bool small);

// The rim all around the area: in each of rimDirections directions from its
// centroid, the pixel rimDistance past the outermost point of the area on
// that ray, where it lies in the buffer (inside), and whether its red (around
// an area of fewer than smallPupilPoints, the darkest red from a pixel past
// the outermost point on) is below maximumRimShareOfGlow of the area's mean
// red (darker); counted apart for the directions within sideAngle of the
// horizontal (the sides) and the others (where lids may cover the rim).
inline constexpr int32_t rimDirections = 32;
inline constexpr double rimDistance = 2.0;
inline constexpr double maximumRimShareOfGlow = 0.9;
inline constexpr double sideAngle = 20.0 * std::numbers::pi / 180.0;
struct SRimSide {
    int32_t directions = 0;
    int32_t inside = 0;
    int32_t darker = 0;
};
struct SRimAround {
    SRimSide sides;
    SRimSide lids;
};
SRimAround rimAroundOf(CPixelArea& area, const SConstPixelPlane& pixels, double red);

// Whether the area's box spans at most maximumPupilShareOfFrame of the
// longer side of the buffer (the frame scanned); an area the frame cuts off
// (isCutAboveOrBelow, along its rows or its columns), at most
// 1 / maximumCutPupilShareOfPicture of the picture's longer side.
bool isEyeSizedIn(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture);
// Whether the area reaches the buffer's first or last row: the frame cuts
// it off above or below.
bool isCutAboveOrBelow(CPixelArea& area, const SConstPixelPlane& pixels);
// Whether the buffer is at most maximumCutFrameWidths of the area's widths
// high and the area reaches neither its first nor its last column: a frame
// tight round it.
bool isFramedTightly(CPixelArea& area, const SConstPixelPlane& pixels);
// Whether the area is round: its outline near its equivalent ellipse
// (minimumOutlineRoundness, minimumSmallOutlineRoundness) and that at most
// maximumPupilElongation; cut off above or below by a frame tight round it,
// the ends of its rows on one circle (minimumSideRoundness) and at most
// maximumCutPupilElongation; cut off by a wider frame, never.
bool showsARoundOutline(CPixelArea& area, const SConstPixelPlane& pixels,
                        const SPupilLimits& limits = strictPupilLimits);
// Whether the rim shows in at least half of the directions at the sides and
// is darker in three quarters of them (sidesDarkerShare), and, unless the
// frame cuts the area off above or below, shows in a quarter of all
// directions and is darker in five eighths of those (allDarkerShare).
bool showsItsRimAllAround(const SRimAround& rim, bool cutAboveOrBelow,
                          const SPupilLimits& limits = strictPupilLimits);

// A pupil's glow is even or brightest at its middle, falling off alike on
// all sides; light falling across red cloth (a bow tie, a fold of a jacket
// or a sleeve) brightens it towards one side. The slope of its light across
// it: the plane fitted by least squares to the luma of its deep-red points
// (red excess at least minimumPupilDepthOfRed of their red; a catch light
// is pale), its rise over the area's equivalent radius (of a disk of as
// many points) against their mean luma; 0 when fewer than three points are
// deep red or they lie on one line. Pupils measured a fifth at most,
// flat and real-like, in faces and close-ups, darkened, brightened and
// re-saved; a red bow tie under a hand and a child's red jacket lit from
// one side a third and more.
inline constexpr double maximumLightSlopeAcrossPupil = 0.25;
double lightSlopeAcross(const CPixelArea& area, const SConstPixelPlane& pixels);
// Whether the area is shaded like cloth: its light's slope above
// maximumLightSlopeAcrossPupil. An area of fewer than smallPupilPoints is
// not: the few pixels of a small pupil, a catch light's rim and a JPEG's
// blocks among them, tilt its light as much.
bool isShadedAcross(const CPixelArea& area, const SConstPixelPlane& pixels);

// The checks of an area in the order they run; the first it fails refuses
// it.
enum class EPupilCheck {
    // A deep red (minimumPupilDepthOfRed).
    deepRed,
    // Its rim at the ends of its rows and of its columns lies in the buffer.
    rimInTheBuffer,
    // Small against the frame; cut off by it, against the picture
    // (isEyeSizedIn).
    eyeSized,
    // Along its rows and its columns darker at its rim than inside and on
    // neither side lighter (maximumRimSideRatio; a lid's straight edge left
    // out, with curvedLids a curved one too).
    darkerAtItsRowsEnds,
    // Redder than its rim there by a clear margin
    // (maximumRimShareOfRedExcess).
    glowAboveItsRim,
    // Red all over its outline but for a catch light's hole, unless small
    // (minimumFilledShare).
    filledOutline,
    // With the eyes' axis along its rows or its columns (one a frame does
    // not cut across), round in its outline (showsARoundOutline).
    roundOutline,
    // Along an axis where it is round, darker at its rim all around
    // (showsItsRimAllAround).
    ringedAllAround,
    // Glowing red against its ring (minimumPupilGlow); an area whose ring
    // lies wholly outside the buffer is judged without it.
    glowAgainstItsRing,
};

// The check that refuses the area (in the pixels, the buffer it lies in: the
// frame scanned, a part of the scanned picture of the size), none when it
// looks like a pupil; held to the limits.
std::optional<EPupilCheck> refusingPupilCheck(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture,
                                              const SPupilLimits& limits = strictPupilLimits);
// Whether no check refuses the area.
bool looksLikePupil(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture);

}
