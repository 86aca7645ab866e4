// Running the calling thread's message loop in tests: until a condition
// holds (never sleeping: the thread waits in GetMessageW, woken by a
// deadline timer at the latest), or until nothing is left to do now.
#pragma once

#include "winapi/user32.h"

#include <functional>

namespace displaytest {

namespace pumpstate {
inline thread_local bool waiting = false;
inline thread_local bool wakePosted = false;
}

// Makes a waiting pumpUntil look at its condition again: for handlers that
// run inside the wait (paints in the display's draw, sent messages), which
// GetMessageW does not return for.
inline void wakePump()
{
    if (pumpstate::waiting && !pumpstate::wakePosted) {
        pumpstate::wakePosted = true;
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

// False when `deadlineMs` passed before the condition held. The deadline is
// generous for loaded machines; a passing test never waits for it. Besides
// the wakes of handlers, a short timer makes the loop look again, for
// conditions that no message of ours reports (what the X server shows,
// paints that GTK does within the wait).
inline bool pumpUntil(const std::function<bool()>& condition, UINT deadlineMs = 30000)
{
    constexpr UINT recheckMs = 10;
    if (condition())
        return true;
    const UINT_PTR deadline = SetTimer(nullptr, 0, deadlineMs, nullptr);
    const UINT_PTR recheck = SetTimer(nullptr, 0, recheckMs, nullptr);
    bool held = false;
    MSG message{};
    pumpstate::waiting = true;
    // A wake left over from an earlier pump may have been taken by
    // pumpPending: post again when needed.
    pumpstate::wakePosted = false;
    while (!(held = condition())) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        if (message.message == WM_NULL && message.hwnd == nullptr)
            pumpstate::wakePosted = false;
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            if (message.wParam == deadline)
                break;
            if (message.wParam == recheck)
                continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    pumpstate::waiting = false;
    KillTimer(nullptr, recheck);
    KillTimer(nullptr, deadline);
    return held || condition();
}

// Dispatches what is waiting now.
inline void pumpPending()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}
