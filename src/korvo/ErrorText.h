// Text helpers of the error classes.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"

namespace korvo {

// `text` with every `placeholder` (ASCII) replaced by `value`.
String replacePlaceholder(const String& text, const char* placeholder, const String& value);

// The native path of an address (other schemes keep their text); the
// address's own text while no system service converts addresses or when the
// conversion fails.
String nativePathOf(const IURI& uri);

}
