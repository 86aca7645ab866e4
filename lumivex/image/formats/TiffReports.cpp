#include "lumivex/image/formats/TiffReports.h"

#include "lumivex/image/formats/JpegMarkers.h"
#include "lumivex/image/formats/JpegWarnings.h"
#include "lumivex/image/formats/ToolsLog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

namespace lvx {

namespace {

// Longer messages are cut.
constexpr size_t tiffReportBytes = 1024;

// libtiff passes libjpeg's warnings on as its own, under the module name of
// its JPEG decoder or of its old-style JPEG decoder.
constexpr const char* libjpegModules[] = {"JPEGLib", "LibJpeg"};
// The module of libtiff's JPEG decoder, whose strips are decoded again
// after a warning of libjpeg's that keeps pixels.
constexpr const char* jpegDecodedAgainModule = "JPEGLib";

enum class EReporter { libtiff, libjpeg };

struct STiffReportMeaning {
    ETiffReport kind;
    EReporter reporter;
    // The module libtiff names; null: any.
    const char* module;
    const char* messageStart;
    ETiffReportMeaning meaning;
};

constexpr ETiffReport error = ETiffReport::error;
constexpr ETiffReport warning = ETiffReport::warning;
constexpr EReporter libtiff = EReporter::libtiff;
constexpr EReporter libjpeg = EReporter::libjpeg;
constexpr ETiffReportMeaning lost = ETiffReportMeaning::pixelsLost;
constexpr ETiffReportMeaning kept = ETiffReportMeaning::pixelsKept;
constexpr ETiffReportMeaning notOfTheFile = ETiffReportMeaning::notOfTheFile;

// The one error that says nothing of the file: FreeImage asks libtiff of
// every Exif tag in the picture's directory, where libtiff knows none of
// them, on every load. Then the warnings of the decoders of the
// compressions the screen takes (Deflate, LZMA and ZSTD warn of nothing
// but report errors), of libjpeg (its JWRN_ messages) and of the RGBA
// reader.
constexpr STiffReportMeaning tiffReportMeanings[] = {
    {error, libtiff, "TIFFFieldWithTag", "Internal error, unknown tag", notOfTheFile},
    // CCITT: a row that ends before or past the picture's width, coded
    // rows that end before the strip's last row.
    {warning, libtiff, nullptr, "Premature EOL", lost},
    {warning, libtiff, nullptr, "Line length mismatch", lost},
    {warning, libtiff, nullptr, "Premature EOF", lost},
    // PackBits: runs cut at the strip's end, coded bytes that end before
    // the strip's rows.
    {warning, libtiff, "PackBitsDecode", "Discarding ", lost},
    {warning, libtiff, "PackBitsDecode", "Terminating PackBitsDecode due to lack of data", lost},
    // LZW: codes of the old form, which the old decoder reads whole; codes
    // of that form that end before the strip's rows.
    {warning, libtiff, "LZWPreDecode", "Old-style LZW codes", kept},
    {warning, libtiff, nullptr, "LZWDecode: Strip ", lost},
    // JPEG: a strip or tile whose coded picture is smaller than the block,
    // larger (cut to it), progressive, or of other subsampling than the
    // directory's (the directory's is corrected); rows asked for in part.
    {warning, libtiff, "JPEGPreDecode", "Improper JPEG strip/tile size", lost},
    {warning, libtiff, "JPEGPreDecode", "JPEG strip size exceeds expected dimensions", kept},
    {warning, libtiff, "JPEGPreDecode", "The JPEG strip/tile is encoded with progressive mode", kept},
    {warning, libtiff, nullptr, "Unable to allocate memory for auto-correcting of subsampling", kept},
    {warning, libtiff, nullptr, "Unable to auto-correct subsampling values", kept},
    {warning, libtiff, nullptr, "Subsampling values inside JPEG compressed data", kept},
    {warning, libtiff, nullptr, "Auto-corrected former TIFF subsampling values", kept},
    {warning, libtiff, nullptr, "fractional scanline", kept},
    // Old-style JPEG: the form, and subsampling corrected.
    {warning, libtiff, nullptr, "Deprecated and troublesome old-style JPEG", kept},
    {warning, libtiff, nullptr, "Subsampling tag ", kept},
    {warning, libtiff, nullptr, "Subsampling inside JPEG data", kept},
    {warning, libtiff, nullptr, "Subsampling values [", kept},
    // The RGBA reader: a palette of 8-bit colours.
    {warning, libtiff, nullptr, "Assuming 8-bit colormap", kept},
    // libjpeg: coded data that ends early, does not decode or meets a
    // marker where a restart was due (but one it takes for the restart due,
    // restartOutOfTurnLosesPixels), and progressive scans out of order, lose
    // pixels;
    // stray bytes before a marker, a broken ICC profile, an unknown JFIF
    // revision or Adobe transform and sequential scans' unused parameters
    // do not.
    {warning, libjpeg, nullptr, "Corrupt JPEG data: premature end of data segment", lost},
    {warning, libjpeg, nullptr, "Corrupt JPEG data: bad Huffman code", lost},
    {warning, libjpeg, nullptr, "Corrupt JPEG data: bad arithmetic code", lost},
    {warning, libjpeg, nullptr, "Corrupt JPEG data: found marker", lost},
    // A strip or tile that ends before its end marker, or tables without
    // theirs: the JPEG data is decoded again (a warning of libjpeg's that
    // keeps pixels makes it so, CTiffLoadReports::mayHideLostPixels), which
    // tells a stream missing only its end marker from a cut one. Not under
    // the old-style decoder, whose data is not decoded again.
    {warning, libjpeg, "JPEGLib", "Premature end of JPEG file", kept},
    {warning, libjpeg, nullptr, "Premature end of JPEG file", lost},
    {warning, libjpeg, nullptr, "Inconsistent progression sequence", lost},
    {warning, libjpeg, nullptr, "Corrupt JPEG data: ", kept},
    {warning, libjpeg, nullptr, "Unknown Adobe color transform code", kept},
    {warning, libjpeg, nullptr, "Warning: unknown JFIF revision number", kept},
    {warning, libjpeg, nullptr, "Invalid SOS parameters for sequential JPEG", kept},
};

// libjpeg's "N extraneous bytes before marker 0xXX": before the end of a
// strip's picture or a restart marker the bytes follow scan data, and more
// than a writer leaves are scan data a decoding gone wrong left unread.
// Before a restart marker they may also be padding a writer leaves before
// each restart, which loses nothing when libjpeg finds the restart due
// after it: only libjpeg's trace tells, which libtiff does not pass on.
// Under libtiff's JPEG decoder the strip's data is then decoded again by a
// decoder that hears the trace (a warning that keeps pixels makes it so,
// CTiffLoadReports::mayHideLostPixels); the old-style decoder's is not.
bool strayBytesAfterScanData(const std::string& module, const std::string& message)
{
    long bytes = 0;
    unsigned marker = 0;
    if (std::sscanf(message.c_str(), "Corrupt JPEG data: %ld extraneous bytes before marker 0x%x", &bytes, &marker)
            != 2
        || bytes <= writersStrayBytes)
        return false;
    if (isJpegRestartMarker(static_cast<int>(marker)))
        return module != jpegDecodedAgainModule;
    return marker == jpegEndOfImage;
}

// libjpeg's "found marker 0xXX instead of RSTn": lost unless libjpeg took
// the marker for the restart due.
std::optional<bool> restartOutOfTurnLosesPixels(const std::string& message)
{
    unsigned marker = 0;
    int due = 0;
    if (std::sscanf(message.c_str(), "Corrupt JPEG data: found marker 0x%x instead of RST%d", &marker, &due) != 2)
        return std::nullopt;
    return !jpegRestartIsTakenAsDue(static_cast<int>(marker), due);
}

EReporter reporterOf(const std::string& module)
{
    const bool fromLibjpeg = std::any_of(std::begin(libjpegModules), std::end(libjpegModules),
                                         [&](const char* each) { return module == each; });
    return fromLibjpeg ? EReporter::libjpeg : EReporter::libtiff;
}

}

ETiffReportMeaning tiffReportMeaning(ETiffReport kind, const std::string& module, const std::string& message)
{
    const EReporter reporter = reporterOf(module);
    if (reporter == EReporter::libjpeg && strayBytesAfterScanData(module, message))
        return ETiffReportMeaning::pixelsLost;
    if (reporter == EReporter::libjpeg) {
        if (const std::optional<bool> lost = restartOutOfTurnLosesPixels(message))
            return *lost ? ETiffReportMeaning::pixelsLost : ETiffReportMeaning::pixelsKept;
    }
    // The first row that matches decides: a longer start comes first.
    const auto* row = std::find_if(
        std::begin(tiffReportMeanings), std::end(tiffReportMeanings), [&](const STiffReportMeaning& each) {
            return each.kind == kind && each.reporter == reporter && (!each.module || module == each.module)
                && message.compare(0, std::char_traits<char>::length(each.messageStart), each.messageStart) == 0;
        });
    if (row != std::end(tiffReportMeanings))
        return row->meaning;
    return kind == ETiffReport::error ? ETiffReportMeaning::pixelsLost : ETiffReportMeaning::pixelsKept;
}

CTiffLoadReports::CTiffLoadReports(const korvo::String& pathText, std::string fileName)
    : m_pathText(pathText)
    , m_fileName(std::move(fileName))
{
}

void CTiffLoadReports::hear(ETiffReport kind, const char* module, const char* format, va_list arguments)
{
    char text[tiffReportBytes];
    std::vsnprintf(text, tiffReportBytes, format, arguments);
    const std::string message = text;
    const std::string moduleName = module ? module : "";
    const ETiffReportMeaning meaning = tiffReportMeaning(kind, moduleName, message);
    if (meaning == ETiffReportMeaning::notOfTheFile)
        return;
    if (meaning == ETiffReportMeaning::pixelsLost)
        m_lostPixels = true;
    if (meaning == ETiffReportMeaning::pixelsKept && reporterOf(moduleName) == EReporter::libjpeg)
        m_mayHideLostPixels = true;
    const std::string report =
        moduleName.empty() || moduleName == m_fileName ? message : moduleName + ": " + message;
    if (kind == ETiffReport::error)
        logTiffReaderError(m_pathText, report.c_str());
    else
        logTiffReaderWarning(m_pathText, report.c_str());
}

}
