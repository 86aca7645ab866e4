// What libtiff reports while the picture tools load a TIFF file, on either
// road (FreeImage's, which opens the file through libtiff itself, and
// libtiff's RGBA reader): each report is logged with the file's path
// (ToolsLog.h), never printed, and a report that says pixels of the
// picture were lost refuses the load. libtiff's decoders go on past data
// they cannot decode, leaving its rows black or grey, and say so only in
// these reports.
//
// Every error loses pixels, but the one FreeImage itself provokes on every
// load, asking libtiff of tags it does not know, which says nothing of the
// file and is neither logged nor heeded. A warning loses pixels when one of
// libtiff's decoders, or libjpeg under its JPEG decoder, says that data the
// picture needs was missing or could not be decoded. The table in
// TiffReports.cpp decides that error and each warning of the decoders of
// the compressions the screen takes (TiffPixelData.h). Any other warning
// loses none: those of reading the directory (a tag ignored or corrected,
// an unknown tag, a text without its final null), which every reader opens
// alike, and any the table does not know. Damage that decodes without a
// report (no coding checks its data) still loads.
#pragma once

#include "korvo/String.h"

#include <cstdarg>
#include <string>

namespace lvx {

enum class ETiffReport { error, warning };

enum class ETiffReportMeaning { pixelsLost, pixelsKept, notOfTheFile };

// What a report of libtiff's, from the module it names, with the text it
// formats, means for the picture.
ETiffReportMeaning tiffReportMeaning(ETiffReport kind, const std::string& module, const std::string& message);

// The reports of one load of the file at the path: each of the file logged
// as it comes, "<module>: <message>" without a module that is empty or the
// name libtiff knows the file by; whether one lost pixels is kept.
class CTiffLoadReports {
public:
    CTiffLoadReports(const korvo::String& pathText, std::string fileName);

    void hear(ETiffReport kind, const char* module, const char* format, va_list arguments);

    bool lostPixels() const { return m_lostPixels; }
    // Whether a warning of libjpeg's that loses no pixels was heard: libtiff's
    // JPEG decoder passes on only the first warning libjpeg gives in a strip
    // or tile, so any later one of its strip went unheard
    // (tiffJpegDataIsWhole hears them all).
    bool mayHideLostPixels() const { return m_mayHideLostPixels; }

private:
    korvo::String m_pathText;
    std::string m_fileName;
    bool m_lostPixels = false;
    bool m_mayHideLostPixels = false;
};

}
