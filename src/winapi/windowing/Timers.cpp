/*
 * Sets and stops timers on a message queue: the window's own, or without a window the calling
 * thread's.
 */
#include "winapi/windowing/MessageQueue.h"

#include <atomic>

using namespace winapi;

namespace {

// Ids of timers without a window; never 0.
std::atomic<UINT_PTR> nextThreadTimerId{0x7F00};

}

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR idEvent, UINT elapse, TIMERPROC timerFunction)
{
    if (!window) {
        // `idEvent` is ignored without a window; the caller needs the returned id for KillTimer.
        const UINT_PTR id = nextThreadTimerId++;
        currentQueue()->setTimer(nullptr, id, elapse, timerFunction);
        return id;
    }
    const WindowRoute route = routeOfWindow(window);
    if (!route.queue)
        return 0;
    route.queue->setTimer(window, idEvent, elapse, timerFunction);
    // Success is nonzero, also for the id 0.
    return idEvent ? idEvent : 1;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR idEvent)
{
    const auto queue = queueOfWindowOrThread(window);
    if (!queue)
        return FALSE;
    // Fails when the queue has no such timer.
    if (!queue->killTimer(window, idEvent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
