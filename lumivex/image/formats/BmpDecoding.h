// Decoding a BMP file screened by its headers (BmpFileHeader.h) into a
// 32-bit bitmap, as other readers show it: colour tables, 24-bit pixels,
// 16- and 32-bit pixels through their masks (each channel scaled to 8
// bits), and run-length coded indexes. FreeImage decodes none of them
// here: it reads 32-bit masks as 8-8-8, 16-bit ones other than 5-6-5 as
// 5-5-5, takes any 32-bit pixel's fourth byte as alpha, refuses info
// headers longer than 40 bytes, and refuses RLE8 pixels whose last row
// ends with an end-of-row code.
//
// Alpha comes from the alpha mask (the fourth byte of uncompressed 32-bit
// pixels) and only when some pixel has a non-zero alpha: many programs
// leave the unused byte 0, which is not a picture of nothing.
#pragma once

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/formats/BmpFileHeader.h"
#include "lumivex/image/formats/FreeImageBitmap.h"

namespace lvx {

// The bitmap of the file's bytes; null when their headers are not those
// screened (the file changed in between), the pixels are not all there or
// their codes are broken or too few for the picture's pixels (CodingRatios.h),
// or FreeImage cannot allocate the bitmap.
UBitmap decodeBmp(const FileBytes& file, const SBmpHeader& screened);

}
