// Makes fonts of the window system by face name, height and style. The
// native window system keeps one from its start; the skinned
// window system makes its fonts through it. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"

#include <cstdint>

namespace korvo::gui {

class IFontFactory : public virtual IBase {
public:
    // The height in pixels: positive the cell height, negative the
    // character height. Style: EFontStyle bits; antialias mode: an
    // EFontAntialiasMode. The two reserved values are ignored by native
    // fonts. CError when the font cannot be made.
    virtual P<IFont> createFont(const String& faceName, int32_t height, int32_t style, int32_t antialiasMode,
                                int32_t reserved1, int32_t reserved2) = 0;
};

// Set while the native window system's package runs; null before and after.
extern P<IFontFactory> fontFactory;

}
