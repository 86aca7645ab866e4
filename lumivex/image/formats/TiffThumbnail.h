// Thumbnails of TIFF files made from their strips or tiles as libtiff
// decodes them, a band of rows at a time resampled as it comes
// (ThumbnailResampling.h): the picture is never held whole. The file is
// screened first as the whole picture's load screens it (TiffScreening.h);
// its first directory is read from the disk (TiffFileReader.h) by
// libtiff's RGBA reader set up as for the whole picture (TiffRgbaSetUp.h),
// as it is stored, whatever orientation it declares, and what libtiff
// reports is heard and logged as on that road: a report that pixels were
// lost refuses the file. The layouts FreeImage decodes for the whole
// picture come as its bitmaps are converted, 16-bit samples cut to their
// high byte.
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
// logged with the path) or libtiff fails on it or reports pixels lost;
// none when the file is one for the whole picture's road: not larger than
// the thumbnail, of CMYK inks (refused there), of a layout whose whole
// picture FreeImage gives in a form made right at 16 bits (grey with an
// alpha, colours multiplied by their alpha), or of strips or tiles too
// large to decode a band at a time. A strip too large for a band is
// decoded a few rows at a time where its coding lets libtiff do so
// (CTiffRgbaBands::readsScanlines).
std::optional<korvo::P<korvo::gui::IImage>> makeTiffThumbnail(const std::string& path, const korvo::String& pathText,
                                                              int32_t size);

}
