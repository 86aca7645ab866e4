// Grey of 32-bit unsigned samples in strips, which libtiff's RGBA reader
// refuses: read a row at a time through libtiff's scanline interface, each
// sample shown by its high byte (as 16-bit grey is), inverted where white
// is 0, into pixels packed as the RGBA reader packs them (red in the low
// byte, alpha in the high one).
#pragma once

#include <cstdint>
#include <tiffio.h>
#include <vector>

namespace lvx {

// Whether the directory is such grey.
bool isWideTiffGrey(TIFF* tiff);

// The stored row into `width` pixels; `scanline` is the room the row is
// decoded into, made on the first call. False when the row cannot be read.
bool readWideTiffGreyRow(TIFF* tiff, uint32_t row, std::vector<unsigned char>& scanline, uint32_t* pixels);

}
