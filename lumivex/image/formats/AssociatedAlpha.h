// Colours stored multiplied by their alpha (associated alpha, as TIFF
// files may hold them) made plain, as the picture tools keep them.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

namespace lvx {

// Each colour of a 32-bit bitmap divided by its pixel's alpha, to the
// nearest level and at most 255; a pixel of alpha 0 keeps its colours.
void divideColoursByAlpha(FIBITMAP* bitmap32);

}
