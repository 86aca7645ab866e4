/*
 * Ties a wxWidgets frame, its panel and the manager's hosted window to the canvas window's native
 * core. Creation and release both go through dropLibraryWindows, which clears each pointer as it
 * goes and so may run again at no cost.
 */
#include "lumivex/shell/wx/WXContainer.h"

#include "korvo/Cast.h"
#include "korvo/Log.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "winapi/linux.h"

#include <utility>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/window.h>

namespace lvx {

CWXContainer::CWXContainer(korvo::P<IInnerWindowManager> manager)
    : CCanvasWindow(nullptr, nullptr)
    , m_manager(std::move(manager))
{
}

CWXContainer::~CWXContainer()
{
    dropLibraryWindows();
}

wxWindow* CWXContainer::getCreatedWindow() const
{
    return m_createdWindow;
}

void CWXContainer::createChildCores()
{
    makeLibraryWindows();
    CCanvasWindow::createChildCores();
}

void CWXContainer::releaseChildCores()
{
    // The hosted widget has to leave the canvas window while that window's core still exists.
    dropLibraryWindows();
    CCanvasWindow::releaseChildCores();
}

void CWXContainer::makeLibraryWindows()
{
    dropLibraryWindows();
    // Fetched before anything is made, so a failing cast leaves no library windows behind.
    const korvo::P<korvo::IBase> core = getPlatformCore();
    const HWND window = korvo::mustCast<korvo::gui::win32::IWin32CoreWindow>(core.get())->getHWND();
    if (!wxTheApp) {
        korvo::logError(korvo::String("lvx"),
                        korvo::String("The general GUI library has not started: nothing to host."));
        return;
    }
    // Never shown: it gives the hosted window a parent in the library's own
    // window model.
    m_outerWindow = new wxFrame(nullptr, wxID_ANY, wxEmptyString);
    m_innerPanel = new wxWindow(m_outerWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    m_createdWindow = m_manager->createInnerWindow(m_innerPanel);
    if (m_createdWindow)
        winapi::hostForeignWidget(window, m_createdWindow->GetHandle());
}

void CWXContainer::dropLibraryWindows()
{
    if (m_createdWindow) {
        // Deleting it destroys its widget, which leaves the canvas window.
        m_manager->destroyInnerWindow(std::exchange(m_createdWindow, nullptr));
    }
    // Children go before parents: a wxWidgets window deletes its children, so deleting the frame
    // first would leave the panel's pointer dangling for a second delete.
    delete std::exchange(m_innerPanel, nullptr);
    if (wxFrame* outer = std::exchange(m_outerWindow, nullptr))
        delete outer;
}

}
