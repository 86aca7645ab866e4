// The window classes of the native cores that draw themselves (canvas,
// scroll panels, image display): registered at every creation of such a
// window, with DefWindowProcW as class procedure, since the core takes the
// window over; a second registration fails quietly.
#pragma once

#include "winapi/user32.h"

namespace korvo::gui::win32 {

enum class EClassBackground { none, threeDFace };

// Arrow cursor, no icon, menu or extra bytes, the module of the program.
void registerCoreWindowClass(const char16_t* className, UINT classStyle, EClassBackground background);

}
