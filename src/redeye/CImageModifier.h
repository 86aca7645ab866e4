// The result of a red-eye scan that the corrections need, and the
// corrections themselves.
//
// The modifier keeps one eye information per detected eye (picture
// coordinates) and, as a red-pixel collector, the areas found at full
// resolution in the eye mask of the scan rectangle; the area assigned to eye
// i has the state 100 + i. Corrections change a picture in place or write a
// redo and an undo stream (RedEyeStream.h); both change exactly the pixels
// that CCircleCorrection describes, so the undo stream always restores the
// picture. Pictures are 32-bit pixels in the working format.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "redeye/CBaseRedPixelCollector.h"
#include "redeye/CircleCorrection.h"
#include "redeye/PixelPlane.h"
#include "redeye/SRedEyeInfo.h"

#include <vector>

namespace imgu {

class CImageModifier : public CBaseRedPixelCollector {
public:
    CImageModifier() = default;

    void addEyeInfo(korvo::P<SRedEyeInfo> info);
    // The eye must exist.
    const SRedEyeInfo& getEyeInfo(int32_t eye) const { return *eyeInfos.at(static_cast<size_t>(eye)); }

    // Marks, in the eye mask of the rectangle (red and alpha 255), the
    // picture's pixels around eye i whose colour matches the eye's: hue
    // within the tolerance, saturation within 20 and above 40 percent, red
    // above the larger of green and blue by 0.4 of the eye's difference,
    // with the strict flag red within a third of the eye's red, and no
    // farther from the centre than the radius (a rescued eye's: than its
    // outline's radius).
    void markEyePixels(const SConstPixelPlane& picture, uint8_t* eyeMask, double hueTolerance, bool strict,
                       const korvo::CRect& rect, int32_t eye) const;
    // The pixels of the rectangle that markEyePixels weighs for eye i: the
    // eye's extent of a radius round its centre, rounded, and clipped to the
    // rectangle (an eye outside it gets the rectangle's nearest edge). For a
    // smaller rectangle that holds this box the box is the same.
    korvo::CRect eyeBox(int32_t eye, const korvo::CRect& rect) const;
    // Gives eye i the listed area with the most points whose centre (moved
    // by the origin) lies within three radii of the eye's centre, the first
    // on a tie, and answers its point count; -1 when there is none.
    int32_t assignEyeArea(int32_t eye, int32_t originX, int32_t originY);
    // The index of the area assigned to eye i; -1 when none.
    int32_t findEyeArea(int32_t eye) const;

    // Eye i's circle (its area's centroid moved by the frame's corner, and
    // radius) corrected with the area's points weighted more strongly, no
    // pixel farther than two pixels from them, none but them for an eye
    // rescued inside a found eye (CircleCorrection.h), and none
    // outside the frame scanned (inside the picture): in place, or
    // as streams of the pixels. -1 and nothing done when the eye has no
    // area, else 0.
    int32_t correctEye(int32_t eye, const SPixelPlane& pixels, const korvo::CRect& frame) const;
    int32_t writeEyeUndoRedo(int32_t eye, const SConstPixelPlane& pixels, korvo::IURI* redoTarget,
                             korvo::IURI* undoTarget, const korvo::CRect& frame) const;

    // A circle corrected in place, within the bounds (inside the picture);
    // the eye area (may be null) lies at the offset in the picture, the
    // correction's soft edge reaches that many pixels past its points.
    static void correctCircle(const SPixelPlane& pixels, const korvo::CRect& bounds, const CPixelArea* eyeArea,
                              int32_t areaOffsetX, int32_t areaOffsetY, double centreX, double centreY,
                              double radius, int32_t softEdgeReach = areaSoftEdgeReach);
    // The redo and undo streams of correcting a circle of the pixels within
    // the bounds; the pixels stay as they are; written to streams opened on
    // the targets.
    static void correctRedEye(const SConstPixelPlane& pixels, const korvo::CRect& bounds, const CPixelArea* eyeArea,
                              int32_t areaOffsetX, int32_t areaOffsetY, korvo::IURI* redoTarget,
                              korvo::IURI* undoTarget, double centreX, double centreY, double radius,
                              int32_t softEdgeReach = areaSoftEdgeReach);
    // Applies a redo or undo stream to the pixels (see applyRedEyeStream):
    // a damaged stream is an error and changes no pixel, a stream of another
    // kind is ignored. No stream: CError "CImageModifier::handleUndoRedo -
    // missing input Stream"; errors of opening it pass through.
    static void handleUndoRedo(const SPixelPlane& pixels, korvo::IURI* source);

    // Every point of every area into a packed buffer of the rectangle's
    // size (points outside it skipped): red and alpha 255, green 255 for
    // state 0, blue 255 for state 1.
    void drawAreas(uint8_t* buffer, int32_t width, int32_t height) const;
    // Every pixel of the buffer whose distance from an eye's centre (moved
    // by minus the offset) is within 0.4 of the eye's radius becomes opaque
    // blue.
    void drawEyeCircles(uint8_t* buffer, int32_t width, int32_t height, int32_t offsetX, int32_t offsetY) const;

private:
    // How far eye i's correction reaches past its area's points.
    int32_t softEdgeReachOf(int32_t eye) const;
    // The circle of an eye's area; false when the eye has none.
    bool getEyeCircle(int32_t eye, int32_t offsetX, int32_t offsetY, const CPixelArea*& area, double& centreX,
                      double& centreY, double& radius) const;

    std::vector<korvo::P<SRedEyeInfo>> eyeInfos;
};

}
