// The one source of GDI handle values: regions, device contexts, pens,
// brushes, fonts and bitmaps all draw from it, so no two live objects of any
// kind ever share a value.
#pragma once

#include <cstdint>
#include <optional>

namespace winapi {

// Thread-safe; nothing once the range is used up.
std::optional<uintptr_t> nextGdiHandle();

}
