// Splitting a Win32 command line into the argument array of a new process.
#pragma once

#include <string>
#include <vector>

namespace winapi {

// The program name: up to the next double quote when the line starts with
// one (the quotes are dropped), else up to the first blank or tab.
// Backslashes are literal in it. Leading blanks and tabs are skipped.
std::u16string programNameOf(const std::u16string& commandLine);

// The program name followed by the arguments. Arguments are separated by
// blanks and tabs; double quotes group text with blanks; 2n backslashes
// before a quote give n backslashes and the quote groups, 2n+1 give n and a
// literal quote; backslashes before anything else are literal; "" inside a
// quoted group gives one literal quote and the group goes on. A line of
// blanks only gives no arguments at all.
std::vector<std::u16string> splitCommandLine(const std::u16string& commandLine);

}
