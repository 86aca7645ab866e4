// The Win32 face of the native window system: the hover list, the brush
// cache, the menu records that route menu commands, the double-buffer pool,
// and the functions that a system may lack, looked up by name at run time
// (a missing one makes its wrapper answer as documented below). GUI thread
// only.
#pragma once

#include "korvo/Color.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "korvo/gui/native/draw/DoubleBuffer.h"
#include "korvo/gui/native/draw/Win32Handles.h"
#include "korvo/gui/window/WindowSystem.h"

#include "winapi/uxtheme.h"

namespace korvo::gui::win32 {

class IWin32WindowSystem : public virtual IWindowSystem {
public:
    // The hover poll tells each registered core whether the cursor is over
    // it. No duplicate check; remove drops the first entry.
    virtual void addCoreWindow(IWin32CoreWindow* core) = 0;
    virtual void removeCoreWindow(IWin32CoreWindow* core) = 0;
    // The live brush of the colour (0x00BBGGRR), shared while anyone holds it.
    virtual P<IWin32Brush> getBrush(CColor colour) = 0;
    // Menu records: the owner is not retained.
    virtual void addMenu(IBase* owner, HMENU menu) = 0;
    virtual bool removeMenu(IBase* owner) = 0;
    // A buffer at least as large as the drawing's clip (at least 1 x 1),
    // prepared for it; the window is not used.
    virtual P<CDoubleBuffer> getDoubleBuffer(HWND window, IDraw& drawing) = 0;
    virtual void releaseDoubleBuffer(CDoubleBuffer* buffer) = 0;
    // The owner of the first record of the menu, or null.
    virtual P<IBase> findMenuOwner(HMENU menu) = 0;
    // Nothing when the system lacks TrackMouseEvent.
    virtual void trackMouseEvent(HWND window, DWORD flags, DWORD hoverTime) = 0;
    virtual void trackMouseLeave(HWND window) = 0;
    // Nothing when the system lacks the function.
    virtual void setLayeredWindowAttributes(HWND window, COLORREF colourKey, BYTE alpha, DWORD flags) = 0;
    // Visual styles: without the library a null theme, E_FAIL or false.
    virtual HTHEME openThemeData(HWND window, LPCWSTR classList) = 0;
    virtual HRESULT drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                        const RECT* clip) = 0;
    virtual bool isThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) = 0;
    virtual HRESULT getThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds,
                                                  RECT* content) = 0;
    virtual HRESULT getThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content,
                                             RECT* extent) = 0;
    virtual HRESULT drawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count,
                                  DWORD textFlags, DWORD textFlags2, const RECT* rect) = 0;
    virtual HRESULT closeThemeData(HTHEME theme) = 0;
};

}
