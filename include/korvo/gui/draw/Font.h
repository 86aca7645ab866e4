// A font of the window system, shared by reference between windows and
// drawing contexts. The native window system makes fonts through its font
// factory and wraps a device context's current one. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo::gui {

// Style bits; fonts combine them.
enum EFontStyle : int32_t {
    fontStylePlain = 0,
    fontStyleBold = 1,
    fontStyleItalic = 2,
    fontStyleUnderline = 4,
    fontStyleStrikeOut = 8,
};

enum EFontAntialiasMode : int32_t {
    fontAntialiasSystemDefault = -1,
    fontAntialiasOff = 0,
    fontAntialiasOn = 1,
};

class IFont : public virtual IBase {
public:
    virtual String getFaceName() const = 0;
    // EFontStyle bits.
    virtual int32_t getStyle() const = 0;
    // An EFontAntialiasMode.
    virtual int32_t getAntialiasMode() const = 0;
    // The metrics, in pixels.
    virtual int32_t getHeight() const = 0;
    virtual int32_t getAscent() const = 0;
    virtual int32_t getDescent() const = 0;
    virtual int32_t getExternalLeading() const = 0;
    // A new font like this one with another height and style; -1 keeps this
    // font's height or style. The two reserved values are passed on by
    // callers (the skin reader gives 0 and 1) and ignored by native fonts.
    virtual P<IFont> createDerivedFont(int32_t height, int32_t style, int32_t reserved1,
                                       int32_t reserved2) const = 0;
};

}
