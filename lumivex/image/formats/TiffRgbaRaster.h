// libtiff's RGBA reader over a directory's whole picture, as
// TIFFReadRGBAImageOriented reads it, but for the rows of tiles that reach
// past the picture's right edge. There the reader steps from one row of a
// tile to the next by the columns it left out, counted as bytes: right for
// samples of a byte, one to a pixel, but for 16-bit grey and for 8-bit grey
// or palette indices with more than one sample a pixel it takes the next
// rows from the wrong places. Its routines put one row right; this reader
// hands them the rows of a tile of samples in one plane one at a time,
// each from its place in the tile. Tiles of samples in separate planes,
// and strips, the reader steps right.
#pragma once

#include <cstdint>
#include <tiffio.h>

namespace lvx {

// Reads the picture into the raster of its width and height, its first row
// at the corner the orientation names (ORIENTATION_*), stopping at the
// first strip or tile that cannot be read; false when it fails, its reason
// reported through the file's handlers.
bool readTiffRgbaRaster(TIFF* tiff, uint32_t width, uint32_t height, uint32_t* raster, int orientation);

}
