// Mouse capture and leave tracking.
#include "winapi/windowing/Display.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowTable.h"

using namespace winapi;

HWND WINAPI SetCapture(HWND window)
{
    ThreadInput& input = threadInput();
    const HWND previous = input.capture;
    {
        // The inner block drops the table lock before the display call and the SendMessageW below,
        // which must both run without it.
        LockedWindow locked(window);
        if (!locked || !isOwnThread(*locked))
            return nullptr;
    }
    if (previous == window)
        return previous;
    // Stored before the old captor hears WM_CAPTURECHANGED, so a handler that asks GetCapture
    // already sees the new window.
    input.capture = window;
    display::captureChanged(window);
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL WINAPI ReleaseCapture()
{
    ThreadInput& input = threadInput();
    const HWND previous = input.capture;
    if (!previous)
        return TRUE;
    // Cleared first, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again returns at the
    // null check above.
    input.capture = nullptr;
    display::captureChanged(nullptr);
    if (IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    // A leave held back while the mouse was captured.
    if (input.leaveTracked && input.underCursor != input.leaveTracked) {
        PostMessageW(input.leaveTracked, WM_MOUSELEAVE, 0, 0);
        // A leave request is spent once its message is posted; the window has to call
        // TrackMouseEvent again for the next one.
        input.leaveTracked = nullptr;
    }
    return TRUE;
}

HWND WINAPI GetCapture()
{
    return threadInput().capture;
}

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (track->dwFlags & TME_HOVER) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    ThreadInput& input = threadInput();
    if (track->dwFlags & TME_CANCEL) {
        // Cancelling for a window other than the tracked one leaves the request in place and still
        // succeeds.
        if ((track->dwFlags & TME_LEAVE) && input.leaveTracked == track->hwndTrack)
            input.leaveTracked = nullptr;
        return TRUE;
    }
    if (!(track->dwFlags & TME_LEAVE))
        return TRUE;
    if (!IsWindow(track->hwndTrack)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (input.underCursor == track->hwndTrack) {
        input.leaveTracked = track->hwndTrack;
    } else if (!input.capture) {
        // Not over it: it has left already.
        PostMessageW(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    } else {
        // The pointer is elsewhere but captured, so the request is only stored; ReleaseCapture
        // posts the leave if the pointer is still outside by then.
        input.leaveTracked = track->hwndTrack;
    }
    return TRUE;
}
