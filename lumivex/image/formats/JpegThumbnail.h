// Thumbnails of JPEG files without decoding the whole picture: the Exif
// thumbnail when it is at least the thumbnail's size and of the picture's
// shape, else the picture decoded at the smallest of 1/8, 1/4, 1/2 and 1
// that is still at least the thumbnail's size; then one resampling.
// Exif orientation is not applied: the thumbnail shows the picture as it
// is stored, as the whole picture is shown.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <span>

namespace lvx {

// A new image of the picture's thumbnail whose longest side is `size`, or
// of the picture at its own size when both its sides are below `size`;
// the other side in proportion, at least 1. 32 bits, red at 16, green at
// 8, blue at 0, no alpha bits. Null, as decodeJpeg, for a CMYK picture or a side outside
// 1 .. 16000 (both logged with the path), for data whose decoding stops
// before the last row and for scan data that cannot fill the picture; a
// picture that decodes with warnings (a cut file) is kept.
korvo::P<korvo::gui::IImage> makeJpegThumbnail(std::span<const uint8_t> bytes, int32_t size,
                                               const korvo::String& path);

}
