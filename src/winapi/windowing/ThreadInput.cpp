/*
 * Gives each thread its own input state, made on first use, and clears a window's handle from the
 * calling thread's state only.
 */
#include "winapi/windowing/ThreadInput.h"

#include <initializer_list>

namespace winapi {

ThreadInput& threadInput()
{
    thread_local ThreadInput input;
    return input;
}

void forgetWindowInput(HWND window)
{
    ThreadInput& input = threadInput();
    for (HWND* slot : {&input.focus, &input.capture, &input.active, &input.leaveTracked, &input.underCursor,
                       &input.lastPressWindow}) {
        if (*slot == window)
            *slot = nullptr;
    }
}

}
