// The modal frame core: its nested message loop and its close protocol.
#include "korvo/gui/native/CoreModalFrameWindow.h"

#include "korvo/Cast.h"
#include "korvo/System.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/window/KeyEvent.h"

namespace korvo::gui::win32 {

namespace {

// Key codes as IKeyEvent reports them, not Windows virtual keys: Enter is -1 here, while VK_RETURN
// is 13.
constexpr int32_t escapeKey = 27;
constexpr int32_t enterKey = -1;

}

CCoreModalFrameWindow::CCoreModalFrameWindow(HWND window, IModalFrameWindow* front, IWin32WindowSystem* windowSystem)
    : CCoreFrameWindow(window, front, windowSystem)
    , m_modalFront(front)
    , m_owner(front->getOwner())
    , m_closeResult(front->getModalResult())
{
}

P<CCoreModalFrameWindow> CCoreModalFrameWindow::create(IModalFrameWindow* front, IWin32WindowSystem* windowSystem,
                                                       const IValueList* properties)
{
    return createFrameCore<CCoreModalFrameWindow>(front, windowSystem, properties);
}

// Changes only what a later close will report; it neither ends the loop nor touches m_result.
void CCoreModalFrameWindow::setModalResult(int32_t result)
{
    m_closeResult = result;
}

// Blocks until m_ended is set and returns the result given to endModal. Only the outermost call
// disables the owner and clears m_ended. A nested call shares the flag, so a single endModal makes
// the inner loop and then the outer one return.
int32_t CCoreModalFrameWindow::runModal()
{
    // A handler called from the loop may drop the last other reference.
    const P<CCoreModalFrameWindow> self(this);
    const P<IWindow> owner = m_owner;
    bool ownerWasEnabled = false;
    if (m_loopDepth == 0) {
        if (owner) {
            ownerWasEnabled = owner->isEnabled();
            owner->setEnabled(false);
        }
        // A capture outside the frame (a mouse handler that runs the loop on
        // a button's release) would take the frame's clicks with its pointer
        // grab; disabling the owner ends one inside the owner only.
        const HWND captor = GetCapture();
        if (captor && captor != m_window && !IsChild(m_window, captor))
            ReleaseCapture();
        // Cleared on entry so that the same frame can run again after an earlier endModal.
        m_ended = false;
    }
    ++m_loopDepth;
    while (!m_ended) {
        MSG message{};
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // On -1 GetMessageW has failed and there is no message to dispatch.
        if (got == -1)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // 0 means WM_QUIT, which is now gone from the queue, so the wish to exit is handed to the
        // system. The loop itself still waits for m_ended.
        if (got == 0)
            requireSystem()->requestExit();
    }
    --m_loopDepth;
    // An owner that was disabled before the loop stays disabled. A nested call left the flag false
    // and skips this too.
    if (ownerWasEnabled) {
        owner->setEnabled(true);
        owner->raise();
        owner->setFocus();
    }
    return m_result;
}

void CCoreModalFrameWindow::endModal(int32_t result)
{
    m_result = result;
    m_ended = true;
}

void CCoreModalFrameWindow::processKeyEvent(IKeyEvent* event)
{
    // The base goes first; its handlers may destroy the window, hence the test of getHWND() after
    // it.
    CCoreFrameWindow::processKeyEvent(event);
    if (!event || event->getAction() != keyDown || !getHWND())
        return;
    if (event->getKey() == escapeKey)
        SendMessageW(getHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (event->getKey() == enterKey)
        pressDefaultButton(*event);
}

// When the event comes from a button, Enter is left to that button, and the default one is not
// pressed as well.
void CCoreModalFrameWindow::pressDefaultButton(IKeyEvent& event)
{
    const P<IButton> button = m_modalFront->getDefaultButton();
    const P<IBase> source = event.getSource();
    if (button && !cast<IButton>(source.get()) && button->isShowing())
        button->press();
}

bool CCoreModalFrameWindow::askClose()
{
    if (CCoreFrameWindow::askClose())
        return true;
    // The end goes through the front instead of setting the flag here. Once the loop has ended,
    // another close request does not replace its result.
    if (!m_ended)
        m_modalFront->endModal(m_closeResult);
    return false;
}

P<ICoreModalFrameWindow> CCoreModalFrameWindowFactory::create(IModalFrameWindow* front, const IValueList* properties)
{
    return CCoreModalFrameWindow::create(front, m_windowSystem, properties);
}

}
