// The native core of a modal frame window: a frame core of the class
// "korvo.gui.win32.CCoreModalFrameWindowFactory.Class" that runs a nested
// message loop until endModal. The outermost run disables the owner window
// and, when the owner was enabled before, enables, raises and focuses it
// again afterwards; it releases a mouse capture held outside the frame, as
// the message boxes and file dialogs do; nested runs share one end flag. A
// close by the user that nobody refuses ends the loop with the close result;
// Escape pressed in the frame or in any window inside it closes as the close
// box does (a dialog's Cancel); Return there presses the front's default
// button, but on another button, which takes it itself. WM_QUIT inside
// the loop becomes an exit request of the system service; the loop goes on
// until it is ended. GUI thread only.
#pragma once

#include "korvo/gui/native/CoreFrameWindow.h"
#include "korvo/gui/window/ModalFrameWindow.h"

namespace korvo::gui::win32 {

class CCoreModalFrameWindow : public CCoreFrameWindow, public virtual ICoreModalFrameWindow {
public:
    static constexpr const char16_t* windowClass = u"korvo.gui.win32.CCoreModalFrameWindowFactory.Class";
    // A blank modal frame has no system menu.
    static constexpr SFrameStyles styles{WS_POPUP | WS_CLIPCHILDREN, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN};

    static P<CCoreModalFrameWindow> create(IModalFrameWindow* front, IWin32WindowSystem* windowSystem,
                                           const IValueList* properties);

    CCoreModalFrameWindow(HWND window, IModalFrameWindow* front, IWin32WindowSystem* windowSystem);

    // ICoreModalFrameWindow.
    void setModalResult(int32_t result) override;
    int32_t runModal() override;
    void endModal(int32_t result) override;
    // The frame's own keys and those its windows pass up.
    void processKeyEvent(IKeyEvent* event) override;

protected:
    // The frame's protocol; a close that nobody refused ends the loop with
    // the close result.
    bool askClose() override;

private:
    void pressDefaultButton(IKeyEvent& event);

    IModalFrameWindow* m_modalFront;
    P<IWindow> m_owner;
    int32_t m_loopDepth = 0;
    bool m_ended = false;
    int32_t m_result = 0;
    int32_t m_closeResult;
};

// Registered under "korvo.gui.CoreModalFrameWindowFactory"; the window
// system is not retained.
class CCoreModalFrameWindowFactory : public CObject, public virtual ICoreModalFrameWindowFactory {
public:
    explicit CCoreModalFrameWindowFactory(IWin32WindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

    P<ICoreModalFrameWindow> create(IModalFrameWindow* front, const IValueList* properties) override;

private:
    IWin32WindowSystem* m_windowSystem;
};

}
