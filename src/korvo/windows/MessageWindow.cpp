/*
 * Creates an invisible, zero-sized popup window and passes its messages to listeners. The window
 * procedure finds the object through the window's user data, which the constructor sets only after
 * creation, so messages sent during creation get default handling alone. Later ones go to the
 * listeners, newest first, and then to DefWindowProcW, whose result is returned.
 */
#include "korvo/windows/MessageWindow.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/windows/WideText.h"
#include "winapi/kernel32.h"

#include <cstdint>

namespace korvo::win32 {

namespace {

const char16_t windowClassName[] = u"korvo.win32.CMessageWindow.WindowClass";

LRESULT messageWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* object = reinterpret_cast<CMessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!object)
        return DefWindowProcW(window, message, wParam, lParam);
    return object->handleMessage(message, wParam, lParam);
}

void registerWindowClass()
{
    WNDCLASSW windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = messageWindowProcedure;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(5));
    windowClass.lpszClassName = windowClassName;
    // Registered once per process; the later attempts fail harmlessly.
    RegisterClassW(&windowClass);
}

}

CMessageWindow::CMessageWindow(HWND parent) : title(String::emptyUTF8())
{
    registerWindowClass();
    // For a popup window the parent argument names the owner, so Windows destroys this window
    // along with it.
    hwnd = CreateWindowExW(0, windowClassName, u"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
    if (!hwnd)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.win32.CreateWindowError"),
                              String::fromLatin1Literal("Error creating window.")),
                     String());
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CMessageWindow::~CMessageWindow()
{
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so listeners are still
    // called here, while hwnd is still set.
    if (hwnd)
        DestroyWindow(hwnd);
    hwnd = nullptr;
}

LRESULT CMessageWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A listener may end this object; only the local copy is used afterwards.
    const HWND window = hwnd;
    listeners.notifyNewestFirst([&](IMessageListener* listener) { listener->onMessage(message, wParam, lParam); });
    return DefWindowProcW(window, message, wParam, lParam);
}

void CMessageWindow::setTitle(const String& text)
{
    // Stored first, because SetWindowTextW sends WM_SETTEXT and listeners then already find the
    // new title.
    title = text;
    SetWindowTextW(hwnd, wideTextOf(text).c_str());
}

}
