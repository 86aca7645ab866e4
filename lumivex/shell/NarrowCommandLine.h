// The program's command line as one narrow text, as the entry hands it to
// the application object and to a running instance.
#pragma once

#include <string>

namespace lvx {

// The first argument (argv[1], UTF-8) in double quotes when it holds a
// blank, so that firstCommandLineToken gives it back whole; empty without
// arguments. Later arguments are not read.
std::string narrowCommandLine(int argumentCount, const char* const* arguments);

}
