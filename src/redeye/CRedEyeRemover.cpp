/*
 * Finds red eyes on a working copy of limited size and corrects them at full resolution, in place
 * or as redo and undo streams. init keeps the picture and makes the copy; doRedEyeScan classifies
 * the copy's pixels, has the collector choose eye areas and passes these to refineEyes, whose
 * modifier then serves the calls for single eyes. Corrections of a free circle need only init, and
 * handleUndoRedo needs neither. The eye count stays 0 until a scan has run to its end, which makes
 * every eye index invalid before that.
 */
#include "redeye/CRedEyeRemover.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "redeye/CPixelClassifier.h"
#include "redeye/ColourMeasures.h"
#include "redeye/EyeRefinement.h"
#include "redeye/PixelPlane.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace imgu {

namespace {

[[noreturn]] void fail(const std::string& text)
{
    throw korvo::CError(korvo::String(text.c_str()));
}

[[noreturn]] void failInvalidRect()
{
    fail("CRedEyeRemover::doRedEyeScan - invalid Rect size");
}

// The part of [from, from + size) inside [0, limit), or false when none.
bool clipSpan(int64_t from, int64_t size, int64_t limit, int32_t& clippedFrom, int32_t& clippedSize)
{
    // The sum is taken in 64 bits so that it cannot overflow for 32-bit input. From -5 with size
    // 20 and limit 10 the result is start 0, size 10; an empty span leaves the outputs untouched.
    const int64_t start = std::max<int64_t>(from, 0);
    const int64_t end = std::min<int64_t>(from + size, limit);
    if (end <= start)
        return false;
    clippedFrom = static_cast<int32_t>(start);
    clippedSize = static_cast<int32_t>(end - start);
    return true;
}

void copyRows(const SConstPixelPlane& source, const korvo::CRect& area, uint8_t* target)
{
    // The target is packed, each row directly after the one before, and the area must lie inside
    // the source.
    const auto rowBytes = static_cast<size_t>(area.width) * 4;
    for (int32_t y = 0; y < area.height; ++y)
        std::memcpy(target + y * rowBytes, source.pixel(area.x, area.y + y), rowBytes);
}

}

IRedEyeRemover* createRedEyeRemover()
{
    // A failed allocation gives null, not an exception.
    return new (std::nothrow) CRedEyeRemover;
}

void CRedEyeRemover::releaseScan()
{
    // The four scaled buffers are left alone, since the next scan resizes and refills them.
    eyeMask = {};
    collector = nullptr;
    modifier = nullptr;
    eyeCount = 0;
}

void CRedEyeRemover::init(korvo::gui::IImage* picture)
{
    // Everything is cleared before the picture is checked, so a failed init leaves no working copy
    // and requireInit refuses what follows.
    releaseScan();
    m_scanUnfinished = false;
    workingCopy = nullptr;
    sourceImage = nullptr;
    sourceSize = workingSize = {};
    rect = scaledRect = {};
    scale = 1.0;
    exposure = 1.0;

    korvo::P<korvo::gui::IRGBAImage> rgba = korvo::cast<korvo::gui::IRGBAImage>(picture);
    if (!rgba || !pixelFormat.equals(rgba->getPixelFormat().get()))
        fail("CRedEyeRemover::init - invalid PixelFormat");
    const korvo::CSize size = rgba->getSize();
    const int32_t longSide = std::max(size.width, size.height);
    korvo::P<korvo::gui::IRGBAImage> copy;
    korvo::CSize copySize = size;
    double copyScale = 1.0;
    if (longSide > largestScannedSide) {
        // A picture of 5000 x 3001 gets the scale 0.5 and a copy of 2500 x 1500, the fraction cut
        // off.
        copyScale = double(largestScannedSide) / longSide;
        copySize = {static_cast<int32_t>(size.width * copyScale), static_cast<int32_t>(size.height * copyScale)};
        copy = korvo::gui::createRGBAImageFromScan(
            korvo::gui::createScalingScan(rgba->mustCreateScan(&pixelFormat, nullptr, nullptr), copySize),
            pixelFormat);
    } else {
        copy = korvo::gui::newRGBAImageFrom(*rgba, pixelFormat);
    }
    exposure = exposureOf(constPlaneOf(*copy));
    // The members are set only now that the copy exists and its exposure is known, so an exception
    // above cannot leave a half-initialised remover.
    sourceImage = std::move(rgba);
    workingCopy = std::move(copy);
    sourceSize = size;
    workingSize = copySize;
    scale = copyScale;
}

int32_t CRedEyeRemover::doRedEyeScan(int32_t x, int32_t y, int32_t width, int32_t height, IProgressReactor* reactor)
{
    requireInit("doRedEyeScan");
    // In 64 bits even the smallest 32-bit width can be negated. A negative size extends to the
    // left or upwards: x 100 with width -30 becomes 70 with width 30.
    int64_t left = x;
    int64_t top = y;
    int64_t wide = width;
    int64_t high = height;
    if (wide < 0) {
        left += wide;
        wide = -wide;
    }
    if (high < 0) {
        top += high;
        high = -high;
    }
    korvo::CRect area;
    if (!clipSpan(left, wide, sourceSize.width, area.x, area.width)
        || !clipSpan(top, high, sourceSize.height, area.y, area.height))
        failInvalidRect();
    korvo::CRect scaledArea;
    // Rounding can pass the edge of the copy, whose size was cut off: at scale 0.625 a height of
    // 3003 rounds to 1877, but the copy has 1876 rows, so the span is clipped again. A rectangle
    // that rounds to no pixels is refused.
    if (!clipSpan(roundToInt(area.x * scale), roundToInt(area.width * scale), workingSize.width, scaledArea.x,
                  scaledArea.width)
        || !clipSpan(roundToInt(area.y * scale), roundToInt(area.height * scale), workingSize.height, scaledArea.y,
                     scaledArea.height))
        failInvalidRect();

    // A rectangle refused above leaves the previous eyes usable. From here on they are gone, and
    // the flag stays set if a later step throws.
    releaseScan();
    m_scanUnfinished = true;
    rect = area;
    scaledRect = scaledArea;
    const int64_t scaledPixels = int64_t{scaledRect.width} * scaledRect.height;
    // The classifier steps once per 1000 pixels and so takes about half of this range;
    // findAllPixelAreas gets the reactor too.
    if (reactor)
        reactor->setRange(static_cast<int32_t>(scaledPixels / 500));
    const auto scaledBytes = static_cast<size_t>(scaledPixels) * 4;
    for (CScanBuffer* buffer : {&rectPixels, &skinMask, &whiteMask, &classImage})
        buffer->resize(scaledBytes);
    copyRows(constPlaneOf(*workingCopy), scaledRect, rectPixels.data());

    korvo::P<CPixelClassifier> classifier =
        korvo::adopt(new CPixelClassifier(rectPixels.data(), skinMask.data(), whiteMask.data(), classImage.data(),
                                          scaledRect.width, scaledRect.height, exposure));
    // The order matters: the class image and skin box made here feed the area search and the
    // choice of eyes. Up to the statistics the steps work on the scaled copy; refineEyes alone
    // gets the source picture, with the frame's corner in both and the scale to relate them.
    const SSkinBox skinBox = classifier->classify(reactor);
    korvo::P<CAdvancedRedPixelCollector> found = korvo::adopt(new CAdvancedRedPixelCollector);
    found->findAllPixelAreas(classImage.data(), scaledRect.width, scaledRect.height, 1, 1, 1, reactor);
    found->setAsideRedSeeds();
    found->addDeepRedCores(rectPixels.data());
    found->selectEyes(classImage.data(), scaledRect.width, scaledRect.height, skinBox);
    const SConstPixelPlane scannedPicture = constPlaneOf(*workingCopy);
    found->rejectNonPupils(rectPixels.data(), workingSize, &scannedPicture, {scaledRect.x, scaledRect.y});
    found->computeEyeStatistics(rectPixels.data());
    modifier = refineEyes(*found, constPlaneOf(*sourceImage), eyeMask, rect, {scaledRect.x, scaledRect.y}, scale);
    collector = std::move(found);
    eyeCount = collector->getRedEyeCount();
    m_scanUnfinished = false;
    return eyeCount;
}

void CRedEyeRemover::getRedEyeInfo(int32_t index, double& centreX, double& centreY, double& radius)
{
    // For an index that is no eye the three outputs keep the caller's values.
    if (!isEye(index))
        return;
    const SRedEyeInfo& info = modifier->getEyeInfo(index);
    centreX = info.centreX;
    centreY = info.centreY;
    radius = info.radius;
}

void CRedEyeRemover::removeRedEyeInCircle(korvo::gui::IImage* picture, double centreX, double centreY, double radius)
{
    requireInit("removeRedEyeInCircle");
    const korvo::P<korvo::gui::IRGBAImage> target = checkedPicture(picture);
    // Without an eye area the circle alone guides the correction, and the whole picture is its
    // bounds.
    CImageModifier::correctCircle(planeOf(*target), {0, 0, sourceSize.width, sourceSize.height}, nullptr, 0, 0,
                                  centreX, centreY, radius);
}

void CRedEyeRemover::removeRedEye(korvo::gui::IImage* picture, int32_t index)
{
    requireScanResults("removeRedEye");
    // The picture is checked before the index, so an unsuitable picture throws even when the index
    // names no eye; an unknown index alone is ignored.
    const korvo::P<korvo::gui::IRGBAImage> target = checkedPicture(picture);
    if (isEye(index))
        modifier->correctEye(index, planeOf(*target), rect);
}

void CRedEyeRemover::writeCircleUndoRedo(double centreX, double centreY, double radius, korvo::IURI* redoTarget,
                                         korvo::IURI* undoTarget)
{
    requireInit("writeCircleUndoRedo");
    CImageModifier::correctRedEye(constPlaneOf(*sourceImage), {0, 0, sourceSize.width, sourceSize.height}, nullptr,
                                  0, 0, redoTarget, undoTarget, centreX, centreY, radius);
}

int32_t CRedEyeRemover::writeRedEyeUndoRedo(int32_t index, korvo::IURI* redoTarget, korvo::IURI* undoTarget)
{
    requireScanResults("writeRedEyeUndoRedo");
    if (!isEye(index))
        return -1;
    // The modifier also answers -1, for an eye that has no area.
    return modifier->writeEyeUndoRedo(index, constPlaneOf(*sourceImage), redoTarget, undoTarget, rect);
}

korvo::P<korvo::gui::IRGBAImage> CRedEyeRemover::handleUndoRedo(korvo::gui::IImage* picture, korvo::IURI* source)
{
    if (!picture)
        fail("CRedEyeRemover::handleUndoRedo - no Image");
    // The stream is applied to a copy in the working format, so the caller's picture stays as it
    // is, also when the stream turns out to be damaged.
    korvo::P<korvo::gui::IRGBAImage> copy = korvo::gui::newRGBAImageFrom(*picture, pixelFormat);
    CImageModifier::handleUndoRedo(planeOf(*copy), source);
    return copy;
}

void CRedEyeRemover::destroy()
{
    // The object must come from createRedEyeRemover's new, and no member may be touched after
    // this.
    delete this;
}

void CRedEyeRemover::requireInit(const char* operation) const
{
    // init sets the working copy only on success, so its presence marks an initialised remover.
    if (!workingCopy)
        fail(std::string("CRedEyeRemover::") + operation + " - not initialized");
}

void CRedEyeRemover::requireScanResults(const char* operation) const
{
    requireInit(operation);
    // Right after init the flag is clear, so this passes without any scan; callers still have to
    // test the index with isEye.
    if (m_scanUnfinished)
        fail(std::string("CRedEyeRemover::") + operation + " - not initialized");
}

korvo::P<korvo::gui::IRGBAImage> CRedEyeRemover::checkedPicture(korvo::gui::IImage* picture) const
{
    // The messages name removeRedEyeInImage whichever of the two removing methods called.
    if (!picture)
        fail("CRedEyeRemover::removeRedEyeInImage - no Image");
    korvo::P<korvo::gui::IRGBAImage> rgba = korvo::cast<korvo::gui::IRGBAImage>(picture);
    if (!rgba || !pixelFormat.equals(rgba->getPixelFormat().get()))
        fail("CRedEyeRemover::removeRedEyeInImage - invalid PixelFormat");
    // Eye positions and the scan rectangle are in the coordinates of the picture given to init, so
    // they fit only a picture of the same size.
    if (rgba->getSize() != sourceSize)
        fail("CRedEyeRemover::removeRedEyeInImage - invalid Image size");
    return rgba;
}

std::vector<uint8_t> CRedEyeRemover::copyRectOfPicture() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(int64_t{rect.width} * rect.height) * 4);
    copyRows(constPlaneOf(*sourceImage), rect, pixels.data());
    return pixels;
}

korvo::P<korvo::gui::IRGBAImage> CRedEyeRemover::imageOf(const uint8_t* pixels, int32_t width, int32_t height) const
{
    korvo::P<korvo::gui::IRGBAImage> image = korvo::gui::newRGBAImage({width, height}, pixelFormat);
    const SPixelPlane plane = planeOf(*image);
    const auto rowBytes = static_cast<size_t>(width) * 4;
    // The rows are copied one by one through the plane, so the image's row layout need not match
    // the packed buffer.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(plane.pixel(0, y), pixels + y * rowBytes, rowBytes);
    return image;
}

}
