// Colours stored multiplied by their alpha (associated alpha, as TIFF
// files may hold them) made plain, as the picture tools keep them.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

#include <cstdint>

namespace lvx {

// Each colour of a 32-bit bitmap divided by its pixel's alpha, to the
// nearest level and at most 255; a pixel of alpha 0 keeps its colours.
void divideColoursByAlpha(FIBITMAP* bitmap32);

// The same at 16 bits, before the samples are cut to 8: a colour of 16
// bits divided by an alpha of 16 bits.
uint16_t divideByAlpha(uint16_t colour, uint16_t alpha);

// Each colour of a bitmap of 16-bit RGBA (FIT_RGBA16) divided by its alpha.
void divideWideColoursByAlpha(FIBITMAP* rgba16);

}
