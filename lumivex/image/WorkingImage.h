// The picture being edited, held once for the whole process in the working
// pixel format, so that the image processor, the tool panels and every edit
// operation read and replace the same pixels.
//
// The working format is set once, before the first picture, by the main
// window: 32 bits, red 8 at 16, green 8 at 8, blue 8 at 0, alpha 8 at 24
// (bytes blue, green, red, alpha). The object is made on first use through
// the framework's singletons and released at exit; it is used on the GUI
// thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/PixelFormat.h"

namespace lvx {

class CWorkingImage : public korvo::CObject {
public:
    // The process-wide working image object, made empty on first use.
    static const korvo::P<CWorkingImage>& getInstance();

    // Kept until the next call; null drops it.
    void setPixelFormat(korvo::gui::IRGBAPixelFormat* format);
    korvo::P<korvo::gui::IRGBAPixelFormat> getPixelFormat() const;
    // The image in the working format becomes the working image; a
    // conversion error leaves the previous one.
    void setImage(korvo::gui::IImage& image);
    // Lets the working image go, before the next picture is read: its
    // memory then serves that picture.
    void releaseImage();
    // Null before the first setImage and after releaseImage.
    korvo::P<korvo::gui::IImage> getImage() const;
    // The image itself when it is an RGBA image in the working format, its
    // pixels seen in the working format where a copy would hold the same
    // bytes (PictureImage.h: viewInFormat), otherwise a converted copy (CImageConversionError when no converter
    // exists, CInvalidObjectStateError before a working format is set).
    korvo::P<korvo::gui::IImage> convertToWorkingFormat(korvo::gui::IImage& image) const;

private:
    korvo::P<korvo::gui::IImage> m_image;
    korvo::P<korvo::gui::IRGBAPixelFormat> m_pixelFormat;
};

}
