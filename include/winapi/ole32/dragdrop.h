// ole32: drag and drop within the program. A window registers a drop
// target; DoDragDrop runs the drag as its own message loop on the calling
// thread. Drops from other programs arrive as WM_DROPFILES instead.
#pragma once
// Included by winapi/ole32.h.

#define DRAGDROP_E_ALREADYREGISTERED (static_cast<HRESULT>(0x80040101u))
#define DRAGDROP_S_DROP (static_cast<HRESULT>(0x00040100u))
#define DRAGDROP_S_CANCEL (static_cast<HRESULT>(0x00040101u))
#define DRAGDROP_S_USEDEFAULTCURSORS (static_cast<HRESULT>(0x00040102u))

// The key state of QueryContinueDrag and the drop target: MK_ bits and
// this one for Alt.
#define MK_ALT 0x0020u

#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u
#define DROPEFFECT_SCROLL 0x80000000u

struct IDropSource : IUnknown {
    // S_OK goes on, DRAGDROP_S_DROP drops, DRAGDROP_S_CANCEL cancels.
    virtual HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
    virtual HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) = 0;
};
using LPDROPSOURCE = IDropSource*;
extern const IID IID_IDropSource;

// Keeps a reference to the target until RevokeDragDrop;
// DRAGDROP_E_INVALIDHWND for no window, DRAGDROP_E_ALREADYREGISTERED for a
// window that has one.
HRESULT WINAPI RegisterDragDrop(HWND__* window, LPDROPTARGET target);
// DRAGDROP_E_NOTREGISTERED for a window without a target.
HRESULT WINAPI RevokeDragDrop(HWND__* window);

// Runs the drag until the source drops or cancels it. The loop takes the
// thread's mouse and key messages (capturing the mouse for the window under
// the cursor when nothing holds the capture) and dispatches the others.
// After every change of the pointer or of the keys it asks the source
// (QueryContinueDrag with the MK_ key state and whether Escape was
// pressed), tells the registered target under the pointer (the window or
// its nearest registered parent; DragEnter, DragOver, DragLeave with the
// allowed effects in, the target's effect out) and the source
// (GiveFeedback). A drop over a target that offered an effect calls Drop
// and answers DRAGDROP_S_DROP with the target's effect; a drop elsewhere
// answers DRAGDROP_S_DROP with DROPEFFECT_NONE; a cancel DRAGDROP_S_CANCEL
// with DROPEFFECT_NONE. WM_QUIT cancels and is posted again.
HRESULT WINAPI DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect);
