// The shell's small system icons, drawn by the layer itself: a document,
// folders, drives, a link, a computer and users, at the indices of the
// SIID_ numbers that SHGetFileInfoW reports. The indices between them hold
// the document.
#pragma once

#include "winapi/linux.h"

#include <vector>

namespace winapi {

// 16 by 16 pixels each; SIID_USERS + 1 of them.
std::vector<IconImage> smallSystemIcons();

}
