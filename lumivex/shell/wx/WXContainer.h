// A framework window that shows one window of the general GUI library
// (wxWidgets), the folder tree's control for one.
//
// The library's windows exist exactly while the canvas window has a native
// core: after the core is made the container makes a hidden library frame
// standing for the canvas window (the outer window) with a plain panel in it
// (the inner panel) and asks its manager for the hosted window as a child of
// the panel. The hosted window's GTK widget then leaves the panel and shows
// over the canvas window's client area, which keeps it at its size and
// passes the focus both ways; the library never moves or sizes it. Before
// the core is released (and in the destructor) the manager gets the window
// back and the frame goes. GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/widgets/CCanvasWindow.h"

class wxFrame;
class wxWindow;

namespace lvx {

class CWXContainer : public korvo::gui::CCanvasWindow {
public:
    // Makes and destroys the hosted window; the container may ask for a new
    // one after it gave back the last.
    class IInnerWindowManager : public virtual korvo::IBase {
    public:
        // A new window, a child of `parent`.
        virtual wxWindow* createInnerWindow(wxWindow* parent) = 0;
        // Deletes the window that createInnerWindow made.
        virtual void destroyInnerWindow(wxWindow* window) = 0;
    };

    explicit CWXContainer(korvo::P<IInnerWindowManager> manager);
    ~CWXContainer() override;
    CWXContainer(const CWXContainer&) = delete;
    CWXContainer& operator=(const CWXContainer&) = delete;

    // The hosted window, null while there is none.
    wxWindow* getCreatedWindow() const;

protected:
    // A core that is not a native one throws korvo::CCastError.
    void createChildCores() override;
    void releaseChildCores() override;

private:
    void makeLibraryWindows();
    void dropLibraryWindows();

    korvo::P<IInnerWindowManager> m_manager;
    wxWindow* m_createdWindow = nullptr;
    wxWindow* m_innerPanel = nullptr;
    wxFrame* m_outerWindow = nullptr;
};

}
