// Whether the JPEG frame of an old-style JPEG-compressed TIFF (compression
// 6) fits its picture, weighed before libtiff's old-style decoder starts on
// it. That decoder reads one stream: the bytes the JPEGInterchangeFormat
// entry points at (up to its length, or the file's end), then each strip or
// tile in turn; it reads the markers at the stream's start up to the first
// scan, takes the frame met there and hands libjpeg a frame of that height,
// however tall: it checks only that the frame is no wider than a block and
// no smaller than the picture. Without a frame it makes one of the blocks'
// width and the picture's height.
//
// The markers are walked as that decoder walks them. A frame may be no
// wider than a block and no taller than the picture's height rounded up to
// the largest rows of blocks (of whole tiles, for tiles). A stream whose
// markers that decoder would refuse, or that do not end within as many
// bytes as the file has, cannot be weighed and is refused.
#pragma once

#include "lumivex/image/FileReader.h"
#include "lumivex/image/formats/TiffDirectory.h"
#include "lumivex/image/formats/TiffPixelData.h"
#include "lumivex/image/formats/TiffSampleLayout.h"

namespace lvx {

// False also when an entry it needs or the stream's bytes cannot be read.
bool tiffOldJpegFrameFits(CTiffDirectory& directory, CFileReader& file, const STiffSampleLayout& layout,
                          STiffPictureSize size);

}
