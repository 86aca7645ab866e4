// Where and how large every image-display core shows its picture, and what
// it answers the layout. A picture without pixels (no picture, or a zero
// width or height) is shown at (0, 0).
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/layout/LayoutSize.h"

#include <cstdint>

namespace korvo::gui {

// The picture's size in an area: its own without scaling; scaled, the
// largest size of its aspect ratio inside the area (the width wins a tie),
// rounded half up. An area without room (an empty or negative side) gives
// (0, 0) when scaled.
CSize shownImageSize(CSize picture, CSize area, bool scaleToFit);

// The top-left corner of a shown size centred in the client area; negative
// when the picture is larger.
CPoint centredImageOrigin(CSize client, CSize shown);

// The size limit of the type: minimum and preferred the picture's own size,
// (0, 0) when scaled or without a picture; maximum unlimited (-1, -1).
SLayoutSize imageDisplaySizeLimit(const IImage* image, bool scaleToFit, int32_t type);

// A layout's offered size: kept when fixed, else the picture's shown size
// for it.
void fitImageDisplaySize(const IImage* image, bool scaleToFit, bool fixedSize, SLayoutSize& size);

}
