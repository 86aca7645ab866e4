// The "tooltips_class32" system class: tool-tip windows keep a text per
// tool window, which the display shows as the tool's tooltip.
#pragma once

#include "winapi/user32.h"

#include <string>

namespace winapi {

class WindowTable;

// Enters the class in a new window table.
void addToolTipClass(WindowTable& table);

// The text some tool-tip window keeps for the tool (the newest one's);
// empty when none does.
std::u16string toolTipTextOf(HWND tool);

}
