// The bitmap FreeImage gives for a TIFF of 16-bit grey with an extra
// sample: 32 bits a pixel holding the samples' bytes, mixed up. As a 32-bit
// bitmap (no sample format entry) it holds, from its first byte, the extra
// sample's low byte, the grey's high byte, the grey's low byte and the
// extra sample's high byte; as 32-bit unsigned integers (a sample format
// entry of unsigned integers) the grey's low and high byte, then the extra
// sample's. Made plain 8-bit grey with alpha, the high bytes, as the
// picture tools take 16-bit grey.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"
#include "lumivex/image/formats/TiffSampleLayout.h"

#include "korvo/P.h"
#include "korvo/gui/image/Image.h"

namespace lvx {

// The plain bitmap, or null when the bitmap is neither form or has no
// pixels. An associated alpha divides the grey at 16 bits; an extra sample
// not declared an alpha leaves the picture opaque, as libtiff's RGBA reader
// takes it (TiffRgbaDecoding.h).
UBitmap makeGreyWithAlphaPlain(UBitmap bitmap, ETiffAlpha alpha);

// The picture of the bitmap, its rows made plain straight into it and
// dropped as they are read (ReadRowsRelease.h), without a second bitmap: the
// pixels and alpha toRGBAImage gives of the plain bitmap; null alike.
korvo::P<korvo::gui::IImage> greyWithAlphaPicture(UBitmap bitmap, ETiffAlpha alpha);

}
