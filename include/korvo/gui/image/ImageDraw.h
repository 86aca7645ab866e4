// A drawing context that draws into an RGBA image of its own, made by
// IWindowSystem::createImageDraw (the shape masks of frame windows draw
// through one).
#pragma once

#include "korvo/P.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/Image.h"

namespace korvo::gui {

class IImageDraw : public virtual IDraw {
public:
    // The image the drawing writes into.
    virtual P<IRGBAImage> getImage() = 0;
};

}
