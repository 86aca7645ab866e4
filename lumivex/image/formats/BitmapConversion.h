// Between FreeImage bitmaps (rows from the bottom) and RGBA images (rows
// from the top).
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

namespace lvx {

// A new image of the bitmap, 32 bits, red at 16, green at 8, blue at 0 and
// alpha at 24, with 8 alpha bits when a pixel has alpha below 255 and 0
// otherwise; the pixels FreeImage_ConvertTo32Bits gives, 16-bit grey as
// 8-bit grey (the high byte). The rows are converted straight into the
// image, and the bitmap, used up, is freed on the way (a large one's rows
// are dropped as they are read: ReadRowsRelease.h). Null for a type or depth that FreeImage
// does not convert to 32 bits (logged with the path).
korvo::P<korvo::gui::IImage> toRGBAImage(UBitmap bitmap, const korvo::String& path);

// A new 32-bit bitmap of the image, marked transparent when a pixel of a
// not opaque image has alpha below 255. An opaque image's alpha bytes
// become 255: FreeImage takes a 32-bit bitmap's transparency from them.
// Null when FreeImage cannot allocate it.
UBitmap fromRGBAImage(korvo::gui::IImage& image);

}
