// A picture scaled to a size once, with the very bytes a drawing context's
// own scaling makes of it, and kept: drawn unscaled, it paints what drawing
// the picture scaled paints. Scaled again for another picture or size; a
// picture whose pixels changed in place must be forgotten. GUI thread only.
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
// flagged opaque as asked.
korvo::P<korvo::gui::IRGBAImage> imageOfScan(korvo::gui::IImageScan& scan, korvo::CSize size, bool opaque);

class CScaledPicture {
public:
    // The picture at the size (positive), opaque when the picture is.
    korvo::gui::IImage& of(korvo::gui::IImage& picture, korvo::CSize size);
    void forget();

private:
    korvo::P<korvo::gui::IImage> m_picture;
    korvo::P<korvo::gui::IRGBAImage> m_scaled;
};

}
