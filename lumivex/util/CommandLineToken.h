// The first argument of a command line, and an argument quoted for a new
// process.
#pragma once

#include "korvo/String.h"

namespace lvx {

// The first argument: leading blanks and tabs are skipped, and the argument
// runs to the next blank or tab outside double quotes. Quotes group text
// with blanks and are dropped; two quotes inside a group give one literal
// quote. Backslashes are literal.
korvo::String firstCommandLineToken(const korvo::String& text);

// The argument as one token of a process start's command line, which the
// system splits into the new process's arguments by the Win32 rules: in
// double quotes, with a backslash before each of its quotes and the
// backslashes that come before a quote (or the end) doubled.
korvo::String quotedProcessArgument(const korvo::String& argument);

}
