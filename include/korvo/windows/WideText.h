// A String as the UTF-16 units of the platform's wide-text calls and as the
// UTF-8 bytes of the calls that take narrow text (file names on Linux, the
// libraries' messages), and back.
#pragma once

#include "korvo/String.h"

#include <string>
#include <string_view>

namespace korvo::win32 {

// Empty for the null string.
std::u16string wideTextOf(const String& text);

// A String of the UTF-16 units; the empty string (not the null one) for none.
String stringOfWideText(std::u16string_view units);

// The UTF-8 bytes of the text; empty for the null string.
std::string utf8Of(const String& text);

// A String of the UTF-8 bytes.
String stringOfUtf8(std::string_view bytes);

}
