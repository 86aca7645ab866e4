/*
 * Fits a picture into the portal's size limits and writes it as a JPEG. prepare must come before
 * save: it copies a picture already within the limits, or scales it to the size from fitSize, and
 * keeps the result for save to write.
 */
#include "lumivex/mainwindow/picture/GillportExport.h"

#include "lumivex/image/WorkingImage.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <cmath>

namespace lvx {

using korvo::CSize;
using korvo::String;

namespace {

// FreeImage's number of the JPEG format.
constexpr int32_t jpegFormat = 2;
constexpr double longerSide = 500.0;

bool isWithinLimits(CSize size)
{
    return size.width >= CGillportExport::minWidth && size.width <= CGillportExport::maxWidth
        && size.height >= CGillportExport::minHeight && size.height <= CGillportExport::maxHeight;
}

}

CSize CGillportExport::fitSize(CSize size)
{
    if (isWithinLimits(size))
        return size;
    const double ratio = static_cast<double>(size.width) / size.height;
    // Taller than wide: 600 x 900 has the ratio 0.667 and gives 333 x 500. Otherwise the width
    // becomes 500: 1000 x 800 gives 500 x 400, and so does 100 x 80, which is enlarged.
    if (ratio < 1)
        return {static_cast<int32_t>(std::floor(ratio * longerSide + 0.5)), static_cast<int32_t>(longerSide)};
    return {static_cast<int32_t>(longerSide), static_cast<int32_t>(std::floor(longerSide / ratio + 0.5))};
}

void CGillportExport::prepare(korvo::gui::IRGBAImage& picture)
{
    m_source = &picture;
    // Dropped first, so that after a failure below save refuses instead of writing an earlier
    // result.
    m_prepared = nullptr;
    const CSize size = picture.getSize();
    korvo::P<korvo::gui::IRGBAPixelFormat> format = CWorkingImage::getInstance()->getPixelFormat();
    if (!format)
        format = picture.getRGBAPixelFormat();
    if (isWithinLimits(size)) {
        m_prepared =
            korvo::gui::createRGBAImageFromScan(picture.mustCreateScan(format.get(), nullptr, nullptr), *format);
        return;
    }
    const CSize fitted = fitSize(size);
    // Scaling cannot help a very narrow picture: 300 x 900 becomes 167 x 500, under the least
    // width of 222.
    if (!isWithinLimits(fitted))
        throw korvo::CError(
            korvo::localize(String("lvx.Gillport.InvalidPictureSize"),
                            String("The Picture ist too small - it can not be converted for the Gillport-Portal.")));
    const korvo::P<korvo::gui::IImageScan> scaled =
        korvo::gui::createScalingScan(picture.mustCreateScan(format.get(), nullptr, nullptr), fitted);
    m_prepared = korvo::gui::createRGBAImageFromScan(scaled, *format);
}

void CGillportExport::save(IImageTools& tools, const korvo::IURI& file)
{
    if (!m_prepared)
        throw korvo::CError(korvo::localize(String("lvx.Gillport.InvalidPicture"), String("Invalid Picture File.")));
    tools.saveImage(*m_prepared, file, jpegFormat, nullptr);
}

}
