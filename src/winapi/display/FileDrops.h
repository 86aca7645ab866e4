// Files dropped from other programs: GTK drag and drop (text/uri-list) on a
// top-level window becomes WM_DROPFILES for the window under the drop point
// that accepts files (WS_EX_ACCEPTFILES, or its nearest parent that does).
// Display thread only.
#pragma once

#include "winapi/display/NativeWindows.h"

#include <string>
#include <vector>

namespace winapi::display {

// The window that takes files dropped at the screen point; null for none.
HWND fileDropTargetAt(POINT screen);
// Posts WM_DROPFILES with the local paths of the "file" URIs to the window
// that takes files at the screen point, the point in its client
// coordinates; false when no window takes them or no URI names a local file.
bool dropUris(POINT screen, const std::vector<std::string>& uris);
// Makes the top-level window a GTK drop destination for URI lists.
void acceptFileDrops(NativeWindow& native);

}
