// The Win32 forms of the window system's resources: native code and the
// application reach the GDI and USER handles through them (korvo::cast).
#pragma once

#include "korvo/IBase.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/draw/Icon.h"
#include "korvo/gui/window/MouseCursor.h"

#include "winapi/user32.h"

namespace korvo::gui::win32 {

class IWin32Font : public virtual IFont {
public:
    virtual HFONT getHFont() const = 0;
};

class IWin32Icon : public virtual IIcon {
public:
    virtual HICON getHIcon() const = 0;
};

class IWin32MouseCursor : public virtual IMouseCursor {
public:
    virtual HCURSOR getHCursor() const = 0;
};

class IWin32Brush : public virtual IBase {
public:
    virtual HBRUSH getHBrush() const = 0;
};

class IWin32Bitmap : public virtual IBase {
public:
    virtual HBITMAP getHBitmap() const = 0;
};

}
