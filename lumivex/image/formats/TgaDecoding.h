// Decoding a TGA file screened by its header (TgaFileHeader.h) into a
// 32-bit bitmap or straight into a picture: raw and run-length pixels, rows from the bottom or the
// top, each from the left or the right; 15- and 16-bit colours as 5-5-5
// scaled to 8 bits, grey levels, and indexes through the colour map
// wherever it starts (indexes it does not reach are black). FreeImage
// reads none of them here: it takes every 32-bit pixel's fourth byte as
// alpha, drops the pixels of a run-length packet that runs past the
// picture's end, and reads a colour map right only when it starts at
// index 0 and has at most 256 entries of 16 bits or more.
//
// Alpha comes from the fourth byte of 32-bit pixels or colour-map entries,
// only where the descriptor declares alpha bits and some pixel has a
// non-zero alpha (BitmapAlpha.h). A run-length packet that runs past the
// picture's end gives the pixels inside it; packets may cross rows.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"
#include "lumivex/image/formats/TgaFileHeader.h"

#include "korvo/P.h"
#include "korvo/gui/image/Image.h"

#include <string>

namespace lvx {

// The bitmap of the file; null when its header is not the one screened (the
// file changed in between), it cannot be read, the pixels end before the
// picture does, or FreeImage cannot allocate the bitmap. The file is read a
// chunk at a time, never held whole.
UBitmap decodeTga(const std::string& path, const STgaFileHeader& screened);

// The picture of the file, decoded straight into it (DecodedPicture.h): the
// pixels and alpha toRGBAImage gives of decodeTga's bitmap; null alike.
korvo::P<korvo::gui::IImage> decodeTgaPicture(const std::string& path, const STgaFileHeader& screened);

}
