// The platform window behind a window of the toolkit.
#pragma once

#include "korvo/gui/window/Window.h"
#include "winapi/user32.h"

namespace lvx {

// Null for a null window, one without a core, or one whose core is not
// native.
HWND nativeWindowOf(korvo::gui::IWindow* window);

}
