// The program's name as it appears in its texts.
#pragma once

#include "korvo/String.h"

namespace lvx {

constexpr const char* appName = "Quillomar Lumivex 3";

// Every "%APPNAME%" of the text replaced by the program's name; the null
// string stays null.
korvo::String replaceAppName(const korvo::String& text);

}
