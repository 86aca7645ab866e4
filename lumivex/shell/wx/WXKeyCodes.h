// Keys of a window of the general GUI library (wxWidgets) that the program
// hosts, handed on to the framework so that the main window's key triggers
// ("F5", "Control+s") work while such a window has the keyboard focus.
// GUI thread only.
#pragma once

#include "korvo/gui/window/Window.h"

#include <cstdint>

class wxKeyEvent;

namespace lvx {

// The framework key id of a library key code, the same id the native window
// system gives for the key: letters as their small letter, digits, Backspace,
// Tab, Escape and Space as themselves, Enter, Delete, Shift, Control and Alt,
// the arrows, Insert, Home, End, Page Up and Down and F1 to F24 as their
// named ids; 0 for every other key (left to the library).
int32_t translateWxKeyCode(int32_t wxKeyCode);

// Hands a key event of the library to the parent of `window` as a key down
// (`keyDown`) or up of `window`; false, and nothing happens, when the key has
// no framework id.
bool dispatchWxKeyEvent(const wxKeyEvent& event, bool keyDown, korvo::gui::IWindow* window);

}
