#include "lumivex/mainwindow/picture/ScaledPicture.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <cstring>

namespace lvx {

const korvo::P<korvo::gui::CRGBAPixelFormat>& scalingFormat()
{
    static const korvo::P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

korvo::P<korvo::gui::IRGBAImage> imageOfScan(korvo::gui::IImageScan& scan, korvo::CSize size, bool opaque)
{
    const korvo::P<korvo::gui::IRGBAImage> image = korvo::gui::newRGBAImage(size, *scalingFormat());
    const auto lineBytes = static_cast<size_t>(size.width) * 4;
    for (int32_t y = 0; y < size.height && scan.nextLine(); ++y)
        std::memcpy(image->getFirstRow() + int64_t{y} * image->getStride(), scan.getLine(0), lineBytes);
    image->setOpaque(opaque);
    return image;
}

korvo::gui::IImage& CScaledPicture::of(korvo::gui::IImage& picture, korvo::CSize size)
{
    if (m_scaled && m_picture.get() == &picture && m_scaled->getSize() == size)
        return *m_scaled;
    const korvo::P<korvo::gui::IImageScan> scan =
        korvo::gui::createScalingScan(picture.mustCreateScan(scalingFormat().get(), nullptr, nullptr), size);
    m_scaled = imageOfScan(*scan, size, picture.isOpaque());
    m_picture = &picture;
    return *m_scaled;
}

void CScaledPicture::forget()
{
    m_picture = nullptr;
    m_scaled = nullptr;
}

}
