// The framework's process-wide state, built in one fixed order before anything
// else runs, and released in the reverse order when the process exits.
//
//     int main(...)
//     {
//         korvo::setUpStatics();   // first, on the main thread
//         ...
//     }
//
// Everything else that exists once per process is made on first use as a
// lazily created singleton, whose release at exit is registered when it is
// complete; so each object goes before the objects it was built from.
#pragma once

namespace korvo {

// Builds, in this order: the thread-local slot of the errors' texts (and with
// it the thread-local storage manager and the global lock), the releases of
// the static service pointers (the message-box factory's and then the image
// scan-converter manager's among them), the global lock, the default window
// system's release and the window-system table, the Unicode character
// tables, the opacity table. The key strings are compile-time constants.
// Calling it again does nothing.
void setUpStatics();

}
