// The arithmetic of printing a picture on one page: the orientation that
// suits the picture, the scale that fits it inside the page's margins, and
// the reduction step that bounds the memory of the image handed to the
// printer (at most 8000 pixels a side, at most 500 MiB and half of the
// physical memory at 4 bytes a pixel; the device context enlarges the
// image by the step again). Pure functions, any thread.
#pragma once

#include "korvo/Geometry.h"

#include <cstdint>
#include <optional>
#include <wx/defs.h>

namespace lvx {

// Landscape when the picture is wider than high, else portrait (a square
// picture too).
wxPrintOrientation printOrientationFor(korvo::CSize picture);

// Halves away from zero.
int32_t roundHalfAwayFromZero(double value);

// What the printout knows of its page, in device pixels unless named in
// millimetres.
struct SPrintPage {
    korvo::CSize pageSizePixels;
    korvo::CSize pageSizeMillimetres;
    korvo::CSize paperSizePixels;
    // The size of the device context drawn on.
    korvo::CSize dcSize;
    // The page set-up's margins, left and top, right and bottom.
    korvo::CPoint marginTopLeftMillimetres;
    korvo::CPoint marginBottomRightMillimetres;
};

// The image to make for a page: the picture scaled by scale / reduction,
// drawn with the device context's user scale set to the reduction.
struct SPrintImagePlan {
    float scale = 0;
    int32_t reduction = 1;
    korvo::CSize imageSize;
};

// The factor that fits the picture into the paper less the margins, on the
// device context; the smaller of the two directions. Zero when nothing fits
// (an empty picture or page, margins that leave no room).
float computePrintScale(const SPrintPage& page, korvo::CSize picture);

// The first step n = 1, 2, ... at which the scaled size divided by n keeps
// both sides within 8000 pixels and the image's bytes, (w / n + 1) x
// (h / n + 1) x 4, within 500 MiB and half of the physical memory. A
// physical memory of 0 means unknown and leaves only the 500 MiB bound; an
// image of at most 1 x 1 pixel is always taken.
int32_t computeReductionStep(double scaledWidth, double scaledHeight, uint64_t totalPhysicalMemory);

// (int)(side x factor) in each direction, at least 1.
korvo::CSize scaledImageSize(korvo::CSize picture, double factor);

// Scale, reduction and image size for the page; none when nothing fits.
std::optional<SPrintImagePlan> planPrintImage(const SPrintPage& page, korvo::CSize picture,
                                              uint64_t totalPhysicalMemory);

// Where a bitmap is drawn to lie centred on the whole device context whose
// user scale is (scaleX, scaleY), in logical units.
korvo::CPoint centredBitmapPosition(korvo::CSize dcSize, double scaleX, double scaleY, korvo::CSize bitmap);

}
