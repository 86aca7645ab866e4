// Win32 virtual-key codes of the display's keys.
#pragma once

#include <gdk/gdk.h>

namespace winapi::display {

struct VirtualKey {
    // 0 for a key without a code.
    int code = 0;
    bool extended = false;
};

// From the key's unshifted symbol, so that Shift+1 is still '1'.
VirtualKey virtualKeyOf(const GdkEventKey& event);

}
