/*
 * Puts the exception's title and description into one line and hands it to the log manager, or
 * does nothing without one.
 */
#include "lumivex/util/ExceptionLog.h"

#include "korvo/Log.h"

namespace lvx {

using korvo::String;

void logException(const korvo::CException& exception, const String& label)
{
    const korvo::P<korvo::ILogManager> log = korvo::ILogManager::global;
    if (!log)
        return;
    String text("Exception during ");
    // An empty label that is not null still gets its quotes: "Exception during '' (".
    if (label.isNotNull())
        text = concatLatin1(concat(concatLatin1(text, "'"), label), "' ");
    text = concatLatin1(concat(concatLatin1(text, "("), exception.getTitle()), "): ");
    log->error(String("lvx"), concat(text, exception.getDescription()));
}

}
