// The skinned core's input: its listener lists and the event flags they
// ask the host for, the events the host hands in, keys with their triggers,
// and the focus moving along the window sequence.
#include "korvo/gui/skinned/CoreWindow.h"

#include "korvo/Callbacks.h"
#include "korvo/KeyboardManager.h"
#include "korvo/gui/window/FocusCycle.h"

namespace korvo::gui::skin {

namespace {

constexpr int32_t tabKey = 9;
constexpr int32_t shiftKey = -3;

// Without a global keyboard manager Shift counts as not pressed, so Tab then moves the focus
// forwards.
bool isShiftDown()
{
    const P<IKeyboardManager> keyboard = IKeyboardManager::global;
    return keyboard && keyboard->isKeyDown(shiftKey);
}

}

// Builds the set afresh from the lists, so it depends on no earlier value. Dropped files need both
// a listener and m_acceptFiles; the other flags need only a listener in their list.
uint32_t CCoreWindow::computeEventFlags() const
{
    uint32_t flags = 0;
    if (m_mouseMoveListeners.getCount() > 0)
        flags |= virtualEventMouseMove;
    if (m_mouseButtonListeners.getCount() > 0)
        flags |= virtualEventMouseButton;
    if (m_mouseCrossListeners.getCount() > 0)
        flags |= virtualEventMouseCross;
    if (m_fileDropListeners.getCount() > 0 && m_acceptFiles)
        flags |= virtualEventFileDrop;
    if (m_focusListeners.getCount() > 0)
        flags |= virtualEventFocus;
    return flags;
}

void CCoreWindow::updateEventFlags()
{
    const uint32_t flags = computeEventFlags();
    // The host is told only of a real change: removing one of two mouse move listeners leaves the
    // flag set and ends here.
    if (flags == m_eventFlags)
        return;
    m_eventFlags = flags;
    m_host->setChildFlags(this, flags);
}

void CCoreWindow::addMouseCrossListener(IMouseCrossListener* listener)
{
    m_mouseCrossListeners.add(listener);
    updateEventFlags();
}

void CCoreWindow::addKeptMouseCrossListener(IMouseCrossListener* listener)
{
    m_mouseCrossListeners.addKept(listener);
}

// Returns false, without touching the flags, for a listener that is not in the list. The flag goes
// only with the last listener; the other remove methods work the same way.
bool CCoreWindow::removeMouseCrossListener(IMouseCrossListener* listener)
{
    if (!m_mouseCrossListeners.remove(listener))
        return false;
    updateEventFlags();
    return true;
}

void CCoreWindow::addMouseMoveListener(IMouseMoveListener* listener)
{
    m_mouseMoveListeners.add(listener);
}

void CCoreWindow::addKeptMouseMoveListener(IMouseMoveListener* listener)
{
    m_mouseMoveListeners.addKept(listener);
}

bool CCoreWindow::removeMouseMoveListener(IMouseMoveListener* listener)
{
    if (!m_mouseMoveListeners.remove(listener))
        return false;
    updateEventFlags();
    return true;
}

void CCoreWindow::addMouseDragListener(IMouseDragListener* listener)
{
    m_mouseDragListeners.add(listener);
}

void CCoreWindow::addKeptMouseDragListener(IMouseDragListener* listener)
{
    m_mouseDragListeners.addKept(listener);
}

bool CCoreWindow::removeMouseDragListener(IMouseDragListener* listener)
{
    if (!m_mouseDragListeners.remove(listener))
        return false;
    updateEventFlags();
    return true;
}

void CCoreWindow::addMouseButtonListener(IMouseButtonListener* listener)
{
    m_mouseButtonListeners.add(listener);
}

void CCoreWindow::addKeptMouseButtonListener(IMouseButtonListener* listener)
{
    m_mouseButtonListeners.addKept(listener);
}

bool CCoreWindow::removeMouseButtonListener(IMouseButtonListener* listener)
{
    if (!m_mouseButtonListeners.remove(listener))
        return false;
    updateEventFlags();
    return true;
}

void CCoreWindow::addFileDropListener(IFileDropListener* listener)
{
    m_fileDropListeners.add(listener);
}

void CCoreWindow::addKeptFileDropListener(IFileDropListener* listener)
{
    m_fileDropListeners.addKept(listener);
}

bool CCoreWindow::removeFileDropListener(IFileDropListener* listener)
{
    if (!m_fileDropListeners.remove(listener))
        return false;
    updateEventFlags();
    return true;
}

void CCoreWindow::setAcceptFiles(bool accept)
{
    if (accept == m_acceptFiles)
        return;
    m_acceptFiles = accept;
    // If there is no file drop listener the flags come out unchanged, and the host is not called.
    updateEventFlags();
}

void CCoreWindow::addFocusListener(IWindowFocusListener* listener)
{
    m_focusListeners.add(listener);
}

void CCoreWindow::addKeptFocusListener(IWindowFocusListener* listener)
{
    m_focusListeners.addKept(listener);
}

bool CCoreWindow::removeFocusListener(IWindowFocusListener* listener)
{
    if (!m_focusListeners.remove(listener))
        return false;
    updateEventFlags();
    return true;
}

// Like the other event methods here, hands the host's event unchanged to the listeners, the one
// added last being told first.
void CCoreWindow::mouseMoved(IMouseMoveEvent* event)
{
    m_mouseMoveListeners.notifyNewestFirst([&](IMouseMoveListener* listener) { listener->mouseMoved(event); });
}

void CCoreWindow::mouseButton(IMouseButtonEvent* event)
{
    m_mouseButtonListeners.notifyNewestFirst([&](IMouseButtonListener* listener) { listener->mouseButton(event); });
}

void CCoreWindow::mouseCrossed(IMouseCrossEvent* event)
{
    m_mouseCrossListeners.notifyNewestFirst([&](IMouseCrossListener* listener) { listener->mouseCrossed(event); });
}

void CCoreWindow::dragStarted(IMouseDragEvent* event)
{
    m_mouseDragListeners.notifyNewestFirst([&](IMouseDragListener* listener) { listener->dragStarted(event); });
}

void CCoreWindow::dragMoved(IMouseDragEvent* event)
{
    m_mouseDragListeners.notifyNewestFirst([&](IMouseDragListener* listener) { listener->dragMoved(event); });
}

// The listeners' dragEnded takes only the event, so the second argument goes no further.
void CCoreWindow::dragEnded(IMouseDragEvent* event, bool)
{
    m_mouseDragListeners.notifyNewestFirst([&](IMouseDragListener* listener) { listener->dragEnded(event); });
}

void CCoreWindow::filesDropped(IFileDropEvent* event)
{
    m_fileDropListeners.notifyNewestFirst([&](IFileDropListener* listener) { listener->filesDropped(event); });
}

// Follows a fixed order: m_focused changes before the redraw, so the focus frame is painted for
// the new state, and the front is told before the listeners, so they find it up to date when they
// ask it.
void CCoreWindow::setFocused(bool focused)
{
    // The release of a key held now may go to another window, which would leave its trigger
    // pressed here.
    if (m_keyTriggers)
        m_keyTriggers->releaseAllKeys();
    m_focused = focused;
    // The front may let the core go while it is told.
    const P<IWindow> front(m_outerWindow);
    if (showsFocusFrame())
        front->redraw(nullptr, true);
    front->setHasFocus(focused);
    m_focusListeners.notifyNewestFirst([&](IWindowFocusListener* listener) { listener->focusChanged(front.get()); });
}

// The manager is made with the first trigger, so a window without triggers has none and the other
// key methods must test for null.
bool CCoreWindow::addKeyTrigger(IKeyTrigger* trigger)
{
    if (!m_keyTriggers)
        m_keyTriggers = CKeyTriggerManager::create();
    m_keyTriggers->addTrigger(P<IKeyTrigger>(trigger));
    return true;
}

// True means only that a trigger manager exists, not that this trigger was found in it.
bool CCoreWindow::removeKeyTrigger(IKeyTrigger* trigger)
{
    if (!m_keyTriggers)
        return false;
    m_keyTriggers->removeTrigger(trigger);
    return true;
}

// Actions other than keyDown and keyUp do not reach the triggers.
void CCoreWindow::feedKeyTriggers(int32_t action, int32_t key)
{
    if (!m_keyTriggers)
        return;
    if (action == keyDown)
        m_keyTriggers->keyDown(key);
    else if (action == keyUp)
        m_keyTriggers->keyUp(key);
}

// Feeds this window's triggers and then hands the same event to the parent, so triggers further up
// can act on it too. Unlike keyEvent, it has no ownsKey test, moves no focus and calls no key
// callbacks.
void CCoreWindow::processWindowKeyEvent(IKeyEvent* event)
{
    feedKeyTriggers(event->getAction(), event->getKey());
    if (const P<IWindow> parent = m_outerWindow->getParent())
        parent->processKeyEvent(event);
}

// Held keys are released for the same reason as in setFocused: their key-up may arrive elsewhere.
// The news then travels on to the parent with the same child.
void CCoreWindow::childFocusChanged(IWindow* child)
{
    if (m_keyTriggers)
        m_keyTriggers->releaseAllKeys();
    if (const P<IWindow> parent = m_outerWindow->getParent())
        parent->childFocusChanged(child);
}

// Handles a key in this order: the window's own triggers, the parent, the Tab focus move, and last
// the front's key callbacks. Each step runs even if an earlier one made use of the key.
void CCoreWindow::keyEvent(IKeyEvent* event)
{
    // Held to the end because the callbacks are read from the front after triggers, parent and
    // focus move have run, and these may release it.
    const P<IWindow> front(m_outerWindow);
    const int32_t action = event->getAction();
    const int32_t key = event->getKey();
    feedKeyTriggers(action, key);
    // The parent and the callbacks get an event made for the front, not the one the host passed
    // in.
    const P<CKeyEvent> ownEvent = adopt(new CKeyEvent(front.get(), action, key));
    // A key that ownsKey claims is kept from the parent, but still reaches the triggers, the Tab
    // test and the callbacks.
    const P<IWindow> parent = ownsKey(key) ? nullptr : front->getParent();
    if (parent)
        parent->processKeyEvent(ownEvent.get());
    // Acts on the press alone; with the release included, one stroke of Tab would move the focus
    // twice.
    if (key == tabKey && action == keyDown)
        cycleFocus(isShiftDown());
    callCallbacks(front->getKeyCallbacks(), ownEvent.get());
}

void CCoreWindow::cycleFocus(bool backwards)
{
    // The search starts at the front, since the window sequence deals in windows and not in their
    // cores.
    cycleFocusFrom(m_outerWindow, m_windowSequence.get(), backwards);
}

}
