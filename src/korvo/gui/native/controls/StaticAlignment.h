// The alignment of a text field or text area, kept only in the style bits
// of its "STATIC" control.
#pragma once

#include "winapi/user32.h"

#include <cstdint>

namespace korvo::gui::win32 {

// Bits 0 to 3 become SS_CENTER, SS_RIGHT or, for any other alignment,
// SS_LEFTNOWORDWRAP.
DWORD withTextFieldAlignment(DWORD style, int32_t alignment);
// Bits 0 and 1 become SS_CENTER, SS_RIGHT or, for any other alignment,
// SS_LEFT (which wraps words).
DWORD withTextAreaAlignment(DWORD style, int32_t alignment);
// 1 for SS_CENTER, 2 for SS_RIGHT, else 0.
int32_t alignmentOfStyle(DWORD style);

// Reads the control's style, applies `apply` and writes it back; nothing
// is redrawn.
void applyAlignment(HWND control, int32_t alignment, DWORD (*apply)(DWORD, int32_t));
int32_t alignmentOfControl(HWND control);

}
