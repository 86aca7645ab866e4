// The transparent grey level of a grey PNG of 1, 2 or 4 bits (its tRNS
// chunk). FreeImage reads such a picture as 8-bit grey, its levels scaled
// to 0 .. 255, but marks the level's unscaled value transparent, which no
// pixel then holds: the picture would load opaque.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"
#include "lumivex/image/formats/PngChunks.h"

namespace lvx {

// When the file is a grey PNG of fewer than 8 bits with a transparent
// level and FreeImage read it into the 8-bit bitmap with a transparency
// table: the table made to mark the level's scaled value alone (none when
// the level lies outside the depth). Any other bitmap or file is left as
// it is.
void markTransparentGreyLevel(FIBITMAP* bitmap, const SPngFile& file);

}
