// The first argument of a command line.
#pragma once

#include "korvo/String.h"

namespace lvx {

// The first argument: leading blanks and tabs are skipped, and the argument
// runs to the next blank or tab outside double quotes. Quotes group text
// with blanks and are dropped; two quotes inside a group give one literal
// quote. Backslashes are literal.
korvo::String firstCommandLineToken(const korvo::String& text);

}
