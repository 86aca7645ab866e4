#include "lumivex/util/CommandLineToken.h"

#include "korvo/windows/WideText.h"

#include <string>

namespace lvx {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

}

korvo::String firstCommandLineToken(const korvo::String& text)
{
    const std::u16string characters = korvo::win32::wideTextOf(text);
    size_t at = 0;
    while (at < characters.size() && isBlank(characters[at]))
        ++at;
    std::u16string token;
    bool quoted = false;
    for (; at < characters.size(); ++at) {
        const char16_t c = characters[at];
        if (c == u'"') {
            if (quoted && at + 1 < characters.size() && characters[at + 1] == u'"') {
                token += u'"';
                ++at;
            } else {
                quoted = !quoted;
            }
        } else if (isBlank(c) && !quoted) {
            break;
        } else {
            token += c;
        }
    }
    return korvo::win32::stringOfWideText(token);
}

}
