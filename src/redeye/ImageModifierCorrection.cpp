// The corrections of CImageModifier: eyes and circles, in place and as redo
// and undo streams, and the applying of a stream.
#include "redeye/CImageModifier.h"

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "redeye/CircleCorrection.h"
#include "redeye/RedEyeStream.h"

namespace imgu {

bool CImageModifier::getEyeCircle(int32_t eye, int32_t offsetX, int32_t offsetY, const CPixelArea*& area,
                                  double& centreX, double& centreY, double& radius) const
{
    const int32_t index = findEyeArea(eye);
    if (index < 0)
        return false;
    area = &getArea(index);
    double centroidX = 0.0;
    double centroidY = 0.0;
    area->getCentroid(centroidX, centroidY);
    centreX = offsetX + centroidX;
    centreY = offsetY + centroidY;
    radius = area->radius;
    return true;
}

int32_t CImageModifier::softEdgeReachOf(int32_t eye) const
{
    return getEyeInfo(eye).rescuedInAnEye ? 0 : areaSoftEdgeReach;
}

int32_t CImageModifier::correctEye(int32_t eye, const SPixelPlane& pixels, const korvo::CRect& frame) const
{
    const CPixelArea* area = nullptr;
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
    if (!getEyeCircle(eye, frame.x, frame.y, area, centreX, centreY, radius))
        return -1;
    correctCircle(pixels, frame, area, frame.x, frame.y, centreX, centreY, radius, softEdgeReachOf(eye));
    return 0;
}

int32_t CImageModifier::writeEyeUndoRedo(int32_t eye, const SConstPixelPlane& pixels, korvo::IURI* redoTarget,
                                         korvo::IURI* undoTarget, const korvo::CRect& frame) const
{
    const CPixelArea* area = nullptr;
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
    if (!getEyeCircle(eye, frame.x, frame.y, area, centreX, centreY, radius))
        return -1;
    correctRedEye(pixels, frame, area, frame.x, frame.y, redoTarget, undoTarget, centreX, centreY, radius,
                  softEdgeReachOf(eye));
    return 0;
}

void CImageModifier::correctCircle(const SPixelPlane& pixels, const korvo::CRect& bounds, const CPixelArea* eyeArea,
                                   int32_t areaOffsetX, int32_t areaOffsetY, double centreX, double centreY,
                                   double radius, int32_t softEdgeReach)
{
    const CCircleCorrection correction(centreX, centreY, radius, eyeArea, areaOffsetX, areaOffsetY, bounds,
                                       softEdgeReach);
    const SCircleBox& box = correction.getBox();
    for (int32_t y = box.y0; y <= box.y1; ++y) {
        const SRowSpan span = correction.getRowSpan(y);
        for (int32_t x = span.xStart; x < span.xStart + span.count; ++x)
            pixels.setWord(x, y, correction.correct(pixels.word(x, y), x, y));
    }
}

void CImageModifier::correctRedEye(const SConstPixelPlane& pixels, const korvo::CRect& bounds,
                                   const CPixelArea* eyeArea, int32_t areaOffsetX, int32_t areaOffsetY,
                                   korvo::IURI* redoTarget, korvo::IURI* undoTarget, double centreX, double centreY,
                                   double radius, int32_t softEdgeReach)
{
    const CCircleCorrection correction(centreX, centreY, radius, eyeArea, areaOffsetX, areaOffsetY, bounds,
                                       softEdgeReach);
    const SRedEyeStreams streams = buildRedEyeStreams(pixels, correction, centreX, centreY, radius);
    const korvo::P<korvo::IOutStream> redo = korvo::openOutStream(redoTarget, korvo::shareNone);
    const korvo::P<korvo::IOutStream> undo = korvo::openOutStream(undoTarget, korvo::shareNone);
    writeAllBytes(*redo, streams.redo);
    writeAllBytes(*undo, streams.undo);
    redo->close();
    undo->close();
}

void CImageModifier::handleUndoRedo(const SPixelPlane& pixels, korvo::IURI* source)
{
    const korvo::P<korvo::IInStream> stream = source ? korvo::openInStream(source, korvo::shareRead) : nullptr;
    if (!stream)
        throw korvo::CError(korvo::String("CImageModifier::handleUndoRedo - missing input Stream"));
    applyRedEyeStream(pixels, *stream);
    stream->close();
}

}
