/*
 * Runs a push button on the native BUTTON control. Clicks reported by the parent and presses of
 * Return both end in press(), which tells the listeners and then the callbacks of the front
 * object. Text is escaped on its way to Windows and unescaped on its way back.
 */
#include "korvo/gui/native/controls/CoreButton.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"

namespace korvo::gui::win32 {

P<CCoreButton> CCoreButton::create(IButton* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreButton>(front, windowSystem, SControlClass{u"BUTTON", BS_PUSHBUTTON, 0});
}

CCoreButton::CCoreButton(IButton* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_buttonFront(front)
{
    // The core window set the text unescaped.
    CCoreButton::setText(front->getText());
    // Listeners added to the front before this core existed are taken over here.
    m_buttonListeners.addAll(front->getButtonListeners());
}

void CCoreButton::addKeptButtonListener(IButtonListener* listener)
{
    m_buttonListeners.addKept(listener);
}

void CCoreButton::addButtonListener(IButtonListener* listener)
{
    m_buttonListeners.add(listener);
}

bool CCoreButton::removeButtonListener(IButtonListener* listener)
{
    return m_buttonListeners.remove(listener);
}

// A single ampersand would mark a keyboard shortcut and vanish from the label, so "Save & Exit" is
// stored as "Save && Exit".
void CCoreButton::setText(const String& text)
{
    CCoreWindow::setText(text.replaceLatin1("&", "&&"));
}

String CCoreButton::getText() const
{
    return CCoreWindow::getText().replaceLatin1("&&", "&");
}

// The maximum is unlimited; other types get the extent of the unescaped text plus the button
// frame.
SLayoutSize CCoreButton::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    return sizeLimitOf(clientToWindowLimitSize(getTextExtent(getText(), PFrail<IFont>(), 0)));
}

CSize CCoreButton::clientToWindowLimitSize(CSize size) const
{
    return withPushButtonFrame(size);
}

bool CCoreButton::onCommandReflected(LRESULT&, UINT code, UINT)
{
    // With quick clicking the second click may arrive as BN_DBLCLK, and it counts as a press too.
    if (code == BN_CLICKED || code == BN_DBLCLK)
        press();
    return false;
}

bool CCoreButton::onKey(LRESULT& result, int virtualKey, bool down, int repeatCount)
{
    // A listener may close the button.
    const P<CCoreButton> self(this);
    const bool handled = CCoreWindow::onKey(result, virtualKey, down, repeatCount);
    // Return is handled here because the native button itself reacts to the space bar. A held key
    // presses once, as repeats are excluded. The window is tested after the base call, whose
    // listeners may have closed, disabled or unfocused it.
    if (virtualKey == VK_RETURN && down && repeatCount == 1 && m_window && GetFocus() == m_window
        && IsWindowEnabled(m_window))
        press();
    return handled;
}

void CCoreButton::press()
{
    // Holds the front while listeners run, since one of them may drop the last other reference.
    const P<IButton> front(m_buttonFront);
    m_buttonListeners.notifyNewestFirst([&](IButtonListener* listener) { listener->buttonPressed(front.get()); });
    callCallbacks(front->getCallbacks(), front.get());
}

}
