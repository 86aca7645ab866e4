// The alpha of 32-bit pixels that our own readers decode (BMP, TGA): a
// format may declare alpha that the program that wrote the file left 0 in
// every pixel, which is not a picture of nothing.
#pragma once

#include "lumivex/image/formats/PixelRows.h"

namespace lvx {

// Makes every pixel opaque when none has a non-zero alpha; leaves them as
// they are otherwise.
void makeOpaqueWhenAlphaIsAllZero(const SPixelRows& rows);

}
