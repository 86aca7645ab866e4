// Writing a picture in its own form: an opaque picture without an alpha
// channel, a grey one (every pixel with red, green and blue alike) as grey,
// a transparent one with alpha; with 16 bits per sample (each 8-bit value v
// as v * 257) where the original file had them and the format holds them.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

#include "korvo/gui/image/Image.h"

#include <string>

namespace lvx {

// What the pixels of a 32-bit bitmap need.
struct SPixelForm {
    bool transparent = false;
    bool grey = true;
};
SPixelForm pixelFormOf(FIBITMAP* bitmap32);

// The picture file holds 16 bits per sample (a 16-bit PNG or TIFF, grey or
// colour, with alpha or without); false when it cannot be read.
bool hasSixteenBitSamples(const std::string& path);

// The file of the image in the format, in memory; null when FreeImage
// cannot write it.
UMemory saveInOwnForm(korvo::gui::IImage& image, FREE_IMAGE_FORMAT format, bool sixteenBits);

}
