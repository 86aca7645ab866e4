// Keys, focus and the Tab walk along the window sequence.
#include "korvo/gui/native/CoreWindow.h"

#include "korvo/Cast.h"
#include "korvo/KeyboardManager.h"
#include "korvo/gui/window/FocusCycle.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/windows/KeyboardManager.h"

namespace korvo::gui::win32 {

namespace {

constexpr int32_t tabKey = 9;

}

// Returns false throughout, so the native control still gets the key. Messages that stand for
// several merged repeats are not reported.
bool CCoreWindow::onKey(LRESULT&, int virtualKey, bool down, int repeatCount)
{
    if (repeatCount != 1)
        return false;
    const P<korvo::win32::IWin32KeyboardManager> keyboard =
        mustCast<korvo::win32::IWin32KeyboardManager>(IKeyboardManager::global.get());
    const int32_t key = keyboard ? keyboard->getKeyCode(virtualKey) : 0;
    // 0 means there is no keyboard manager or no code for this key.
    if (key == 0)
        return false;
    const P<CKeyEvent> event = adopt(new CKeyEvent(m_front, down ? 0 : 1, key));
    processKeyEvent(event.get());
    // Tab moves the focus on key-down only, after the triggers and parents have seen the event; a
    // held Shift walks backwards. The front's callbacks run after the move.
    if (key == tabKey && down)
        moveFocus(GetKeyState(VK_SHIFT) < 0);
    callCallbacks(m_front->getKeyCallbacks(), event.get());
    return false;
}

void CCoreWindow::moveFocus(bool backwards)
{
    cycleFocusFrom(m_front, m_windowSequence.get(), backwards);
}

void CCoreWindow::noteFocus(bool hasFocus)
{
    // The key-up of a key held during a focus change goes to another window, so held keys are
    // released here.
    if (m_keyTriggers)
        m_keyTriggers->releaseAllKeys();
    // The front is updated first, so listeners that ask it see the new state.
    m_front->setHasFocus(hasFocus);
    m_focusListeners.notifyNewestFirst([&](IWindowFocusListener* listener) { listener->focusChanged(m_front); });
}

bool CCoreWindow::onSetFocus(LRESULT&)
{
    noteFocus(true);
    return false;
}

bool CCoreWindow::onKillFocus(LRESULT&)
{
    noteFocus(false);
    return false;
}

bool CCoreWindow::onInitMenu(LRESULT&, HMENU menu)
{
    m_lastMenu = menu;
    return false;
}

}
