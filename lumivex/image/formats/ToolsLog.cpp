/*
 * Builds the text of each log entry, with the file's path quoted in it, and sends it through
 * logError or logWarning. Both look up the framework's log manager at every call, so an entry made
 * while there is none is dropped without a trace.
 */
#include "lumivex/image/formats/ToolsLog.h"
#include "lumivex/util/QuotedText.h"

#include "korvo/Log.h"

#include <cstring>

namespace lvx {

using korvo::String;

namespace {

void logError(const String& text)
{
    // The pointer is taken once into a local, so the manager tested is the one called.
    if (const korvo::P<korvo::ILogManager> log = korvo::ILogManager::global)
        log->error(String("freeImageTools"), text);
}

void logWarning(const String& text)
{
    if (const korvo::P<korvo::ILogManager> log = korvo::ILogManager::global)
        log->warning(String("freeImageTools"), text);
}

String utf8Text(const char* text)
{
    // The text must not be null and must end in a zero byte, as its length is counted here.
    return String::fromUTF8Count(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
}

}

void logCmykPicture(const String& path)
{
    logError(quoted("Discarding loaded image '", path,
                    "' because it is CMYK and FreeImage does not handle the conversion correctly."));
}

void logInsaneSize(const String& path, int64_t width, int64_t height)
{
    // Pieced together in steps around the two numbers: 20000 and 10 end the entry with "(20000 x
    // 10).".
    String text = quoted("Assuming load error on '", path, "' because the bitmap has an insane size (");
    text = concat(concatLatin1(concat(text, String::fromInt64(width)), " x "), String::fromInt64(height));
    logError(concatLatin1(text, ")."));
}

void logNot32Bits(const String& path)
{
    logError(quoted("Discarding loaded image '", path, "' because couldnt covert to 32 bits."));
}

void logTiffRefused(const String& path, const char* reason)
{
    logError(concat(quoted("Refusing TIFF '", path, "': "), utf8Text(reason)));
}

void logTiffReaderError(const String& path, const char* report)
{
    logError(concat(quoted("TIFF reader error on '", path, "': "), utf8Text(report)));
}

void logTiffReaderWarning(const String& path, const char* report)
{
    logWarning(concat(quoted("TIFF reader warning on '", path, "': "), utf8Text(report)));
}

void logFreeImageReport(const String& path, const char* report)
{
    logError(concat(quoted("FreeImage error on '", path, "': "), utf8Text(report)));
}

void logMetaDataNotTurned(const String& path, const char* reason)
{
    logWarning(concat(quoted("Metadata of '", path, "' kept unturned: "), utf8Text(reason)));
}

}
