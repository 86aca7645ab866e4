// A hidden message window known to other parts of the program, and to a
// second start of it, by its title; every message goes to the one listener
// it keeps. The main window makes two and hangs their handles on its own
// window as properties of the same names. GUI thread.
#pragma once

#include "korvo/String.h"
#include "korvo/windows/MessageWindow.h"

namespace lvx {

class CGlobalMessageWindow : public korvo::win32::CMessageWindow {
public:
    CGlobalMessageWindow(const korvo::String& windowTitle, IMessageListener* listener);
};

}
