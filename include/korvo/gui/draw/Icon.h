// A small picture of the window system (window and file icons). Drawn
// unscaled by IDraw::drawIcon; the native window system owns the handle
// behind it. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"

namespace korvo::gui {

class IIcon : public virtual IBase {
public:
    // In pixels.
    virtual CSize getSize() const = 0;
};

}
