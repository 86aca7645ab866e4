/*
 * Opens a TIFF file through libtiff with handlers of its own, so that what the library reports
 * about this file is gathered in m_reports. The constructor hands libtiff `this` as the handlers'
 * data and the static handlers cast it back, so the object must stay at the same address while the
 * file is open.
 */
#include "lumivex/image/formats/TiffFileReader.h"

#include <memory>

namespace lvx {

namespace {

struct STiffFileOptionsRelease {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}

CTiffFileReader::CTiffFileReader(const std::string& utf8Path, const korvo::String& pathText,
                                 ETiffFileMapping mapping)
    : m_reports(pathText, utf8Path)
{
    // Needed only for the opening; the owner frees them on each way out of the constructor.
    const std::unique_ptr<TIFFOpenOptions, STiffFileOptionsRelease> options(TIFFOpenOptionsAlloc());
    if (!options)
        return;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &CTiffFileReader::hearError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &CTiffFileReader::hearWarning, this);
    // "m": read, not mapped.
    m_tiff = TIFFOpenExt(utf8Path.c_str(), mapping == ETiffFileMapping::read ? "rm" : "r", options.get());
}

CTiffFileReader::~CTiffFileReader()
{
    // Members are destroyed after this body, so m_reports can still take reports made while
    // closing.
    if (m_tiff)
        TIFFClose(m_tiff);
}

int CTiffFileReader::hearError(TIFF*, void* reader, const char* module, const char* format, va_list arguments)
{
    static_cast<CTiffFileReader*>(reader)->m_reports.hear(ETiffReport::error, module, format, arguments);
    // Handled: libtiff's own handlers, which print, are not called.
    return 1;
}

int CTiffFileReader::hearWarning(TIFF*, void* reader, const char* module, const char* format, va_list arguments)
{
    static_cast<CTiffFileReader*>(reader)->m_reports.hear(ETiffReport::warning, module, format, arguments);
    return 1;
}

}
