/*
 * Creates the Win32 child window behind a control, inside the window of its parent's core, and
 * throws the window creation error when there is no such parent or Windows refuses.
 */
#include "korvo/gui/native/controls/ControlCreation.h"

namespace korvo::gui::win32 {

HWND createControlWindow(IWindow* front, const SControlClass& controlClass)
{
    const P<IWindow> parent = front->getParent();
    const P<ICoreWindow> parentCore = parent ? parent->getPlatformCore() : P<ICoreWindow>();
    IWin32CoreWindow* host = mustCast<IWin32CoreWindow>(parentCore.get());
    if (!host || !host->getHWND())
        throw createWindowError();
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | controlClass.style;
    if (front->isVisible())
        style |= WS_VISIBLE;
    // For a child window the menu parameter of CreateWindowExW carries the child ID, hence the
    // cast to HMENU below.
    const auto id = static_cast<UINT_PTR>(host->allocateChildId());
    const HWND window =
        CreateWindowExW(controlClass.exStyle, controlClass.windowClass, u"", style, 0, 0, 0, 0, host->getHWND(),
                        reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw createWindowError();
    return window;
}

}
