// A mouse cursor of the window system, set on windows with setCursor and
// handed out by IWindowSystem::getStandardCursor. It has no operations of
// its own: only the window system that made it looks inside.
#pragma once

#include "korvo/IBase.h"

#include <cstdint>

namespace korvo::gui {

// The standard cursors, 0 to 10, as the native window system shapes them.
enum EStandardCursor : int32_t {
    standardCursorArrow = 0,
    standardCursorWait = 1,
    standardCursorCross = 2,
    standardCursorMove = 3,
    standardCursorSizeWestEast = 4,
    standardCursorSizeNorthSouth = 5,
    standardCursorSizeNorthWestSouthEast = 6,
    standardCursorSizeNorthEastSouthWest = 7,
    standardCursorMoveAlternative = 8,
    standardCursorSizeWestEastAlternative = 9,
    standardCursorSizeNorthSouthAlternative = 10,
};

inline constexpr int32_t standardCursorCount = 11;

class IMouseCursor : public virtual IBase {};

}
