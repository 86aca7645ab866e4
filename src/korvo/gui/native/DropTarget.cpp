/*
 * Receives OLE drags over a window and passes them to a drop target of the toolkit. DragEnter()
 * wraps the data in one event that serves the whole drag; the later calls update its position and
 * effect, and DragLeave() or Drop() gives it up. On entering, moving and dropping, the effect is
 * settled before the target is called.
 */
#include "korvo/gui/native/DropTarget.h"

#include "korvo/windows/DataObjectToMultiFormatData.h"

namespace korvo::gui::win32 {

namespace {

constexpr DWORD copyEffect = 1;
constexpr DWORD moveEffect = 2;
constexpr DWORD linkEffect = 4;

}

CDropTarget::CDropTarget(IWindow* front, HWND window, IDragDropTarget* target, bool owned)
    : m_front(front)
    , m_window(window)
    , m_target(target, owned)
{
}

// Picks one effect that both sides permit. With all three allowed (7) and copy and move accepted
// (3), no keys give move (2) and Control gives copy (1); Control with Shift asks for link, which
// is not accepted, and so also ends at copy.
DWORD CDropTarget::chooseEffect(DWORD keyState, DWORD allowed, int32_t accepted)
{
    const DWORD both = allowed & static_cast<DWORD>(accepted);
    if (keyState & MK_CONTROL) {
        if ((keyState & MK_SHIFT) && (both & linkEffect))
            return linkEffect;
        if (both & copyEffect)
            return copyEffect;
    }
    // Also reached with Control held when the effect it asks for is not available, so the key is a
    // preference and not a demand.
    for (const DWORD effect : {moveEffect, copyEffect, linkEffect}) {
        if (both & effect)
            return effect;
    }
    return 0;
}

HRESULT CDropTarget::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDropTarget::AddRef()
{
    retain();
    return 1;
}

ULONG CDropTarget::Release()
{
    release();
    return 1;
}

CPoint CDropTarget::toClient(POINTL point) const
{
    POINT client{point.x, point.y};
    ScreenToClient(m_window, &client);
    return CPoint{client.x, client.y};
}

// On entry `effect` holds what the source allows, on return the single effect chosen, which the
// event gets as its mode too. The target is asked with the event, so m_event must be set; without
// a target the choice is 0.
void CDropTarget::updateEffect(DWORD keyState, DWORD* effect)
{
    const DWORD allowed = effect ? *effect : 0;
    const DWORD chosen = chooseEffect(keyState, allowed, m_target ? m_target->getAcceptedEffects(m_event.get()) : 0);
    if (effect)
        *effect = chosen;
    m_event->setMode(static_cast<int32_t>(chosen));
}

HRESULT CDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    const P<IMultiFormatData> wrapped =
        adopt<IMultiFormatData>(new korvo::win32::CDataObjectToMultiFormatData(data));
    m_event = adopt(new CDragDropTargetEvent(m_front, wrapped.get(), toClient(point), 0));
    updateEffect(keyState, effect);
    if (m_target)
        m_target->dragEnter(m_event.get());
    return S_OK;
}

HRESULT CDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    // A call without a preceding DragEnter(), or after the drag has left or dropped, has no event
    // to work on.
    if (!m_event)
        return E_UNEXPECTED;
    m_event->setPosition(toClient(point));
    updateEffect(keyState, effect);
    if (m_target)
        m_target->dragOver(m_event.get());
    return S_OK;
}

HRESULT CDropTarget::DragLeave()
{
    if (!m_event)
        return E_UNEXPECTED;
    // The member gives up the event before the target is called, so the drag is already closed for
    // anything the target sets off; the local reference keeps the event alive for the call.
    const P<CDragDropTargetEvent> event = std::move(m_event);
    if (m_target)
        m_target->dragLeave(event.get());
    return S_OK;
}

HRESULT CDropTarget::Drop(IDataObject*, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!m_event)
        return E_UNEXPECTED;
    m_event->setPosition(toClient(point));
    // Chosen again, because keys may have changed since the last DragOver(). The data object
    // passed here is not used: the event still has the one from DragEnter().
    updateEffect(keyState, effect);
    const P<CDragDropTargetEvent> event = std::move(m_event);
    if (m_target)
        m_target->drop(event.get());
    return S_OK;
}

}
