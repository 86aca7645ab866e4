// The shape of a non-rectangular frame window: one byte per pixel of the
// window, row after row from the top, width bytes per row; a byte that is
// not 0 lies inside the window. A mask may follow the window's size, in
// which case it is made again whenever that size changes. The native window
// system turns the mask into a window region. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"

#include <cstdint>

namespace korvo::gui {

class IWindowShapeMask : public virtual IBase {
public:
    // True when the mask was made again for the new size, so the window's
    // shape changed; false when the mask keeps its size or the size is the
    // one it has already.
    virtual bool setWindowSize(int32_t width, int32_t height) = 0;
    virtual CSize getMaskSize() const = 0;
    // Width times height bytes, owned by the mask and valid until its next
    // change.
    virtual const uint8_t* getMaskBits() const = 0;
};

}
