/*
 * Tells its listeners about the ticks of a Win32 timer that belongs to its own message window.
 * start sets the timer, and handleMessage turns a matching WM_TIMER into one onTimer call for each
 * listener. timerID is 0 while no timer is set, and a new interval during a run starts the wait
 * afresh.
 */
#include "korvo/windows/WindowTimer.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

namespace korvo::win32 {

CWindowTimer::CWindowTimer(HWND parent) : CMessageWindow(parent)
{
}

void CWindowTimer::setInterval(int32_t milliseconds)
{
    if (milliseconds < 0)
        throw CInvalidArgError(localize(String::fromLatin1Literal("korvo.win32.CWindowTimer.IntervalGEZero"),
                                        String::fromLatin1Literal("window timer intervals have to be >=0")),
                               String::fromLatin1Literal("korvo::win32::CWindowTimer::setInterval"));
    interval = milliseconds;
    if (timerID != 0)
        start();
}

void CWindowTimer::start()
{
    if (timerID != 0) {
        KillTimer(hwnd, timerID);
        timerID = 0;
    }
    // KillTimer leaves ticks that are already queued, and one of them would pass for the first
    // tick of the new timer.
    removePendingTicks();
    timerID = SetTimer(hwnd, windowTimerId, static_cast<UINT>(interval), nullptr);
}

void CWindowTimer::removePendingTicks()
{
    MSG message{};
    while (PeekMessageW(&message, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
}

LRESULT CWindowTimer::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && timerID != 0 && wParam == timerID) {
        // Ticks that are already waiting are dropped, so this one call stands for them all and
        // slow listeners face no backlog.
        removePendingTicks();
        timerListeners.notifyNewestFirst([this](ITimerListener* listener) { listener->onTimer(this); });
    }
    return CMessageWindow::handleMessage(message, wParam, lParam);
}

P<CWindowTimer> createWindowTimer(HWND parent)
{
    return adopt(new CWindowTimer(parent));
}

}
