// The alpha of 32-bit bitmaps that our own readers decode (BMP, TGA): a
// format may declare alpha that the program that wrote the file left 0 in
// every pixel, which is not a picture of nothing.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

namespace lvx {

// Makes every pixel of the 32-bit bitmap opaque when none has a non-zero
// alpha; leaves it as it is otherwise.
void makeOpaqueWhenAlphaIsAllZero(FIBITMAP* bitmap);

}
