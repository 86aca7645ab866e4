// A picture scaled to a size once, with the very bytes a drawing context's
// own scaling makes of it, and kept: drawn unscaled, it paints what drawing
// the picture scaled paints. A part of the scaled picture can be kept alone
// (the part of a zoomed picture in view), with the bytes of that part of the
// whole. Scaled again for another picture, size or part; a picture whose
// pixels changed in place must be forgotten. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/ImageScan.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

namespace lvx {

// The format the drawing contexts scale pictures in.
const korvo::P<korvo::gui::CRGBAPixelFormat>& scalingFormat();
// An image of the size holding the scan's lines (in the scaling format),
// flagged opaque as asked, or when every one of its pixels is.
korvo::P<korvo::gui::IRGBAImage> imageOfScan(korvo::gui::IImageScan& scan, korvo::CSize size, bool opaque);

class CScaledPicture {
public:
    // The picture at the size (positive), opaque when the picture is.
    korvo::gui::IImage& of(korvo::gui::IImage& picture, korvo::CSize size);
    // The part (inside (0, 0, size), not empty) of the picture at the size.
    korvo::gui::IImage& partOf(korvo::gui::IImage& picture, korvo::CSize size, const korvo::CRect& part);
    // The kept part of the picture at the size when it holds the part, else
    // the part itself scaled and kept; `origin` answers where the answer
    // lies in the picture at the size.
    korvo::gui::IImage& partHolding(korvo::gui::IImage& picture, korvo::CSize size, const korvo::CRect& part,
                                    korvo::CPoint& origin);
    void forget();

private:
    korvo::P<korvo::gui::IImage> m_picture;
    korvo::CSize m_size;
    korvo::CRect m_part;
    korvo::P<korvo::gui::IRGBAImage> m_scaled;
};

}
