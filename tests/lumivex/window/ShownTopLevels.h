// The test process's own top-level windows found by their title, as the
// window model knows them (the progress window of a batch, a dialog).
#pragma once

#include "winapi/user32.h"

#include <string>

namespace mainwindowtest {

// The shown top-level window of the title; null when none shows.
inline HWND shownTopLevelTitled(const std::u16string& title)
{
    struct SSearch {
        std::u16string title;
        HWND found = nullptr;
    } search{title};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& wanted = *reinterpret_cast<SSearch*>(parameter);
            char16_t text[128] = {};
            GetWindowTextW(window, text, 128);
            if (wanted.title != text || !IsWindowVisible(window))
                return TRUE;
            wanted.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}
