// The log entries of the picture tools on the channel "freeImageTools",
// written only while the framework's log manager runs: errors, and the
// warnings of the TIFF reader and of a lossless turn.
#pragma once

#include "korvo/String.h"

#include <cstdint>

namespace lvx {

void logCmykPicture(const korvo::String& path);
void logInsaneSize(const korvo::String& path, int64_t width, int64_t height);
void logNot32Bits(const korvo::String& path);
// Why the picture tools refuse a TIFF before decoding it, UTF-8.
void logTiffRefused(const korvo::String& path, const char* reason);
// What libtiff reports while it reads the file: "<where>: <what>", UTF-8.
void logTiffReaderError(const korvo::String& path, const char* report);
void logTiffReaderWarning(const korvo::String& path, const char* report);
// What FreeImage reports while it reads the file, UTF-8.
void logFreeImageReport(const korvo::String& path, const char* report);
// Why Exiv2 could not turn the metadata of a file turned losslessly, UTF-8.
void logMetaDataNotTurned(const korvo::String& path, const char* reason);

}
