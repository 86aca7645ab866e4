// RGBA images the size of whole pictures: a large one keeps its pixels in a
// large buffer (LargeBuffer.h), written without a page fault per 4 KiB.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/RGBAImage.h"

namespace lvx {

// Uninitialised pixels, as korvo::gui::newRGBAImage.
korvo::P<korvo::gui::IRGBAImage> newPictureImage(korvo::CSize size, const korvo::gui::IRGBAPixelFormat& format);
// A copy of the image in the format, read through its scan, as
// korvo::gui::newRGBAImageFrom; not marked opaque. A scan that ends early is
// korvo::gui::CImageConversionError.
korvo::P<korvo::gui::IRGBAImage> newPictureImageFrom(korvo::gui::IImage& image,
                                                     const korvo::gui::IRGBAPixelFormat& format);

}
