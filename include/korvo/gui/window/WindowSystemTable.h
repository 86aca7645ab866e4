// The process-wide table of named window systems ("default" for the native
// one, "skin" for the skinned one; layout files name others) and the pointer
// to the default window system. The static set-up makes the table before
// anything else runs and releases it, with every entry, at exit.
//
// No lock: the table and the default pointer change only while packages
// start and stop, on the GUI thread. Names compare whole and case-sensitively.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/window/WindowSystem.h"

namespace korvo::gui {

// Null until a window system makes itself the default.
extern P<IWindowSystem> defaultWindowSystem;

// Enters or replaces the entry of the name; the table keeps a reference.
void registerWindowSystem(IWindowSystem* windowSystem, const String& name);
// False when there is no such entry.
bool unregisterWindowSystem(const String& name);
// The entry's window system, or null.
P<IWindowSystem> getWindowSystem(const String& name);
// The table's slot of the name (hash codes compared first, then the whole
// name); null when there is no entry. Valid until the table changes.
const P<IWindowSystem>* findWindowSystemEntry(const String& name);
// Makes the window system the default and enters it as "default"; null
// clears the default and removes "default".
void setDefaultWindowSystem(IWindowSystem* windowSystem);

// For the static set-up: the table exists between the two calls. Calling the
// functions above outside that span is CError.
void initWindowSystems();
void releaseWindowSystems();

}
