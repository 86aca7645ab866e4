// The native window system's font factory: fonts by face name (at most 31
// characters are used), height, style and antialias mode. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/draw/FontFactory.h"

namespace korvo::gui::win32 {

class CFontFactory : public CObject, public virtual IFontFactory {
public:
    P<IFont> createFont(const String& faceName, int32_t height, int32_t style, int32_t antialiasMode,
                        int32_t reserved1, int32_t reserved2) override;
};

}
