// The Win32 face of every native core (CoreWindow.h): its window handle,
// control ids for its children, hover state and message hooks. Native code
// and the application reach it through the window's platform core
// (korvo::cast). GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/gui/window/CoreWindow.h"

#include "winapi/user32.h"

namespace korvo::gui::win32 {

// A hook for a core's messages, asked before the core's own handling.
class IWin32MessageHandler : public virtual IBase {
public:
    // True when the handler consumed the message; the window procedure then
    // answers `result`.
    virtual bool handleMessage(ICoreWindow* core, LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

class IWin32CoreWindow : public virtual ICoreWindow {
public:
    // Null once the window is destroyed.
    virtual HWND getHWND() const = 0;
    // The control id of a new child window: 1001, 1002, ...
    virtual int32_t allocateChildId() = 0;
    // Turns a change of the cursor-inside state into a mouse-cross event.
    virtual void setMouseInside(bool inside) = 0;
    // Hooks are asked newest first; the first form holds no reference.
    virtual void addMessageHandlerFrail(IWin32MessageHandler* handler) = 0;
    virtual void addMessageHandler(IWin32MessageHandler* handler) = 0;
    virtual bool removeMessageHandler(IWin32MessageHandler* handler) = 0;
    // With the option set, the rectangle listeners hear of a move or size
    // by the user once, when the modal size-move loop ends.
    virtual void setNotifyAfterSizeMove(bool notify) = 0;
    virtual bool getNotifyAfterSizeMove() const = 0;
};

}
