/*
 * Turns language and country codes into English names by scanning the tables from the top, so the
 * first matching row wins. The tables hold Latin-1 and the tags UTF-16; both are compared unit by
 * unit, since a Latin-1 byte has the value of its code point.
 */
#include "lumivex/shell/language/LanguageTables.h"

namespace langid {

namespace {

char16_t foldAsciiCase(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// Whether the Latin-1 text equals the code, letters A to Z in either case.
bool equalsIgnoringCase(std::string_view latin1, std::u16string_view code)
{
    if (latin1.size() != code.size())
        return false;
    for (size_t i = 0; i < code.size(); ++i) {
        // The step through unsigned char keeps bytes from 0x80 up positive; a signed char would
        // turn 0xE9 into 0xFFE9.
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(latin1[i]));
        if (foldAsciiCase(unit) != foldAsciiCase(code[i]))
            return false;
    }
    return true;
}

// Walks a list such as "fra/fre": first "fra", then, with four characters removed, "fre". An empty
// list has one empty element, which no code of two or three letters equals.
bool isElementOf(const char* codeList, std::u16string_view code)
{
    std::string_view rest(codeList);
    for (;;) {
        const size_t separator = rest.find('/');
        if (equalsIgnoringCase(rest.substr(0, separator), code))
            return true;
        if (separator == std::string_view::npos)
            return false;
        rest.remove_prefix(separator + 1);
    }
}

std::u16string fromLatin1(const char* text)
{
    std::u16string wide;
    for (const char* p = text; *p; ++p)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return wide;
}

}

bool isLanguageCode(const SLanguageRow& row, std::u16string_view code)
{
    // The length picks the column, so a two-letter code is not compared with three-letter ones.
    if (code.size() == 2)
        return isElementOf(row.twoLetterCodes, code);
    if (code.size() == 3)
        return isElementOf(row.threeLetterCodes, code);
    return false;
}

const char* findLanguageName(std::u16string_view code)
{
    for (const SLanguageRow& row : languageTable) {
        if (isLanguageCode(row, code))
            return row.englishName;
    }
    return nullptr;
}

const char* findCountryName(std::u16string_view code)
{
    for (const SCountryRow& row : countryTable) {
        if (equalsIgnoringCase(row.code, code))
            return row.englishName;
    }
    return nullptr;
}

std::u16string describeLanguage(const CLanguageID& tag)
{
    const char* language = findLanguageName(tag.getPart(0));
    std::u16string text = language ? fromLatin1(language) : tag.getPart(0);
    // Parts after the second are not shown: de-ch-1996 reads like de-ch.
    if (tag.getPartCount() > 1) {
        const char* country = findCountryName(tag.getPart(1));
        text += u" - ";
        text += country ? fromLatin1(country) : tag.getPart(1);
    }
    return text;
}

}
