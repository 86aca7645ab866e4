// The error of a native window that cannot be made, which the control cores
// and the frame windows throw alike.
#pragma once

#include "korvo/Errors.h"

namespace korvo::gui::win32 {

// "Error creating window." under the key "korvo.gui.win32.CreateWindowError".
CError createWindowError();

}
