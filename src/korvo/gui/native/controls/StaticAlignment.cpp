/*
 * Translates between alignment values and the low style bits of a static control, with the
 * control's own style as the sole storage.
 */
#include "StaticAlignment.h"

#include "korvo/gui/widgets/TextField.h"

namespace korvo::gui::win32 {

namespace {

DWORD alignmentBits(int32_t alignment, DWORD leftBits)
{
    switch (alignment) {
    case textAlignCenter:
        return SS_CENTER;
    case textAlignRight:
        return SS_RIGHT;
    default:
        return leftBits;
    }
}

}

DWORD withTextFieldAlignment(DWORD style, int32_t alignment)
{
    // All four bits are cleared because SS_LEFTNOWORDWRAP is 0xC; clearing just two would turn it
    // into 0xD when centring.
    return (style & ~DWORD{0xF}) | alignmentBits(alignment, SS_LEFTNOWORDWRAP);
}

DWORD withTextAreaAlignment(DWORD style, int32_t alignment)
{
    return (style & ~DWORD{0x3}) | alignmentBits(alignment, SS_LEFT);
}

int32_t alignmentOfStyle(DWORD style)
{
    // SS_LEFTNOWORDWRAP has neither of the two tested bits, so it reads back as left.
    if (style & SS_CENTER)
        return textAlignCenter;
    return (style & SS_RIGHT) ? textAlignRight : textAlignLeft;
}

void applyAlignment(HWND control, int32_t alignment, DWORD (*apply)(DWORD, int32_t))
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    SetWindowLongPtrW(control, GWL_STYLE, static_cast<LONG_PTR>(apply(style, alignment)));
}

int32_t alignmentOfControl(HWND control)
{
    return alignmentOfStyle(static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)));
}

}
