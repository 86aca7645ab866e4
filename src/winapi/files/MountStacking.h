// Which mounts of a table are hidden by mounts stacked over them.
//
// A mount is hidden when a later mount sits on its mount point or on a folder
// above it, unless that later mount is one of its parent mounts. Parents are
// found by id (the first entry with the id stands for it); the walk up stops
// at an id no entry has, or where it comes round again.
#pragma once

#include "winapi/linux.h"

#include <vector>

namespace winapi {

// Sets `hidden` of every entry. The mount points must be normalized.
void markHiddenMounts(std::vector<MountEntry>& table);

}
