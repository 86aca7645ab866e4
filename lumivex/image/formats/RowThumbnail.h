// What the thumbnails made from a picture's rows as they are decoded
// (PngThumbnail.h, TiffThumbnail.h) share: the sides they take and the
// image they make of the resampled rows.
#pragma once

#include "lumivex/image/formats/ThumbnailResampling.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>

namespace lvx {

// Whether both sides are within 1 .. 16000, as the whole picture's load
// takes them; a size outside is logged with the path.
bool hasThumbnailSides(uint64_t width, uint64_t height, const korvo::String& pathText);

// Whether the rows' road makes the thumbnail: only of a picture larger
// than it, so that one of its own size keeps every pixel the whole
// picture's road gives it.
bool isShrunkToThumbnail(uint64_t width, uint64_t height, int32_t size);

// A new image of the resampled rows: 32 bits, red at 16, green at 8, blue
// at 0, with 8 alpha bits at 24 when a pixel has alpha below 255 and none
// otherwise.
korvo::P<korvo::gui::IImage> newThumbnailImage(const CRowResampler& resampler);

}
