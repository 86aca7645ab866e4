/*
 * Runs one OLE drag as its source and reports it to listeners. start() wraps the data and blocks
 * in DoDragDrop(), which calls back into QueryContinueDrag() to learn whether to go on and
 * GiveFeedback() to report the current effect. When it returns, the final effect is stored and the
 * listeners hear that the drag is over. The effect, the finished flag and the listener list are
 * guarded by m_lock, which is not held while listeners run.
 */
#include "korvo/gui/native/DragDropOperation.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/windows/MultiFormatDataToDataObject.h"

#include "winapi/user32.h"

namespace korvo::gui::win32 {

namespace {

DWORD heldButtonBit(int32_t mouseButton)
{
    switch (mouseButton) {
    case 0:
        return MK_LBUTTON;
    case 1:
        return MK_RBUTTON;
    case 2:
        return MK_MBUTTON;
    // An unknown button has no bit, so QueryContinueDrag() ends the drag with a drop on its first
    // call unless Escape is pressed.
    default:
        return 0;
    }
}

}

CDragDropOperation::CDragDropOperation(IMultiFormatData* data, int32_t mouseButton, int32_t allowedEffects)
    : m_allowedEffects(allowedEffects)
    , m_mouseButton(mouseButton)
    , m_data(data)
    , m_lock(createMutex())
{
}

// Lets through exactly one of copy, move or link. A combination such as copy with move (3), or an
// effect with the scroll bit added, becomes 0.
int32_t CDragDropOperation::normalizedEffect(DWORD effect)
{
    return effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE || effect == DROPEFFECT_LINK
        ? static_cast<int32_t>(effect)
        : 0;
}

void CDragDropOperation::start()
{
    if (m_started)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.win32.CDragDropOperation.alreadyBegun"),
                              String::fromLatin1Literal("The drag & drop operation has already begun.")));
    // Set before the blocking call, which dispatches messages: a second start() from one of them
    // must already fail. It is not reset, so an operation serves for one drag.
    m_started = true;
    // Keeps the operation alive through the drag and the notifications, even if its creator lets
    // go of it meanwhile.
    const P<IDragDropOperation> self(this);
    const P<korvo::win32::CMultiFormatDataToDataObject> dataObject =
        adopt(new korvo::win32::CMultiFormatDataToDataObject(m_data));
    DWORD effect = DROPEFFECT_NONE;
    // The mask leaves the copy (1), move (2) and link (4) bits.
    const HRESULT result = DoDragDrop(dataObject.get(), this, static_cast<DWORD>(m_allowedEffects) & 7u, &effect);
    {
        const CMutexLock lock(m_lock);
        // A cancelled drag ends with 0, replacing the effect that the last feedback left. Both
        // fields change under one lock, so whoever sees the drag finished then reads the final
        // effect.
        m_effect = result == DRAGDROP_S_DROP ? normalizedEffect(effect) : 0;
        m_finished = true;
    }
    for (const P<IDragDropListener>& listener : listenersNewestFirst())
        listener->dragFinished(this);
}

bool CDragDropOperation::hasStarted() const
{
    return m_started;
}

bool CDragDropOperation::hasFinished() const
{
    const CMutexLock lock(m_lock);
    return m_finished;
}

P<IMultiFormatData> CDragDropOperation::getData() const
{
    return m_data;
}

int32_t CDragDropOperation::getAllowedEffects() const
{
    return m_allowedEffects;
}

int32_t CDragDropOperation::getResultEffect() const
{
    const CMutexLock lock(m_lock);
    return m_effect;
}

void CDragDropOperation::setUserData(IBase* userData)
{
    m_userData = userData;
}

P<IBase> CDragDropOperation::getUserData() const
{
    return m_userData;
}

void CDragDropOperation::addListenerFrail(IDragDropListener* listener)
{
    const CMutexLock lock(m_lock);
    m_listeners.add(listener);
}

void CDragDropOperation::addListener(IDragDropListener* listener)
{
    const CMutexLock lock(m_lock);
    m_listeners.addKept(listener);
}

bool CDragDropOperation::removeListener(IDragDropListener* listener)
{
    const CMutexLock lock(m_lock);
    return m_listeners.remove(listener);
}

// Copies the list under the lock so that callers can notify without it. A listener may then add or
// remove listeners during its call; one removed meanwhile is still alive and still called in that
// round.
std::vector<P<IDragDropListener>> CDragDropOperation::listenersNewestFirst() const
{
    const CMutexLock lock(m_lock);
    std::vector<P<IDragDropListener>> listeners;
    m_listeners.notifyNewestFirst([&](IDragDropListener* listener) { listeners.emplace_back(listener); });
    return listeners;
}

HRESULT CDragDropOperation::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDropSource) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Counting is left to the object's own references. The returned 1 is not the count and must not be
// read as one.
ULONG CDragDropOperation::AddRef()
{
    retain();
    return 1;
}

ULONG CDragDropOperation::Release()
{
    release();
    return 1;
}

HRESULT CDragDropOperation::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    // Other buttons are ignored: the drag goes on while its own button is held and becomes a drop
    // once that is released.
    const DWORD held = heldButtonBit(m_mouseButton);
    return held && (keyState & held) ? S_OK : DRAGDROP_S_DROP;
}

HRESULT CDragDropOperation::GiveFeedback(DWORD effect)
{
    {
        const CMutexLock lock(m_lock);
        m_effect = normalizedEffect(effect);
    }
    for (const P<IDragDropListener>& listener : listenersNewestFirst())
        listener->dragFeedback(this);
    // Asks OLE to show its standard cursors for the effect.
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

}
