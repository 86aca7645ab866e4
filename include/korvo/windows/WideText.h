// The UTF-16 units of a String, for the platform's wide-text calls.
#pragma once

#include "korvo/String.h"

#include <string>

namespace korvo::win32 {

// Empty for the null string.
std::u16string wideTextOf(const String& text);

// A String of the UTF-16 units.
String stringOfWideText(const std::u16string& units);

}
