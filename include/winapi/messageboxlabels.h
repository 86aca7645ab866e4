// The layer's own extension of MessageBoxW (not Win32): the buttons'
// labels given by the program.
#pragma once

#include "winapi/base.h"

#include <string>

struct HWND__;

namespace winapi {

// The labels of a message box's buttons in the program's own language, "_"
// before the mnemonic letter ("_Yes"). An empty label is GTK's own
// translation in the process's locale, as MessageBoxW shows it.
struct MessageBoxLabels {
    std::u16string ok;
    std::u16string cancel;
    std::u16string abort;
    std::u16string retry;
    std::u16string ignore;
    std::u16string yes;
    std::u16string no;
};

// MessageBoxW with the buttons labelled by `labels`.
int messageBoxWithLabels(HWND__* owner, const char16_t* text, const char16_t* caption, UINT type,
                         const MessageBoxLabels& labels);

}
