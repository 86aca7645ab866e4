// The program's icon: the icon file lumivex/resources/Lumivex.ico, built into
// the program and registered as the module's icon resource 101, the one
// korvo::win32::getApplicationIconURI names.
#pragma once

namespace lvx {

// Registers the icon resource of the running program's module; false when
// the layer refused the icon file. Call once at start-up, before a window
// asks for the icon.
bool registerProgramIcon();

}
