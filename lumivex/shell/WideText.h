// Framework strings as UTF-16 units and as UTF-8 bytes, and back.
#pragma once

#include "korvo/String.h"

#include <string>
#include <string_view>

namespace lvx {

// The units of the text; empty for the null string.
std::u16string unitsOf(const korvo::String& text);
korvo::String stringOf(std::u16string_view units);
// The UTF-8 bytes of the text; empty for the null string.
std::string utf8Of(const korvo::String& text);
// The text of UTF-8 bytes.
korvo::String stringOfUtf8(std::string_view bytes);

}
