// What the picture tools learn of a TIFF file before it is decoded: the
// size and sample layout of its first picture, and the decoder that takes
// it (TiffSampleLayout.h), if any.
//
// The first directory must have a layout a decoder decodes right, sides
// of 1 .. 16000 and the pixel data of its picture (TiffPixelData.h), and
// when JPEG-compressed a frame in each strip or tile that fits it, or when
// old-style JPEG-compressed a frame that fits the picture
// (TiffJpegFrames.h).
// libtiff's RGBA reader reads that directory alone. FreeImage decodes the
// first directory's picture and then, as its thumbnail, the file's second
// directory when the first has an Exif directory and is not the last one,
// and the first of its sub-directories when that gave none; it does the
// same for each thumbnail it decodes. When FreeImage takes the picture,
// each of these must be one FreeImage takes too, in the same way.
#pragma once

#include "lumivex/image/formats/TiffPixelData.h"
#include "lumivex/image/formats/TiffSampleLayout.h"

#include <optional>
#include <string>

namespace lvx {

struct STiffFileScreen {
    STiffPictureSize size;
    STiffSampleLayout layout;
    ETiffDecoder decoder = ETiffDecoder::refused;
    // Why the layout is refused, for the log; empty when the decoder is
    // refused for the file's pixel data, which the screen refuses silently.
    std::string refusal;
};

// None when the file cannot be read or is no TIFF, or the first picture's
// size or layout cannot be read.
std::optional<STiffFileScreen> screenTiffFile(const std::string& utf8Path);

}
