// X requests about windows that may go away meanwhile: another test
// program's on the shared display, or one of ours that is closing. Xlib's
// default handler ends the process on such an error; while a guard lives
// the error is ignored and the request reports failure instead. Only for
// requests that wait for their reply: an error of any other comes later.
#pragma once

#include <X11/Xlib.h>

namespace displaytest {

class XErrorsIgnored {
public:
    XErrorsIgnored() : m_previous(XSetErrorHandler(ignore)) {}
    ~XErrorsIgnored() { XSetErrorHandler(m_previous); }
    XErrorsIgnored(const XErrorsIgnored&) = delete;
    XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }

    XErrorHandler m_previous;
};

}
