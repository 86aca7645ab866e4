// The general GUI library (wxWidgets) inside the program: started without
// its own main loop, its idle processing fed from the framework's main loop,
// stopped after the framework's packages. Its asserts and log messages go
// to the standard error stream, never to a box. GUI thread only.
#pragma once

#include "korvo/Object.h"

#include <string_view>

namespace lvx {

// The owner of the idle callback; it has no operations of its own.
class CWXIdleHandler : public korvo::CObject {
public:
    // Runs the library's idle processing; true when it wants more.
    bool processIdle(korvo::IBase* sender);
};

// Starts the library as for the argument list {"x"}; false when it cannot
// start (there is no display, say).
bool startWxLibrary();
// Ends what startWxLibrary started; nothing when it did not start.
void stopWxLibrary();
// The language of the library's own texts (its print progress box, its
// generic dialogs: its catalog "wxstd") and of the toolkit's dialogs under
// it (file, print and page set-up dialogs): the program's language, a tag
// such as "de" or "de-ch"; the library's part once it runs. Call it before
// other threads start.
void useLanguageInLibraryDialogs(std::u16string_view tag);
// Adds the library's idle processing to the system service's idle
// callbacks, for the rest of the run.
void installWxIdleBridge();

}
