// The recycle bin: the freedesktop trash.
//
// A path moves into the home trash ($XDG_DATA_HOME/Trash, by default
// ~/.local/share/Trash) when it lies on the same device, else into
// "<top>/.Trash-<uid>" at the top of its own device (or "<top>/.Trash/<uid>"
// when the shared sticky ".Trash" folder is there). Each entry gets a unique
// name in "files" and a "<name>.trashinfo" in "info", created with O_EXCL
// before the move, holding the original path (percent-encoded) and the
// deletion date. Safe to call from several threads and processes.
#pragma once

#include "winapi/base.h"

#include <string>

namespace winapi {

// Moves the file, folder or link at `path` (a link itself, never its target)
// into the trash. Answers 0, or a Win32 error code with nothing moved.
DWORD moveToTrash(const std::string& path);

}
