#include "lumivex/shell/WXMainWindowWrapper.h"

namespace lvx {

namespace {

constexpr wxWindowID frameID = 1;

}

CWXMainWindowWrapper::CWXMainWindowWrapper(korvo::gui::IWindow* window)
    : wxFrame(nullptr, frameID, "MainWindow", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
    , m_window(window)
{
    m_shown = m_window->isVisible();
    m_window->addVisibilityListener(this);
    m_window->addDisplayLinkListener(this);
}

CWXMainWindowWrapper::~CWXMainWindowWrapper()
{
    m_window->removeVisibilityListener(this);
    m_window->removeDisplayLinkListener(this);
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

void CWXMainWindowWrapper::visibilityChanged(korvo::gui::IWindow* window)
{
    m_shown = window->isVisible();
}

void CWXMainWindowWrapper::windowLinked(korvo::gui::IWindow*)
{
}

void CWXMainWindowWrapper::windowUnlinked(korvo::gui::IWindow*)
{
}

}
