// Decoding a BMP file screened by its headers (BmpFileHeader.h) into a
// 32-bit bitmap or straight into a picture, as other readers show it:
// colour tables, 24-bit pixels, 16- and 32-bit pixels through their masks
// (each channel scaled to 8 bits), and run-length coded indexes. FreeImage decodes none of them
// here: it reads 32-bit masks as 8-8-8, 16-bit ones other than 5-6-5 as
// 5-5-5, takes any 32-bit pixel's fourth byte as alpha, refuses info
// headers longer than 40 bytes, and refuses RLE8 pixels whose last row
// ends with an end-of-row code.
//
// Alpha comes from the alpha mask (the fourth byte of uncompressed 32-bit
// pixels) and only when some pixel has a non-zero alpha: many programs
// leave the unused byte 0, which is not a picture of nothing.
#pragma once

#include "lumivex/image/FileReader.h"
#include "lumivex/image/formats/BmpFileHeader.h"
#include "lumivex/image/formats/FreeImageBitmap.h"

#include "korvo/P.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lvx {

// The bitmap of the file; null when its headers are not those screened (the
// file changed in between), it cannot be read, the pixels are not all there
// or their codes are broken or too few for the picture's pixels
// (runLengthCodesCanHoldPicture), or FreeImage cannot allocate the bitmap.
// The file is read a chunk at a time, never held whole.
UBitmap decodeBmp(const std::string& path, const SBmpHeader& screened);

// The picture of the file, decoded straight into it (DecodedPicture.h): the
// pixels and alpha toRGBAImage gives of decodeBmp's bitmap; null alike.
korvo::P<korvo::gui::IImage> decodeBmpPicture(const std::string& path, const SBmpHeader& screened);

// For run-length codes, of a header of the file that holds its pixels: the
// bytes of the codes up to the end of the picture that count for it. Runs
// and literal indexes paint pixels; moves, ends of rows and the end of the
// picture skip pixels that no code paints, up to the whole picture from
// one code. A code counts a byte for each 64 pixels it paints or skips (a
// move across a row skips at most 255 in 4 bytes), up to its own bytes:
// codes that move nothing count nothing. None when the codes are broken or
// the file cannot be read.
std::optional<uint64_t> countRunLengthCodeBytes(CFileReader& file, const SBmpHeader& header);

// Whether the counted bytes of the codes can stand for the picture's
// pixels at the ratio CodingRatios.h holds run-length BMPs to.
bool runLengthCodesCanHoldPicture(CFileReader& file, const SBmpHeader& header);

}
