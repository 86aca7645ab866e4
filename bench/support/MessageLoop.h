// Runs the thread's message loop for a while (a timer ends it), so that
// frames show and pending paints happen.
#pragma once

#include "winapi/user32.h"

#include <chrono>

namespace benchsupport {

inline void runMessagesFor(std::chrono::milliseconds duration)
{
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(duration.count()), nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == timer)
            break;
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
}

}
