/*
 * Puts the program's name into texts that carry the %APPNAME% placeholder.
 */
#include "lumivex/shell/AppName.h"

namespace lvx {

korvo::String replaceAppName(const korvo::String& text)
{
    if (text.isNull())
        return text;
    return text.replace(korvo::String::fromLatin1("%APPNAME%"), korvo::String::fromLatin1(appName));
}

}
