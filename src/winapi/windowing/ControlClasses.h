// The system classes of the controls the layer draws or hosts (buttons,
// edits, combo boxes, list views, tabs, trackbars, tool tips, statics and
// progress bars), which every window table holds from its start.
#pragma once

namespace winapi {

class WindowTable;

// Enters the control classes in a new window table, in a fixed order (their
// atoms follow it).
void addControlClasses(WindowTable& table);

}
