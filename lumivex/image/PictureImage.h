// RGBA images the size of whole pictures: a large one keeps its pixels in a
// large buffer (LargeBuffer.h), written without a page fault per 4 KiB.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/image/RGBAImage.h"

#include <cstdint>

namespace lvx {

// The most bytes of pixels that a new picture of this file may have; a
// larger one is refused as memory the system refuses (std::bad_alloc).
// Unlimited unless set: a test makes memory run out with it, as a system
// short of memory does. Any thread.
void limitPictureBytes(int64_t bytes);

// Uninitialised pixels, as korvo::gui::newRGBAImage.
korvo::P<korvo::gui::IRGBAImage> newPictureImage(korvo::CSize size, const korvo::gui::IRGBAPixelFormat& format);
// As newPictureImage, for a decoder that sets every bit of every pixel
// outside the format's colour channels (libturbojpeg's X byte): viewInFormat
// takes that promise without reading the pixels. As the opaque flag,
// writing pixels afterwards does not undo it.
korvo::P<korvo::gui::IRGBAImage> newPictureImageForSetPadding(korvo::CSize size,
                                                              const korvo::gui::IRGBAPixelFormat& format);
// The image's own pixels seen in the format, where a copy into it would
// hold the same bytes: both 32 bits a pixel with the same colour channels,
// the image without alpha bits and every pixel already holding the
// format's (read, or promised as above), its rows packed and running
// downwards. The view shares the pixels and keeps the image; null for any
// other image. Not marked opaque, as a copy.
korvo::P<korvo::gui::IRGBAImage> viewInFormat(korvo::gui::IImage& image, const korvo::gui::IRGBAPixelFormat& format);
// The image's own pixels seen in a format that differs from the image's in
// its alpha bits alone, for a decoder that learns whether its picture has
// alpha only once it has written the pixels. The view shares the pixels and
// keeps the image; not marked opaque.
korvo::P<korvo::gui::IRGBAImage> viewWithOtherAlpha(korvo::gui::IRGBAImage& image,
                                                    const korvo::gui::IRGBAPixelFormat& format);
// A copy of the image in the format, read through its scan, as
// korvo::gui::newRGBAImageFrom; not marked opaque. A scan that ends early is
// korvo::gui::CImageConversionError.
korvo::P<korvo::gui::IRGBAImage> newPictureImageFrom(korvo::gui::IImage& image,
                                                     const korvo::gui::IRGBAPixelFormat& format);

}
