// Loading a FreeImage bitmap with the picture tools' checks.
#pragma once

#include "lumivex/image/FreeImageBitmap.h"

#include "korvo/String.h"

#include <string>

namespace lvx {

// The bitmap of the file in the format, or null. CMYK pictures are read
// without conversion and then refused; a side outside 1 .. 16000 is refused
// from the header when the format can read one alone, else after loading.
// A BMP file is screened by its headers (BmpFileHeader.h) and decoded by
// BmpDecoding.h, not by FreeImage; one that cannot hold the pixels it
// declares is refused. A TGA file whose header, ID or colour map runs past
// its end is refused before FreeImage reads it, and so is a bitmap FreeImage
// gives without its pixels. Size and CMYK refusals are logged with the path.
UBitmap loadBitmap(FREE_IMAGE_FORMAT format, int flags, const std::string& path, const korvo::String& pathText);

}
