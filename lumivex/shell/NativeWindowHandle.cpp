#include "lumivex/shell/NativeWindowHandle.h"

#include "korvo/Cast.h"
#include "korvo/gui/native/Win32CoreWindow.h"

namespace lvx {

HWND nativeWindowOf(korvo::gui::IWindow* window)
{
    if (!window)
        return nullptr;
    const korvo::P<korvo::IBase> core = window->getPlatformCore();
    const auto* native = korvo::cast<korvo::gui::win32::IWin32CoreWindow>(core.get());
    return native ? native->getHWND() : nullptr;
}

}
