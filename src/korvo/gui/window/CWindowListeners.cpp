// Listener lists, callback lists, key triggers, the drop target and the
// focus chain. The core keeps lists of its own: the input families are
// passed on to it as well, and a new core copies the front's lists.
#include "korvo/gui/window/CWindow.h"

namespace korvo::gui {

namespace {

// Selects how the front's list refers to a listener: frail goes to add, kept to addKept. The core
// method passed along must be of the same sort, because addListener does not check that the two
// match.
enum class EKeep { frail, kept };

// Shared by the input, focus and rectangle families. The core may be null, in which case the
// listener goes only into the front's list. The core's method is passed as a member pointer, so a
// family differs from the next only in its arguments.
template <class TListener>
void addListener(ICoreWindow* core, void (ICoreWindow::*coreAdd)(TListener*), TLazyFrailArray<TListener>& list,
                 TListener* listener, EKeep keep)
{
    if (core)
        (core->*coreAdd)(listener);
    if (keep == EKeep::kept)
        list.addKept(listener);
    else
        list.add(listener);
}

// The answer is the front's own list's; the core's is not used.
template <class TListener>
bool removeListener(ICoreWindow* core, bool (ICoreWindow::*coreRemove)(TListener*), TLazyFrailArray<TListener>& list,
                    TListener* listener)
{
    if (core)
        (core->*coreRemove)(listener);
    // One list holds frail and kept listeners together, so a single remove method serves both ways
    // of adding.
    return list.remove(listener);
}

}

// The frail variant: the core's plain add method is paired with EKeep::frail. The kept variant
// below changes both arguments together, and the other families follow the same pattern.
void CWindow::addMouseCrossListener(IMouseCrossListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addMouseCrossListener, m_mouseCrossListeners, listener, EKeep::frail);
}

void CWindow::addKeptMouseCrossListener(IMouseCrossListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addKeptMouseCrossListener, m_mouseCrossListeners, listener, EKeep::kept);
}

bool CWindow::removeMouseCrossListener(IMouseCrossListener* listener)
{
    return removeListener(m_core.get(), &ICoreWindow::removeMouseCrossListener, m_mouseCrossListeners, listener);
}

// Enumerates the front's list, not the core's, so listeners added before a core exists are found
// as well.
P<IFrailEnum> CWindow::enumMouseCrossListeners() const
{
    return m_mouseCrossListeners.getEnum();
}

void CWindow::addMouseMoveListener(IMouseMoveListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addMouseMoveListener, m_mouseMoveListeners, listener, EKeep::frail);
}

void CWindow::addKeptMouseMoveListener(IMouseMoveListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addKeptMouseMoveListener, m_mouseMoveListeners, listener, EKeep::kept);
}

bool CWindow::removeMouseMoveListener(IMouseMoveListener* listener)
{
    return removeListener(m_core.get(), &ICoreWindow::removeMouseMoveListener, m_mouseMoveListeners, listener);
}

P<IFrailEnum> CWindow::enumMouseMoveListeners() const
{
    return m_mouseMoveListeners.getEnum();
}

void CWindow::addMouseButtonListener(IMouseButtonListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addMouseButtonListener, m_mouseButtonListeners, listener, EKeep::frail);
}

void CWindow::addKeptMouseButtonListener(IMouseButtonListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addKeptMouseButtonListener, m_mouseButtonListeners, listener,
                EKeep::kept);
}

bool CWindow::removeMouseButtonListener(IMouseButtonListener* listener)
{
    return removeListener(m_core.get(), &ICoreWindow::removeMouseButtonListener, m_mouseButtonListeners, listener);
}

P<IFrailEnum> CWindow::enumMouseButtonListeners() const
{
    return m_mouseButtonListeners.getEnum();
}

// The four public drag methods only forward; the work on the core and the list is done in the
// matching do methods further down.
void CWindow::addMouseDragListener(IMouseDragListener* listener)
{
    doAddMouseDragListener(listener);
}

void CWindow::addKeptMouseDragListener(IMouseDragListener* listener)
{
    doAddKeptMouseDragListener(listener);
}

bool CWindow::removeMouseDragListener(IMouseDragListener* listener)
{
    return doRemoveMouseDragListener(listener);
}

P<IFrailEnum> CWindow::enumMouseDragListeners() const
{
    return doEnumMouseDragListeners();
}

// Passes the listener to the core and the front's list like the other input families; only the
// extra forwarding step sets drag listeners apart.
void CWindow::doAddMouseDragListener(IMouseDragListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addMouseDragListener, m_mouseDragListeners, listener, EKeep::frail);
}

void CWindow::doAddKeptMouseDragListener(IMouseDragListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addKeptMouseDragListener, m_mouseDragListeners, listener, EKeep::kept);
}

bool CWindow::doRemoveMouseDragListener(IMouseDragListener* listener)
{
    return removeListener(m_core.get(), &ICoreWindow::removeMouseDragListener, m_mouseDragListeners, listener);
}

P<IFrailEnum> CWindow::doEnumMouseDragListeners() const
{
    return m_mouseDragListeners.getEnum();
}

// Returns a reference to the head pointer itself, so a caller can put a new first record in place
// or empty the list. Nothing here tells the core about such a change.
CCallbackRecord*& CWindow::getMouseWheelCallbacks()
{
    return m_mouseWheelCallbacks;
}

// The head of the key callbacks, given out by reference in the same way as the wheel callbacks.
CCallbackRecord*& CWindow::getKeyCallbacks()
{
    return m_keyCallbacks;
}

// Drop listeners are separate from the drag-and-drop target: many can be registered side by side,
// while setDragDropTarget holds one object at a time.
void CWindow::addFileDropListener(IFileDropListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addFileDropListener, m_fileDropListeners, listener, EKeep::frail);
}

void CWindow::addKeptFileDropListener(IFileDropListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addKeptFileDropListener, m_fileDropListeners, listener, EKeep::kept);
}

bool CWindow::removeFileDropListener(IFileDropListener* listener)
{
    return removeListener(m_core.get(), &ICoreWindow::removeFileDropListener, m_fileDropListeners, listener);
}

P<IFrailEnum> CWindow::enumFileDropListeners() const
{
    return m_fileDropListeners.getEnum();
}

void CWindow::addFocusListener(IWindowFocusListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addFocusListener, m_focusListeners, listener, EKeep::frail);
}

void CWindow::addKeptFocusListener(IWindowFocusListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addKeptFocusListener, m_focusListeners, listener, EKeep::kept);
}

bool CWindow::removeFocusListener(IWindowFocusListener* listener)
{
    return removeListener(m_core.get(), &ICoreWindow::removeFocusListener, m_focusListeners, listener);
}

P<IFrailEnum> CWindow::enumFocusListeners() const
{
    return m_focusListeners.getEnum();
}

// The core gets the listener too, but notifyRectListeners walks the front's list, so rectangle
// changes made through the window are reported even while it has no core.
void CWindow::addRectListener(IWindowRectListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addRectListener, m_rectListeners, listener, EKeep::frail);
}

void CWindow::addKeptRectListener(IWindowRectListener* listener)
{
    addListener(m_core.get(), &ICoreWindow::addKeptRectListener, m_rectListeners, listener, EKeep::kept);
}

bool CWindow::removeRectListener(IWindowRectListener* listener)
{
    return removeListener(m_core.get(), &ICoreWindow::removeRectListener, m_rectListeners, listener);
}

P<IFrailEnum> CWindow::enumRectListeners() const
{
    return m_rectListeners.getEnum();
}

// Visibility listeners stay in the front's list and are not passed to the core here;
// notifyVisibilityListeners does the walk.
void CWindow::addVisibilityListener(IWindowVisibilityListener* listener)
{
    m_visibilityListeners.add(listener);
}

void CWindow::addKeptVisibilityListener(IWindowVisibilityListener* listener)
{
    m_visibilityListeners.addKept(listener);
}

bool CWindow::removeVisibilityListener(IWindowVisibilityListener* listener)
{
    return m_visibilityListeners.remove(listener);
}

P<IFrailEnum> CWindow::enumVisibilityListeners() const
{
    return m_visibilityListeners.getEnum();
}

// Kept in the front's list alone, like the visibility listeners, so registration does not depend
// on whether a core exists.
void CWindow::addDestructListener(IObjectDestructListener* listener)
{
    m_destructListeners.add(listener);
}

void CWindow::addKeptDestructListener(IObjectDestructListener* listener)
{
    m_destructListeners.addKept(listener);
}

bool CWindow::removeDestructListener(IObjectDestructListener* listener)
{
    return m_destructListeners.remove(listener);
}

// These listeners follow the core's coming and going, so the front alone holds them. One added
// while the window already has a core gets no call for that link; its first call is
// windowUnlinked, when the core is released.
void CWindow::addDisplayLinkListener(IWindowDisplayLinkListener* listener)
{
    m_displayLinkListeners.add(listener);
}

void CWindow::addKeptDisplayLinkListener(IWindowDisplayLinkListener* listener)
{
    m_displayLinkListeners.addKept(listener);
}

bool CWindow::removeDisplayLinkListener(IWindowDisplayLinkListener* listener)
{
    return m_displayLinkListeners.remove(listener);
}

P<IFrailEnum> CWindow::enumDisplayLinkListeners() const
{
    return m_displayLinkListeners.getEnum();
}

// The walks below hold the window: a listener may drop the last reference
// to it (removing it from its parent, say).

void CWindow::notifyRectListeners()
{
    const P<IWindow> self(this);
    // The lambda captures self by reference, which is fine because the walk ends before this
    // method returns.
    m_rectListeners.notifyNewestFirst([&](IWindowRectListener* listener) { listener->rectChanged(self.get()); });
}

void CWindow::notifyVisibilityListeners()
{
    const P<IWindow> self(this);
    m_visibilityListeners.notifyNewestFirst(
        [&](IWindowVisibilityListener* listener) { listener->visibilityChanged(self.get()); });
}

// One walk serves both directions: createChildCores passes windowLinked and releaseChildCores
// passes windowUnlinked as the member to call.
void CWindow::notifyDisplayLinkListeners(void (IWindowDisplayLinkListener::*change)(IWindow*))
{
    const P<IWindow> self(this);
    m_displayLinkListeners.notifyNewestFirst(
        [&](IWindowDisplayLinkListener* listener) { (listener->*change)(self.get()); });
}

void CWindow::notifyDestructListeners()
{
    const P<IWindow> self(this);
    m_destructListeners.notifyNewestFirst(
        [&](IObjectDestructListener* listener) { listener->objectDestroyed(self.get()); });
}

// The trigger is stored in the front's list in any case. With a core the answer is the core's, so
// false can come back for a trigger that enumKeyTriggers lists; without a core the answer is true.
bool CWindow::addKeyTrigger(IKeyTrigger* trigger)
{
    m_keyTriggers->add(P<IBase>(trigger));
    return m_core ? m_core->addKeyTrigger(trigger) : true;
}

bool CWindow::removeKeyTrigger(IKeyTrigger* trigger)
{
    // The front's list is cleared of the trigger first, whatever the core says later. Its answer
    // counts only when there is no core.
    const bool held = m_keyTriggers->remove(trigger);
    return m_core ? m_core->removeKeyTrigger(trigger) : held;
}

P<IEnum> CWindow::enumKeyTriggers() const
{
    return m_keyTriggers->getEnum();
}

// The event is handled by the core alone; without one it has no effect.
void CWindow::processKeyEvent(IKeyEvent* event)
{
    if (m_core)
        m_core->processKeyEvent(event);
}

void CWindow::setHasFocus(bool focus)
{
    doSetHasFocus(focus);
}

void CWindow::doSetHasFocus(bool focus)
{
    // The flag is stored before the parent is told, so code reached through childFocusChanged
    // meets the new state.
    m_bHasFocus = focus;
    if (m_parent)
        m_parent->childFocusChanged(this);
}

// Passes the news to this window's core and stops there: the parent above is not called from here.
void CWindow::childFocusChanged(IWindow* child)
{
    if (m_core)
        m_core->childFocusChanged(child);
}

void CWindow::setDragDropTarget(IDragDropTarget* target)
{
    doSetDragDropTarget(target);
}

void CWindow::setOwnedDragDropTarget(IDragDropTarget* target)
{
    doSetOwnedDragDropTarget(target);
}

PFrail<IDragDropTarget> CWindow::getDragDropTarget() const
{
    return doGetDragDropTarget();
}

// Replaces the earlier target in both places. The flag false marks the front's reference as not
// owning, so the caller has to keep the target alive.
void CWindow::doSetDragDropTarget(IDragDropTarget* target)
{
    if (m_core)
        m_core->setDragDropTarget(target);
    m_dragDropTarget = PFrail<IDragDropTarget>(target, false);
}

void CWindow::doSetOwnedDragDropTarget(IDragDropTarget* target)
{
    if (m_core)
        m_core->setOwnedDragDropTarget(target);
    // Differs from doSetDragDropTarget in the flag true, which makes the front's reference an
    // owning one, and in the core method that goes with it.
    m_dragDropTarget = PFrail<IDragDropTarget>(target, true);
}

PFrail<IDragDropTarget> CWindow::doGetDragDropTarget() const
{
    // The answer comes from the front, so a target set before the core was made can be read back.
    return m_dragDropTarget;
}

}
