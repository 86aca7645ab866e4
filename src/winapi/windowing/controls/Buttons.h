// The "BUTTON" system class: push buttons, check boxes and radio buttons
// shown by GTK widgets (ButtonWidgets.cpp), and owner-drawn buttons that
// their parent paints through WM_DRAWITEM. A click is a press and a
// release of the left button inside the button (or Space); it sends
// BN_CLICKED to the parent through WM_COMMAND after an automatic check box
// has toggled itself.
#pragma once

namespace winapi {

class WindowTable;

// Enters the class in a new window table.
void addButtonClass(WindowTable& table);

}
