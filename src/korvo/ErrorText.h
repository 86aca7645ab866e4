// Text helpers of the error classes.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"

namespace korvo {

// `text` with every `placeholder` (ASCII) replaced by `value`.
String replacePlaceholder(const String& text, const char* placeholder, const String& value);

// The native path of a file address; its own text while no system service
// converts addresses.
String nativePathOf(const IURI& uri);

}
