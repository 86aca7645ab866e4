// The platform window behind a window of the toolkit.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "korvo/gui/window/Window.h"
#include "winapi/user32.h"

namespace lvx {

// Null for a null window, one without a core, or one whose core is not
// native.
korvo::P<korvo::gui::win32::IWin32CoreWindow> nativeCoreOf(korvo::gui::IWindow* window);
HWND nativeWindowOf(korvo::gui::IWindow* window);

}
