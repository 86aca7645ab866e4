// Whether the JPEG frame in each strip or tile of a JPEG-compressed TIFF
// fits its block, weighed before libjpeg starts on it. libtiff takes a
// frame taller than the last strip (with a warning), and the decoding that
// hears every warning (TiffJpegData.h) takes any frame; libjpeg then keeps
// the coefficients of the whole frame of a progressive stream, or of a
// sequential one of a scan a component: a strip of 16 rows holding a
// frame of 65,500 cost two gigabytes. A frame may be no wider than its
// block and no taller than its strip's rows or its tile (the picture's
// height, rounded up to the largest rows of blocks, for a picture of one
// strip), and its scan data must be able to fill it as a JPEG file's must
// (JpegPictureScreen.h). An old-style JPEG-compressed TIFF's frame is
// weighed as TiffOldJpegFrame.h says.
#pragma once

#include "lumivex/image/FileReader.h"
#include "lumivex/image/formats/TiffDirectory.h"
#include "lumivex/image/formats/TiffPixelData.h"
#include "lumivex/image/formats/TiffSampleLayout.h"

namespace lvx {

// True for a directory of another compression; false also when an entry
// it needs or a block's bytes cannot be read.
bool tiffJpegFramesFitBlocks(CTiffDirectory& directory, CFileReader& file, const STiffSampleLayout& layout,
                             STiffPictureSize size);

}
