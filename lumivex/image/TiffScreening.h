// What the picture tools learn of a TIFF file before FreeImage decodes it:
// the size and sample layout of its first picture, and whether FreeImage
// may decode the file at all.
//
// FreeImage decodes the first directory's picture and then, as its
// thumbnail, the file's second directory when the first has an Exif
// directory and is not the last one, and the first of its sub-directories
// when that gave none; it does the same for each thumbnail it decodes.
// Each of these must have a layout FreeImage decodes right
// (TiffSampleLayout.h), sides of 1 .. 16000 and the pixel data of its
// picture (TiffPixelData.h).
#pragma once

#include "lumivex/image/TiffPixelData.h"
#include "lumivex/image/TiffSampleLayout.h"

#include <optional>
#include <string>

namespace lvx {

struct STiffFileScreen {
    STiffPictureSize size;
    STiffSampleLayout layout;
    bool decodable = false;
};

// None when the file cannot be read or is no TIFF, or the first picture's
// size or layout cannot be read.
std::optional<STiffFileScreen> screenTiffFile(const std::string& utf8Path);

}
