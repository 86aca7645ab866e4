// A drawing context of the native window system that draws on a device
// context; painters that hand the DC to GDI code of their own reach it
// through this interface (korvo::cast).
#pragma once

#include "korvo/gui/draw/Draw.h"

#include "winapi/gdi32.h"

namespace korvo::gui::win32 {

class IWin32DCDraw : public virtual IDraw {
public:
    // The device context drawn on.
    virtual HDC getHDC() const = 0;
};

}
