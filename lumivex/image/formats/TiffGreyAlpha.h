// The bitmap FreeImage gives for a TIFF of 16-bit grey with an alpha
// sample: 32 bits a pixel holding, from its first byte, the alpha's low
// byte, the grey's high byte, the grey's low byte and the alpha's high
// byte. Made plain 8-bit grey with alpha, the high bytes, as the picture
// tools take 16-bit grey.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

namespace lvx {

// False, leaving the bitmap as it is, when it is not a 32-bit bitmap with
// its pixels.
bool makeGreyWithAlphaPlain(FIBITMAP* bitmap);

}
