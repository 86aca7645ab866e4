// The main window as the general GUI library (wxWidgets) sees it: a library
// frame that stands for the framework window, so that the library's dialogs
// and frames (page set-up, print preview) have a parent in the library's own
// window model and go when it goes.
//
// The frame never shows a window of its own on the display; it answers the
// framework window's visibility as its shown state and the framework
// window's place and size as its own (the library centres and sizes the
// windows made under it by them), and the library's
// windows made with it as parent are kept above the framework window's
// native window (the display's stand-in, re-made with each new native
// window). Its life is its reference count: never Destroy() it. It keeps
// the framework window and listens, without a reference, to its visibility
// and display link until it is destroyed. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/window/Window.h"
#include "korvo/gui/window/WindowListeners.h"

#include <wx/frame.h>

namespace lvx {

class CWXMainWindowWrapper : public wxFrame,
                             public korvo::CObject,
                             public korvo::gui::IWindowVisibilityListener,
                             public korvo::gui::IWindowDisplayLinkListener {
public:
    explicit CWXMainWindowWrapper(korvo::gui::IWindow* window);
    ~CWXMainWindowWrapper() override;
    CWXMainWindowWrapper(const CWXMainWindowWrapper&) = delete;
    CWXMainWindowWrapper& operator=(const CWXMainWindowWrapper&) = delete;

    korvo::gui::IWindow* getWrappedWindow() const;

    // The framework window's visibility; the frame itself stays hidden.
    bool IsShown() const override;

protected:
    // The framework window's outer rectangle on the screen.
    void DoGetPosition(int* x, int* y) const override;
    void DoGetScreenPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;

public:
    void visibilityChanged(korvo::gui::IWindow* window) override;
    void windowLinked(korvo::gui::IWindow* window) override;
    void windowUnlinked(korvo::gui::IWindow* window) override;

private:
    void standInForNativeWindow();

    korvo::P<korvo::gui::IWindow> m_window;
    bool m_shown = false;
};

}
