// The system's cursors.
#pragma once

#include "winapi/user32.h"

namespace winapi {

// The display's name of a system cursor ("default", "wait", ...); null
// for any other handle.
const char* cursorName(HCURSOR cursor);

}
