// libtiff's reports while FreeImage reads a TIFF file on this thread, heard
// as TiffReports.h says. FreeImage opens its TIFF files through libtiff
// itself, with no handlers of the file's own, so libtiff hands each report
// to its process-wide handlers: its own, which print it, and the "Ext"
// ones besides. These are set once for the process: the printing ones to
// none, the others to hand each report to the listener of the thread it
// comes on (libtiff reports on the thread that reads), so that loads on
// several threads each hear only their own; a report while no listener
// lives is dropped. FreeImage's own messages (FreeImageMessages.h) are
// left alone. A listener lives on the stack around the FreeImage calls it
// listens to; while it lives it hides any made before it on the thread.
#pragma once

#include "lumivex/image/formats/TiffReports.h"

#include "korvo/String.h"

#include <cstdarg>

namespace lvx {

// Sets libtiff's process-wide handlers, once: FreeImage's start calls it
// before any file is read, so that nothing is ever printed.
void setLibtiffReportHandlers();

class CFreeImageTiffReports {
public:
    // Listens on this thread from now on, for the file at the path.
    explicit CFreeImageTiffReports(const korvo::String& pathText);
    ~CFreeImageTiffReports();
    CFreeImageTiffReports(const CFreeImageTiffReports&) = delete;
    CFreeImageTiffReports& operator=(const CFreeImageTiffReports&) = delete;

    // Whether libtiff reported an error, or a warning that loses pixels.
    bool lostPixels() const { return m_reports.lostPixels(); }
    // Whether a report heard may hide a later one that loses pixels
    // (TiffReports.h).
    bool mayHideLostPixels() const { return m_reports.mayHideLostPixels(); }

private:
    friend void setLibtiffReportHandlers();

    static void deliver(ETiffReport kind, const char* module, const char* format, va_list arguments);

    CFreeImageTiffReports* m_outer;
    CTiffLoadReports m_reports;
};

}
