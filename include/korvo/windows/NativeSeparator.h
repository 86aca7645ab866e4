// The separator of native paths ("/") and the two tests every path
// operation needs of it.
#pragma once

#include "korvo/String.h"

namespace korvo::win32 {

constexpr char16_t nativeSeparator = u'/';

bool endsWithSeparator(const String& path);

// The path with one separator at its end: the same string when it has one.
String withTrailingSeparator(const String& path);

}
