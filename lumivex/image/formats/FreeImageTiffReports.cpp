#include "lumivex/image/formats/FreeImageTiffReports.h"

#include <mutex>
#include <tiffio.h>

namespace lvx {

namespace {

thread_local CFreeImageTiffReports* listeningTiffReports = nullptr;

// The name FreeImage opens its TIFF files with, which libtiff gives as the
// module of reports about the whole file.
constexpr const char* freeImageTiffName = "";

}

void setLibtiffReportHandlers()
{
    // Set once for the process: setting them again while another thread
    // reads would race with libtiff calling them.
    static std::once_flag set;
    std::call_once(set, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandlerExt([](thandle_t, const char* module, const char* format, va_list arguments) {
            CFreeImageTiffReports::deliver(ETiffReport::error, module, format, arguments);
        });
        TIFFSetWarningHandlerExt([](thandle_t, const char* module, const char* format, va_list arguments) {
            CFreeImageTiffReports::deliver(ETiffReport::warning, module, format, arguments);
        });
    });
}

CFreeImageTiffReports::CFreeImageTiffReports(const korvo::String& pathText)
    : m_outer(listeningTiffReports)
    , m_reports(pathText, freeImageTiffName)
{
    setLibtiffReportHandlers();
    listeningTiffReports = this;
}

CFreeImageTiffReports::~CFreeImageTiffReports()
{
    listeningTiffReports = m_outer;
}

void CFreeImageTiffReports::deliver(ETiffReport kind, const char* module, const char* format, va_list arguments)
{
    if (listeningTiffReports)
        listeningTiffReports->m_reports.hear(kind, module, format, arguments);
}

}
