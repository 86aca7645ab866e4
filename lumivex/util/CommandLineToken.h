// The first argument of a command line.
#pragma once

#include "korvo/String.h"

namespace lvx {

// The first blank-separated argument: one in double quotes may hold blanks
// and loses its quotes; one leading blank is skipped. With two leading
// blanks the rest of the text from the second blank on.
korvo::String firstCommandLineToken(const korvo::String& text);

}
