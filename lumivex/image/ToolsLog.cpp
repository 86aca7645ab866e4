/*
 * Wraps a picture's path in the wording of each error and passes the text to the framework's log
 * manager on one fixed channel.
 */
#include "lumivex/image/ToolsLog.h"

#include "korvo/Log.h"

namespace lvx {

using korvo::String;

namespace {

void logError(const String& text)
{
    // Without a manager the entry is dropped silently, so logging never decides whether a load
    // goes on.
    if (const korvo::P<korvo::ILogManager> log = korvo::ILogManager::global)
        log->error(String("freeImageTools"), text);
}

String quoted(const char* before, const String& path, const char* after)
{
    return concatLatin1(concat(String(before), path), after);
}

}

void logCmykPicture(const String& path)
{
    logError(quoted("Discarding loaded image '", path,
                    "' because it is CMYK and FreeImage does not handle the conversion correctly."));
}

void logInsaneSize(const String& path, int64_t width, int64_t height)
{
    // A picture of 20000 x 10 ends the entry with "insane size (20000 x 10).".
    String text = quoted("Assuming load error on '", path, "' because the bitmap has an insane size (");
    text = concat(concatLatin1(concat(text, String::fromInt64(width)), " x "), String::fromInt64(height));
    logError(concatLatin1(text, ")."));
}

void logNot32Bits(const String& path)
{
    logError(quoted("Discarding loaded image '", path, "' because couldnt covert to 32 bits."));
}

}
