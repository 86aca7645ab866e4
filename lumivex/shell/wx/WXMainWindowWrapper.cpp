#include "lumivex/shell/wx/WXMainWindowWrapper.h"

#include "lumivex/shell/NativeWindowHandle.h"
#include "winapi/linux.h"

namespace lvx {

namespace {

constexpr wxWindowID frameID = 1;

}

CWXMainWindowWrapper::CWXMainWindowWrapper(korvo::gui::IWindow* window)
    : wxFrame(nullptr, frameID, "MainWindow", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
    , m_window(window)
{
    // Listeners hear only of later changes, so the present state is read here.
    m_shown = m_window->isVisible();
    m_window->addVisibilityListener(this);
    m_window->addDisplayLinkListener(this);
    // Covers a window that already has its native window when the wrapper is made.
    standInForNativeWindow();
}

CWXMainWindowWrapper::~CWXMainWindowWrapper()
{
    // The listener lists hold no reference to this frame, so it must leave them before it is gone.
    m_window->removeVisibilityListener(this);
    m_window->removeDisplayLinkListener(this);
    winapi::standInForWindow(GetHandle(), nullptr);
    // The library's windows that it owns go with it, before the framework
    // window is let go.
    DestroyChildren();
    m_window = nullptr;
}

korvo::gui::IWindow* CWXMainWindowWrapper::getWrappedWindow() const
{
    return m_window.get();
}

bool CWXMainWindowWrapper::IsShown() const
{
    return m_shown;
}

void CWXMainWindowWrapper::DoGetPosition(int* x, int* y) const
{
    const korvo::CRect rect = m_window->getRect();
    // Either pointer may be null when the caller wants just one coordinate.
    if (x)
        *x = rect.x;
    if (y)
        *y = rect.y;
}

void CWXMainWindowWrapper::DoGetScreenPosition(int* x, int* y) const
{
    DoGetPosition(x, y);
}

void CWXMainWindowWrapper::DoGetSize(int* width, int* height) const
{
    const korvo::CRect rect = m_window->getRect();
    if (width)
        *width = rect.width;
    if (height)
        *height = rect.height;
}

void CWXMainWindowWrapper::visibilityChanged(korvo::gui::IWindow* window)
{
    m_shown = window->isVisible();
}

void CWXMainWindowWrapper::windowLinked(korvo::gui::IWindow*)
{
    standInForNativeWindow();
}

void CWXMainWindowWrapper::windowUnlinked(korvo::gui::IWindow*)
{
    winapi::standInForWindow(GetHandle(), nullptr);
}

void CWXMainWindowWrapper::standInForNativeWindow()
{
    // Without a native window nothing is bound yet; windowLinked tries again later.
    if (const HWND native = nativeWindowOf(m_window.get()))
        winapi::standInForWindow(GetHandle(), native);
}

}
