/*
 * Splits a language tag into its hyphen-separated parts and compares two tags by their leading
 * parts. Parsing yields at least one part, so getPart(0) works for any tag, the empty one
 * included.
 */
#include "lumivex/shell/language/LanguageID.h"

#include <algorithm>

namespace langid {

namespace {

bool startsWithPrivateUsePrefix(std::u16string_view text)
{
    return text.size() >= 2 && (text[0] == u'x' || text[0] == u'X') && text[1] == u'-';
}

}

CLanguageID::CLanguageID() : m_parts(1)
{
}

CLanguageID::CLanguageID(std::u16string_view text)
{
    parseLanguageTag(*this, text);
}

void parseLanguageTag(CLanguageID& tag, std::u16string_view text)
{
    std::vector<std::u16string> parts;
    // The "-" of a private-use prefix does not end the first part.
    size_t partStart = 0;
    // For x-klingon the search starts behind the prefix and finds no separator, which leaves one
    // part; x-a-b gives "x-a" and "b".
    size_t searchFrom = startsWithPrivateUsePrefix(text) ? 2 : 0;
    for (;;) {
        const size_t separator = text.find(u'-', searchFrom);
        // The rest is a part even when empty: "de-" gives "de" and "".
        if (separator == std::u16string_view::npos) {
            parts.emplace_back(text.substr(partStart));
            break;
        }
        parts.emplace_back(text.substr(partStart, separator - partStart));
        partStart = separator + 1;
        searchFrom = partStart;
    }
    tag.m_parts = std::move(parts);
    tag.m_text = text;
}

int32_t countMatchingParts(const CLanguageID& a, const CLanguageID& b)
{
    const int32_t common = std::min(a.getPartCount(), b.getPartCount());
    int32_t matching = 0;
    // The bound comes first, so getPart stays in range; de-ch and de-at give 1.
    while (matching < common && a.getPart(matching) == b.getPart(matching))
        ++matching;
    return matching;
}

}
