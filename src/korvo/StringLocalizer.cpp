/*
 * Looks up texts through the global localizer and falls back to the default text without one.
 */
#include "korvo/StringLocalizer.h"

namespace korvo {

P<IStringLocalizer> IStringLocalizer::global;

String localize(const String& key, const String& defaultText)
{
    const P<IStringLocalizer> localizer = IStringLocalizer::global;
    return localizer ? localizer->getText(key, defaultText) : defaultText;
}

}
