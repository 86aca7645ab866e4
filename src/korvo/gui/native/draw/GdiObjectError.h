// The error of a GDI object that cannot be made: "Memory Device Context" or
// "DIBSection".
#pragma once

#include "korvo/Errors.h"

namespace korvo::gui::win32 {

CError gdiObjectError(const char* type);

}
