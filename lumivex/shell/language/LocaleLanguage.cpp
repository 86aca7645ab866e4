/*
 * Derives a language tag from the POSIX locale variables. The first variable with a value decides
 * alone, even when its locale name yields the empty tag.
 */
#include "lumivex/shell/language/LocaleLanguage.h"

#include <cstdlib>
#include <string>

namespace langid {

CLanguageID languageTagFromLocaleName(std::string_view localeName)
{
    // Without "." or "@" the position is npos and the whole name stays.
    const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return CLanguageID();
    std::u16string text;
    for (const char c : name) {
        char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(c));
        if (unit == u'_')
            unit = u'-';
        else if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        text.push_back(unit);
    }
    return CLanguageID(text);
}

CLanguageID userDefaultLanguageTag()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // With LC_ALL=C the result is the empty tag, whatever LANG says.
        if (value && *value)
            return languageTagFromLocaleName(value);
    }
    return CLanguageID();
}

}
