// A TIFF file's bytes in memory opened for reading with libtiff, closed
// with the reader. What libtiff warns of or fails on while it reads them is
// heard as TiffReports.h says: logged with the file's path, never printed,
// and kept in mind when it loses pixels. Each reader has handlers of its
// own, so that FreeImage's use of libtiff, on this thread or another, is
// left alone.
#pragma once

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/formats/TiffReports.h"

#include "korvo/String.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <tiffio.h>

namespace lvx {

class CTiffMemoryReader {
public:
    // The bytes of the file at the path; they must outlive the reader.
    CTiffMemoryReader(const FileBytes& bytes, const std::string& utf8Path, const korvo::String& pathText);
    ~CTiffMemoryReader();
    CTiffMemoryReader(const CTiffMemoryReader&) = delete;
    CTiffMemoryReader& operator=(const CTiffMemoryReader&) = delete;

    // Its first directory read; null when libtiff cannot open the bytes.
    TIFF* tiff() const { return m_tiff; }

    // Whether libtiff reported an error, or a warning that loses pixels,
    // since the reader was made.
    bool lostPixels() const { return m_reports.lostPixels(); }
    // Whether a report heard may hide a later one that loses pixels
    // (TiffReports.h).
    bool mayHideLostPixels() const { return m_reports.mayHideLostPixels(); }

private:
    static tmsize_t readBytes(thandle_t reader, void* target, tmsize_t count);
    static tmsize_t writeNothing(thandle_t reader, void* source, tmsize_t count);
    static toff_t seek(thandle_t reader, toff_t offset, int whence);
    static int closeNothing(thandle_t reader);
    static toff_t sizeOf(thandle_t reader);
    static int map(thandle_t reader, void** base, toff_t* size);
    static void unmapNothing(thandle_t reader, void* base, toff_t size);
    static int hearError(TIFF* tiff, void* reader, const char* module, const char* format, va_list arguments);
    static int hearWarning(TIFF* tiff, void* reader, const char* module, const char* format, va_list arguments);

    const FileBytes& m_bytes;
    uint64_t m_position = 0;
    std::string m_utf8Path;
    CTiffLoadReports m_reports;
    TIFF* m_tiff = nullptr;
};

// Whether libtiff decodes the first row (of chroma blocks, where they are
// several rows high) of the directory's first strip or tile, into a buffer
// of that row: its compression set up, the start of its data good. Asked
// before a picture-sized buffer is made for the rest.
bool tiffDecodesFirstRow(TIFF* tiff);

}
