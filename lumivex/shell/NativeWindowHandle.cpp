#include "lumivex/shell/NativeWindowHandle.h"

#include "korvo/Cast.h"

namespace lvx {

korvo::P<korvo::gui::win32::IWin32CoreWindow> nativeCoreOf(korvo::gui::IWindow* window)
{
    if (!window)
        return nullptr;
    const korvo::P<korvo::IBase> core = window->getPlatformCore();
    return korvo::P<korvo::gui::win32::IWin32CoreWindow>(
        korvo::cast<korvo::gui::win32::IWin32CoreWindow>(core.get()));
}

HWND nativeWindowOf(korvo::gui::IWindow* window)
{
    const korvo::P<korvo::gui::win32::IWin32CoreWindow> native = nativeCoreOf(window);
    return native ? native->getHWND() : nullptr;
}

}
