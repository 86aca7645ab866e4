// The drop targets that windows registered (RegisterDragDrop), for the
// drag loop. Thread-safe.
#pragma once

#include "winapi/ole32.h"
#include "winapi/user32.h"

namespace winapi {

// The target of the window or of its nearest registered parent, with a
// reference the caller releases, and the window it is registered for;
// null when there is none.
IDropTarget* findDropTarget(HWND window, HWND& registeredWindow);

}
