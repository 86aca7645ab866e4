// Thumbnails of PNG files made from their rows as libpng decodes them, one
// row at a time and resampled as it comes (ThumbnailResampling.h): the
// picture is never held whole. The file is screened first as the whole
// picture's load screens it (PngChunks.h), and its pixels come as that load
// gives them: samples of 16 bits cut to their high byte, grey levels of
// fewer than 8 bits scaled to 0 .. 255, a palette's colours, and any
// transparency (tRNS) as alpha. libpng is the one FreeImage reads PNG files
// with; it is given the file's data as it is, and reads none of its
// ancillary chunks but tRNS, so that none is allocated for. Its errors
// refuse the file, its warnings are not heard, as on the whole picture's
// road.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lvx {

// The thumbnail whose longest side is `size` (RowThumbnail.h); a null
// image when the screen refuses the file (a size outside 1 .. 16000 is
// logged with the path) or libpng fails on it; none when the file is one
// for the whole picture's road: interlaced, as its rows come in passes
// over the whole picture, or not larger than the thumbnail.
std::optional<korvo::P<korvo::gui::IImage>> makePngThumbnail(const std::string& path, const korvo::String& pathText,
                                                             int32_t size);

}
