// Pictures that our own decoders (BMP, TGA, 16-bit grey TIFF with alpha)
// write their pixels straight into, without a bitmap of the whole picture
// beside them: made before the decoder knows whether a pixel has alpha, in
// the layout toRGBAImage gives (BitmapConversion.h): 32 bits, red at 16,
// green at 8, blue at 0 and alpha at 24.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

namespace lvx {

// The layout with 8 alpha bits or none.
korvo::P<korvo::gui::CRGBAPixelFormat> pictureFormat(bool hasAlpha);

// A picture of the size without alpha bits, its pixels uninitialised.
korvo::P<korvo::gui::IRGBAImage> newDecodedPicture(korvo::CSize size);

// The written picture as toRGBAImage gives one: with 8 alpha bits when a
// pixel has alpha below 255 (a view of its pixels), as it is otherwise.
korvo::P<korvo::gui::IImage> withAlphaAsDecoded(korvo::P<korvo::gui::IRGBAImage> picture);

}
