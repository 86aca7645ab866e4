// CWindowTimer: a message window running one periodic Win32 timer (id 17)
// that tells its tick listeners. Owners set the interval, then start it; it
// runs until the window (or its parent) is destroyed. Ticks that queued up
// meanwhile are dropped before the listeners run, so a slow listener gets one
// tick, not a burst. Main thread only; a listener must not destroy the timer
// during its tick.
#pragma once

#include "korvo/P.h"
#include "korvo/windows/MessageWindow.h"

#include <cstdint>

namespace korvo::win32 {

class CWindowTimer : public CMessageWindow {
public:
    class ITimerListener : public virtual IBase {
    public:
        virtual void onTimer(CWindowTimer* timer) = 0;
    };

    static constexpr UINT_PTR windowTimerId = 17;

    explicit CWindowTimer(HWND parent = nullptr);

    // Milliseconds, at least 0 (CInvalidArgError otherwise); a running timer
    // restarts with the new interval at once.
    void setInterval(int32_t milliseconds);
    // Sets the Win32 timer afresh (a restart when it runs); a failure leaves
    // timerID 0 and the timer silent.
    void start();
    // Drops every WM_TIMER queued for the window.
    void removePendingTicks();

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    int32_t interval = 0;
    // What SetTimer answered; 0 while not running.
    UINT_PTR timerID = 0;
    TFrailArray<ITimerListener> timerListeners;
};

P<CWindowTimer> createWindowTimer(HWND parent = nullptr);

}
