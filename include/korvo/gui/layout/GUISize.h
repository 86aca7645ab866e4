// Sizes given in terms of text rather than pixels: a space as wide as a
// label, a field three text lines high, a button as wide as its caption plus
// a margin. A GUI size computes its size for a window each time it is asked,
// so it follows the window's font and language. A component of -1 means the
// dimension is not given. Immutable after construction; shared freely.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo::gui {

class IWindow;

class IGUISize : public virtual IBase {
public:
    virtual CSize getSize(IWindow* window) = 0;
};

// The text measured in the window's own font, scaled and padded:
//
//   width  = text width (-1 for the null text), plus widthAdd
//   height = heightChars * text height, rounded (-1 when heightChars is
//            -1), plus heightAdd
//
// An add that is unset leaves its dimension alone; one added to a -1
// dimension replaces it.
class CTextGUISize : public CObject, public virtual IGUISize {
public:
    static constexpr int32_t unsetAdd = 0x7FFFFFFF;
    static constexpr double noHeightChars = -1;

    CTextGUISize(double heightChars, int32_t widthAdd, int32_t heightAdd, const String& text);

    CSize getSize(IWindow* window) override;

private:
    String m_text;
    double m_heightChars;
    int32_t m_widthAdd;
    int32_t m_heightAdd;
};

}
