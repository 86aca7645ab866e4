// What every native control core shares: its control window is made under
// the window of its front's parent core, and its factory hands the core to
// the front as the kind's core interface.
//
// A core class offers
//     static P<CCoreX> create(IX* front, IWin32WindowSystem* windowSystem);
// which calls createControlCore with the kind's class and style bits, and a
// constructor (IX* front, IWin32WindowSystem* windowSystem, HWND window).
#pragma once

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/P.h"
#include "korvo/gui/native/Win32WindowSystem.h"
#include "korvo/gui/native/WindowCreationError.h"
#include "korvo/gui/window/Window.h"

#include "winapi/user32.h"

namespace korvo::gui::win32 {

// The window class and the style bits of one control kind.
struct SControlClass {
    const char16_t* windowClass;
    // The kind's own bits; WS_CHILD | WS_CLIPSIBLINGS, and WS_VISIBLE for a
    // visible front, are added.
    DWORD style = 0;
    DWORD exStyle = 0;
};

// Makes the control window of `front`: empty title, at 0, 0 with size 0 x 0,
// under the window of the parent's platform core with the parent's next
// child id. Throws CCastError when the parent's core is not a native one and
// createWindowError() when there is no parent core or the window cannot be
// made.
HWND createControlWindow(IWindow* front, const SControlClass& controlClass);

// createControlWindow, then the core on the new window. A constructor that
// throws leaves no window behind.
template <class Core, class Front>
P<Core> createControlCore(Front* front, IWin32WindowSystem* windowSystem, const SControlClass& controlClass)
{
    const HWND window = createControlWindow(front, controlClass);
    try {
        return adopt(new Core(front, windowSystem, window));
    } catch (...) {
        if (IsWindow(window))
            DestroyWindow(window);
        throw;
    }
}

}
