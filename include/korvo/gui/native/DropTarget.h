// The drop side of drag and drop: the OLE drop target that a core window
// registers for its window while its front has a drag-and-drop target. It
// turns the OLE calls into calls of the front's IDragDropTarget with one
// event per drag (made on DragEnter, moved and re-moded in place, dropped on
// DragLeave or Drop). The mode is the effect chosen from the key state, the
// source's effects and the target's accepted ones. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/PFrail.h"
#include "korvo/gui/window/DragDropTarget.h"
#include "korvo/gui/window/DragDropTargetEvent.h"
#include "korvo/gui/window/Window.h"

#include "winapi/ole32.h"
#include "winapi/user32.h"

namespace korvo::gui::win32 {

class CDropTarget : public CObject, public IDropTarget {
public:
    // The front is not retained; the target is when `owned`.
    CDropTarget(IWindow* front, HWND window, IDragDropTarget* target, bool owned);

    // The effect bits (1 copy, 2 move, 4 link) for the key state (MK_ bits),
    // the source's allowed effects and the target's accepted ones.
    static DWORD chooseEffect(DWORD keyState, DWORD allowed, int32_t accepted);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    CPoint toClient(POINTL point) const;
    // Chooses the effect into `effect` and the event's mode.
    void updateEffect(DWORD keyState, DWORD* effect);

    IWindow* m_front;
    HWND m_window;
    PFrail<IDragDropTarget> m_target;
    P<CDragDropTargetEvent> m_event;
};

}
