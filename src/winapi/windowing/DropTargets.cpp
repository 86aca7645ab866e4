// Drop-target registration. Drags between windows are not carried yet, so
// no registration succeeds and none is kept.
#include "winapi/ole32.h"
#include "winapi/user32.h"

const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

HRESULT WINAPI RegisterDragDrop(HWND window, LPDROPTARGET)
{
    if (!IsWindow(window))
        return DRAGDROP_E_INVALIDHWND;
    return E_NOTIMPL;
}

HRESULT WINAPI RevokeDragDrop(HWND window)
{
    if (!IsWindow(window))
        return DRAGDROP_E_INVALIDHWND;
    return DRAGDROP_E_NOTREGISTERED;
}
