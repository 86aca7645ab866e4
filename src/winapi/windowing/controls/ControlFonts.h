// The font a control that the layer draws keeps from WM_SETFONT.
#pragma once

#include "winapi/user32.h"

namespace winapi {

// Answers WM_SETFONT (keeps the font, gives it to the window's hosted
// widget, repaints when lParam asks) and
// WM_GETFONT; false for any other message.
bool handleControlFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The kept font; null when none was set.
HFONT controlFont(HWND window);

}
