/*
 * Works out how large a picture is printed and how much its image is reduced to save memory.
 * planPrintImage ties the steps together: computePrintScale gives the final size on the device
 * context, computeReductionStep the divisor that keeps the image small enough, and scaledImageSize
 * the pixels to make. centredBitmapPosition is called later, once the bitmap exists and the
 * context's scale is set to the reduction.
 */
#include "lumivex/mainwindow/printing/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace lvx {

using korvo::CPoint;
using korvo::CSize;

namespace {

constexpr double maxImageSide = 8000.0;
constexpr uint64_t maxImageBytes = 500ull * 1024 * 1024;
constexpr double bytesPerPixel = 4.0;

bool isEmpty(CSize size)
{
    return size.width <= 0 || size.height <= 0;
}

// The margins of one direction in device pixels.
int32_t marginPixels(int32_t firstMillimetres, int32_t secondMillimetres, double pixelsPerMillimetre)
{
    return roundHalfAwayFromZero((firstMillimetres + secondMillimetres) * pixelsPerMillimetre);
}

uint64_t imageBytes(double width, double height, int32_t step)
{
    // The added 1 in each direction makes this an estimate slightly above the real size: 8000 x
    // 6000 at step 1 counts as 8001 x 6001 x 4 = 192,056,004 bytes.
    return static_cast<uint64_t>((width / step + 1) * (height / step + 1) * bytesPerPixel);
}

}

wxPrintOrientation printOrientationFor(CSize picture)
{
    return picture.height < picture.width ? wxLANDSCAPE : wxPORTRAIT;
}

int32_t roundHalfAwayFromZero(double value)
{
    // The cast cuts towards zero, so the half is added with the value's sign: 2.5 becomes 3 and
    // -2.5 becomes -3.
    return static_cast<int32_t>(value >= 0 ? value + 0.5 : value - 0.5);
}

float computePrintScale(const SPrintPage& page, CSize picture)
{
    // Also keeps the divisions below from dividing by zero. The paper size needs no test here,
    // since an empty one leaves no available room.
    if (isEmpty(picture) || isEmpty(page.pageSizePixels) || isEmpty(page.pageSizeMillimetres)
        || isEmpty(page.dcSize))
        return 0;
    const double pixelsPerMillimetreX =
        static_cast<double>(page.pageSizePixels.width) / page.pageSizeMillimetres.width;
    const double pixelsPerMillimetreY =
        static_cast<double>(page.pageSizePixels.height) / page.pageSizeMillimetres.height;
    const int32_t availableWidth = page.paperSizePixels.width
        - marginPixels(page.marginTopLeftMillimetres.x, page.marginBottomRightMillimetres.x, pixelsPerMillimetreX);
    const int32_t availableHeight = page.paperSizePixels.height
        - marginPixels(page.marginTopLeftMillimetres.y, page.marginBottomRightMillimetres.y, pixelsPerMillimetreY);
    if (availableWidth <= 0 || availableHeight <= 0)
        return 0;
    // With a page and paper of 2100 x 2970 pixels at 10 pixels per millimetre and margins of 10
    // mm, 1900 x 2770 remain. A 3800 x 2770 picture then gets 0.5 across and 1 down, so 0.5 is
    // used; on a device context of half the page size it is 0.25.
    const double scaleX = static_cast<double>(availableWidth) * page.dcSize.width
        / (static_cast<double>(picture.width) * page.pageSizePixels.width);
    const double scaleY = static_cast<double>(availableHeight) * page.dcSize.height
        / (static_cast<double>(picture.height) * page.pageSizePixels.height);
    return static_cast<float>(std::min(scaleX, scaleY));
}

int32_t computeReductionStep(double scaledWidth, double scaledHeight, uint64_t totalPhysicalMemory)
{
    const uint64_t byteLimit =
        totalPhysicalMemory == 0 ? maxImageBytes : std::min(maxImageBytes, totalPhysicalMemory / 2);
    // Every smaller step leaves a side above 8000 pixels.
    int32_t step = std::max(1, static_cast<int32_t>(std::ceil(std::max(scaledWidth, scaledHeight) / maxImageSide)));
    // Once both sides are within 8000 the estimate is at most 256,064,004 bytes, so only the
    // memory bound can keep this loop going. With 256 MiB of memory the limit is 134,217,728
    // bytes, and 8000 x 8000 goes from step 1 to step 2 (64,032,004 bytes).
    while (imageBytes(scaledWidth, scaledHeight, step) > byteLimit) {
        // The estimate never falls below 4 bytes, so without this exit a smaller limit would loop
        // for ever.
        if (scaledWidth / step <= 1 && scaledHeight / step <= 1)
            break;
        ++step;
    }
    return step;
}

CSize scaledImageSize(CSize picture, double factor)
{
    // The lower bound keeps thin pictures drawable: 5000 x 3 at 0.2 gives 1000 x 1, not 1000 x 0.
    return {std::max(1, static_cast<int32_t>(picture.width * factor)),
            std::max(1, static_cast<int32_t>(picture.height * factor))};
}

std::optional<SPrintImagePlan> planPrintImage(const SPrintPage& page, CSize picture, uint64_t totalPhysicalMemory)
{
    const float scale = computePrintScale(page, picture);
    // Written as a negation so that a NaN is refused as well.
    if (!(scale > 0))
        return std::nullopt;
    SPrintImagePlan plan;
    plan.scale = scale;
    plan.reduction = computeReductionStep(static_cast<double>(picture.width) * scale,
                                          static_cast<double>(picture.height) * scale, totalPhysicalMemory);
    // A 10000 x 5000 picture at scale 2 would be 20000 x 10000; step 3 makes an image of 6666 x
    // 3333, which the context enlarges to 19998 x 9999.
    plan.imageSize = scaledImageSize(picture, static_cast<double>(scale) / plan.reduction);
    return plan;
}

CPoint centredBitmapPosition(CSize dcSize, double scaleX, double scaleY, CSize bitmap)
{
    // Dividing by the user scale turns device pixels into logical units, in which the bitmap is
    // measured: a context 20000 wide at scale 3 is 6666 units, so a bitmap 6000 wide starts at
    // 333.
    return {(static_cast<int32_t>(dcSize.width / scaleX) - bitmap.width) / 2,
            (static_cast<int32_t>(dcSize.height / scaleY) - bitmap.height) / 2};
}

}
