// A look over the chunks of a PNG, JNG or MNG file before libmng decodes it.
//
// libmng sizes the images inside a file (IHDR, JHDR, BASI, DHDR) and their
// magnification (MAGN) in 32-bit arithmetic: a side of a billion pixels
// overflows it, and libmng then writes and reads beyond the buffers it made.
// A file is therefore taken only when no image it defines, magnified or
// not, has a side above maxPictureSide. Nor is one taken whose PNG or JNG
// image has fewer bytes of data than its coding can fill it from (the skin
// rows of CodingRatios.h): a file of a few bytes would cost a canvas and
// buffers of the size it declares. The look stops at the first chunk that
// runs past the end of the bytes; libmng reports that one itself.
#pragma once

#include <cstdint>

namespace korvo::gui::format::mng {

bool picturesFitTheLimit(const uint8_t* bytes, int32_t size);

// Whether the bytes after the signature are whole chunks up to their end,
// each with the right checksum. libmng need not check such a file again: its
// own check goes byte by byte and costs more than the rest of the reading.
bool checksumsHold(const uint8_t* bytes, int32_t size);

}
