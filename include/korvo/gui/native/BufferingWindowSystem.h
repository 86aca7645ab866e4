// Where the painting cores take their double buffers from: the default
// window system, cast to its Win32 face (CCastError when it has none), or
// the core's own window system when there is no default one.
#pragma once

#include "korvo/gui/native/Win32WindowSystem.h"

namespace korvo::gui::win32 {

IWin32WindowSystem* bufferingWindowSystem(IWin32WindowSystem* own);

}
