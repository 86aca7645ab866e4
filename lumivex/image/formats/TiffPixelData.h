// Whether a TIFF directory holds the pixel data of its picture, checked
// before FreeImage decodes it: libtiff decodes a picture whose strips or
// tiles lie past the file's end, or are far too few bytes for it, at full
// size into a black picture (a file of a few bytes that declares
// 16000 x 16000 pixels takes seconds and a gigabyte).
//
// Every strip or tile must be in the file, and together they must be able
// to hold the picture at the best ratio of its compression (CodingRatios.h):
// uncompressed, all its bytes. CCITT codings take bilevel pictures only, and
// a compression without a bound (WebP, LERC, any other) is refused. Strips
// or tiles that share their bytes (a blank strip written once for many)
// may instead each hold their own rows, in a picture of at most 16 million
// pixels.
#pragma once

#include "codingratios/CodingRatios.h"

#include "lumivex/image/formats/TiffDirectory.h"
#include "lumivex/image/formats/TiffSampleLayout.h"

#include <cstdint>
#include <optional>

namespace lvx {

struct STiffPictureSize {
    uint64_t width = 0;
    uint64_t height = 0;
};

// What the strips or tiles of a picture hold: the coding of their
// compression (CodingRatios.h), their bytes, and the picture in the units
// of the coding's row.
struct STiffPixelData {
    codingratios::ECoding coding = codingratios::ECoding::tiffOther;
    uint64_t storedBytes = 0;
    uint64_t pictureUnits = 0;
    // How many strips or tiles there are.
    uint64_t blocks = 0;
    // Whether some blocks share their bytes, and each range of bytes can
    // hold, at the coding's ratio, the rows of any block on it.
    bool sharedBlocksAreWhole = false;
};

// None when an entry it needs is missing or cannot be read, a tile reaches
// far past the picture's edge, or a strip or tile is empty or lies past the
// file's end.
std::optional<STiffPixelData> readTiffPixelData(CTiffDirectory& directory, const STiffSampleLayout& layout,
                                                STiffPictureSize size, uint64_t fileSize);

// False also when an entry it needs is missing or cannot be read.
bool tiffDirectoryHoldsPixels(CTiffDirectory& directory, const STiffSampleLayout& layout, STiffPictureSize size,
                              uint64_t fileSize);

}
