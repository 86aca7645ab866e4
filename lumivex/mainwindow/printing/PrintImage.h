// The picture as the printout draws it: scaled to the size asked for and
// copied into a wxImage, colours into its RGB buffer and the alpha into its
// separate alpha buffer. GUI thread only (the picture belongs to it).
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/image/Image.h"

#include <wx/image.h>

namespace lvx {

// The picture converted to 32-bit pixels red, green, blue, alpha (in byte
// order) and scaled through a scaling scan to the size, which is not
// empty.
wxImage makePrintImage(korvo::gui::IImage& picture, korvo::CSize size);

}
