// Loading a FreeImage bitmap with the picture tools' checks.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <string>

namespace lvx {

// The bitmap of the file in the format, or null. CMYK pictures are read
// without conversion and then refused; a side outside 1 .. 16000 is refused
// from the header when the format can read one alone, else after loading.
// BMP, PNG, TGA and TIFF files are screened before their pixels are
// decoded (BmpFileHeader.h, PngChunks.h, TgaFileHeader.h, TiffScreening.h):
// one that cannot hold the pixels or chunks it declares is refused, and so
// is a bitmap FreeImage gives without its pixels; a TIFF also when no
// decoder decodes its layout of samples right. A TIFF whose layout FreeImage
// gets wrong is decoded by libtiff's RGBA reader (TiffRgbaDecoding.h);
// 16-bit grey TIFF with alpha from FreeImage is made plain
// (TiffGreyAlpha.h), the colours of 16-bit RGB divided by an associated
// alpha at 16 bits (AssociatedAlpha.h). A TIFF of which FreeImage reports
// anything while it reads it is refused, the report logged: FreeImage gives
// the picture of a strip it could not decode with the strip's rows black
// (FreeImageMessages.h). A PNG's ancillary chunks above libpng's own limit are
// left out of what FreeImage reads. BMP and TGA pixels are decoded by
// BmpDecoding.h and TgaDecoding.h, not by FreeImage. Size and CMYK refusals
// are logged with the path. A grey PNG's transparent level is marked where
// FreeImage put its pixels (PngGreyTransparency.h).
UBitmap loadBitmap(FREE_IMAGE_FORMAT format, int flags, const std::string& path, const korvo::String& pathText);

// The picture of the file in the format, or null: the pixels and alpha
// toRGBAImage gives of loadBitmap's bitmap, after the same checks. BMP and
// TGA pixels are decoded straight into the picture, a chunk of the file at
// a time, and 16-bit grey TIFF with alpha made plain straight into it
// (DecodedPicture.h): neither a bitmap of the whole picture nor the whole
// file is held beside it.
korvo::P<korvo::gui::IImage> loadPicture(FREE_IMAGE_FORMAT format, const std::string& path,
                                         const korvo::String& pathText);

}
