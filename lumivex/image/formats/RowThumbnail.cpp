/*
 * Checks a picture's sides, tells whether its thumbnail differs from it in size, and turns a
 * resampler's rows into an image. The pixels go through a buffer first, because their alpha
 * decides the image's pixel format.
 */
#include "lumivex/image/formats/RowThumbnail.h"

#include "korvo/gui/image/PictureLimits.h"
#include "lumivex/image/formats/ToolsLog.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <algorithm>
#include <vector>

namespace lvx {

using korvo::P;
using namespace korvo::gui;

bool hasThumbnailSides(uint64_t width, uint64_t height, const korvo::String& pathText)
{
    constexpr auto largestSide = static_cast<uint64_t>(maxPictureSide);
    if (width >= 1 && width <= largestSide && height >= 1 && height <= largestSide)
        return true;
    logInsaneSize(pathText, static_cast<int64_t>(width), static_cast<int64_t>(height));
    return false;
}

bool isShrunkToThumbnail(uint64_t width, uint64_t height, int32_t size)
{
    // The sides must have passed hasThumbnailSides: the casts would cut larger values.
    const korvo::CSize picture{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return thumbnailSizeOf(picture, size) != picture;
}

P<IImage> newThumbnailImage(const CRowResampler& resampler)
{
    const korvo::CSize size = resampler.targetSize();
    const auto stride = size.width * 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * size.height);
    resampler.writeTo(pixels.data(), stride);
    bool transparent = false;
    // Alpha is the last of a pixel's four bytes; the search ends at the first one below 255.
    for (size_t alpha = 3; alpha < pixels.size() && !transparent; alpha += 4)
        transparent = pixels[alpha] != 0xFF;
    const P<IRGBAImage> image =
        newRGBAImage(size, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, transparent ? 8 : 0, 24));
    // Copied row by row, as the image has a stride of its own.
    for (int32_t y = 0; y < size.height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(y) * stride], stride,
                    image->getFirstRow() + int64_t{y} * image->getStride());
    return image;
}

}
