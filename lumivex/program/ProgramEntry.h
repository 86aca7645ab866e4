// The program's entry: a second start hands its command line to the running
// instance and ends; the first starts the general GUI library, the picture
// library, the framework and its packages, runs the application object
// and the main loop, and takes everything down again in the opposite order.
// Main thread, which becomes the GUI thread.
#pragma once

#include <string>

namespace korvo {
class CException;
}

namespace lvx {

// The exit code of the run: 0 after a normal end or a delivered hand-over;
// not 0 after a failure, which is also written to the standard error
// stream. `narrowCommandLine` is UTF-8 (see narrowCommandLine).
int runProgram(const std::string& narrowCommandLine);

// Adds the program's packages to the package manager, in their start order:
// the platform, the toolkit, the picture loaders, the native and the skinned
// window systems.
void addProgramPackages();

// Writes the error to the standard error stream and shows the fatal-error
// box without owner; writing alone when no box can be shown.
void showFatalError(const korvo::CException& exception);

}
