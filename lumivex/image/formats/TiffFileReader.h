// A TIFF file opened for reading with libtiff from the disk, a strip or
// tile at a time (not mapped unless asked, never read whole), closed with
// the reader.
// What libtiff warns of or fails on while it reads it is heard as
// TiffReports.h says, with handlers of the reader's own, as
// TiffMemoryReader.h hears a file read from memory.
#pragma once

#include "lumivex/image/formats/TiffReports.h"

#include "korvo/String.h"

#include <cstdarg>
#include <string>
#include <tiffio.h>

namespace lvx {

enum class ETiffFileMapping {
    // Read a strip or tile at a time: the file's pages are not held.
    read,
    // Mapped: libtiff 4.5 reads an uncompressed tile only so, unless its
    // bytes are whole kibibytes ("Invalid tile byte count").
    mapped,
};

class CTiffFileReader {
public:
    CTiffFileReader(const std::string& utf8Path, const korvo::String& pathText,
                    ETiffFileMapping mapping = ETiffFileMapping::read);
    ~CTiffFileReader();
    CTiffFileReader(const CTiffFileReader&) = delete;
    CTiffFileReader& operator=(const CTiffFileReader&) = delete;

    // Its first directory read; null when libtiff cannot open the file.
    TIFF* tiff() const { return m_tiff; }

    // Whether libtiff reported an error, or a warning that loses pixels,
    // since the reader was made.
    bool lostPixels() const { return m_reports.lostPixels(); }
    // Whether a report heard may hide a later one that loses pixels
    // (TiffReports.h).
    bool mayHideLostPixels() const { return m_reports.mayHideLostPixels(); }

private:
    static int hearError(TIFF* tiff, void* reader, const char* module, const char* format, va_list arguments);
    static int hearWarning(TIFF* tiff, void* reader, const char* module, const char* format, va_list arguments);

    CTiffLoadReports m_reports;
    TIFF* m_tiff = nullptr;
};

}
