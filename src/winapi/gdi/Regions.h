// The table of HRGN objects behind gdi32's region functions.
#pragma once

#include "winapi/gdi/Region.h"

namespace winapi {

// Null with ERROR_NO_SYSTEM_RESOURCES when the handles are used up.
HRGN addRegion(Region region);
// False for a handle that names no region.
bool copyRegion(HRGN handle, Region& region);
// Gives the handle's region the value of `region`; false for a handle
// that names no region.
bool replaceRegion(HRGN handle, const Region& region);
// Takes the region out of the table (a window came to own it).
bool takeRegion(HRGN handle, Region& region);

}
