/*
 * Holds one picture for the whole process and brings each image set into one pixel format. The
 * format must be set before any image is set or converted. Conversion tries the cheapest way
 * first: the image itself, then a view of its pixels, and last a new image.
 */
#include "lumivex/image/WorkingImage.h"

#include "lumivex/image/PictureImage.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Singleton.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

namespace lvx {

using korvo::P;
using namespace korvo::gui;

const P<CWorkingImage>& CWorkingImage::getInstance()
{
    static korvo::TSingletonHolder<CWorkingImage> holder;
    return korvo::getSingleton(holder, [] { return korvo::adopt(new CWorkingImage); });
}

void CWorkingImage::setPixelFormat(IRGBAPixelFormat* format)
{
    // A working image already held is not converted again; it keeps the format it was set with.
    m_pixelFormat = format;
}

P<IRGBAPixelFormat> CWorkingImage::getPixelFormat() const
{
    return m_pixelFormat;
}

void CWorkingImage::setImage(IImage& image)
{
    // An image already in the working format is held itself, not copied, so its other holders
    // share its pixels.
    m_image = convertToWorkingFormat(image);
}

void CWorkingImage::releaseImage()
{
    m_image = nullptr;
}

P<IImage> CWorkingImage::getImage() const
{
    return m_image;
}

P<IImage> CWorkingImage::convertToWorkingFormat(IImage& image) const
{
    if (!m_pixelFormat)
        throw korvo::CInvalidObjectStateError(korvo::String("no working pixel format"),
                                              const_cast<CWorkingImage*>(this));
    if (auto* rgbaImage = korvo::cast<IRGBAImage>(&image)) {
        const P<IRGBAPixelFormat> format = rgbaImage->getRGBAPixelFormat();
        if (CRGBAPixelFormat(*m_pixelFormat).equals(format.get()))
            return P<IImage>(&image);
    }
    if (P<IImage> view = viewInFormat(image, *m_pixelFormat))
        return view;
    return newPictureImageFrom(image, *m_pixelFormat);
}

}
