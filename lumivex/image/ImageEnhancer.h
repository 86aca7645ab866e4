// The one-click optimization of a picture.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/PixelFormat.h"

namespace lvx {

class IImageEnhancer : public virtual korvo::IBase {
public:
    // True (the default): the full optimization; false: tones only.
    virtual void setModeFlag(bool modeFlag) = 0;
    virtual bool getModeFlag() = 0;
    // A new optimized image in getPixelFormat(); the image itself is not
    // changed. korvo::CError when the optimization fails.
    virtual korvo::P<korvo::gui::IImage> enhance(korvo::gui::IImage& image) = 0;
    // Optimizes the image in its own memory, its pixels then as enhance's
    // result would hold them; false, the image untouched, where the
    // enhancer cannot (by default). korvo::CError when the optimization
    // fails, the image then as it was.
    virtual bool enhanceInPlace(korvo::gui::IImage&) { return false; }
    // The working pixel format, in which every result comes.
    virtual korvo::P<korvo::gui::IRGBAPixelFormat> getPixelFormat() = 0;
};

}
