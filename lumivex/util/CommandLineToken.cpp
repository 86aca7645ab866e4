/*
 * Cuts the first argument off a command line and, the other way, wraps an argument in quotes. The
 * two are not inverses: the reader takes backslashes literally, while the writer doubles them
 * before quotes.
 */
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
            // Outside a group the first quote only opens one, so "" followed by a blank gives an
            // empty token.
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

korvo::String quotedProcessArgument(const korvo::String& argument)
{
    std::u16string quoted = u"\"";
    // Backslashes are held back, since their number in the output depends on what follows. One
    // before a quote gives 2 * 1 + 1 = 3; one before a letter stays one.
    size_t backslashes = 0;
    for (const char16_t c : korvo::win32::wideTextOf(argument)) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more makes the quote literal.
        quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        quoted += c;
        backslashes = 0;
    }
    // Without the doubling, a final backslash would make the closing quote literal.
    quoted.append(2 * backslashes, u'\\');
    quoted += u'"';
    return korvo::win32::stringOfWideText(quoted);
}

}
