// CMessageWindow: a hidden top-level window whose messages go to a list of
// listeners. The system service, the file system and the timer manager own
// one each to be woken up on the main thread; owners post to `hwnd`.
//
// The window's user data holds the object pointer (pointer-sized), through
// which the class's procedure reaches handleMessage. Owners add listeners to
// `listeners` directly, with or without a reference. The window and its
// messages belong to the thread that made it; an owner must not destroy the
// window from inside one of its own messages.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/String.h"
#include "winapi/user32.h"

namespace korvo::win32 {

class CMessageWindow : public CObject {
public:
    class IMessageListener : public virtual IBase {
    public:
        // Told of every message; the window's result stays the default one.
        virtual void onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    };

    // Throws CError when the window cannot be made.
    explicit CMessageWindow(HWND parent = nullptr);
    ~CMessageWindow() override;
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    // Tells the listeners, newest first, then answers DefWindowProcW.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void setTitle(const String& text);

    HWND hwnd = nullptr;
    String title;
    TFrailArray<IMessageListener> listeners;
};

}
