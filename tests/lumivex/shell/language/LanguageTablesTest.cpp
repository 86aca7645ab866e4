/*
 * Checks the built-in language and country tables and the lookups that search them. The table
 * tests read rows directly and look at their content and order; the later ones go through the
 * lookup functions, so a wrong row and a wrong search fail in different tests. The last test joins
 * both tables, turning a whole language tag into the text shown for it.
 */
#include "lumivex/shell/language/LanguageTables.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

std::string lowerCase(const char* latin1)
{
    std::string text(latin1);
    // A byte above 0x7F is negative where char is signed, and tolower accepts only EOF or values
    // that fit unsigned char, hence the cast before the call.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const langid::SLanguageRow* rowOfCodes(const char* threeLetterCodes)
{
    for (const langid::SLanguageRow& row : langid::languageTable) {
        // The whole field is compared, slash included: a row with "jav/jaw" is found by that text
        // and not by "jav".
        if (std::strcmp(row.threeLetterCodes, threeLetterCodes) == 0)
            return &row;
    }
    return nullptr;
}

std::string nameOrNone(const char* name)
{
    // A std::string cannot be made from a null pointer, so a failed lookup gets a text of its own
    // that the tables of cases can name.
    return name ? name : "<none>";
}

}

TEST(LanguageTable, holdsTheNamedRows)
{
    const struct {
        const char* threeLetterCodes;
        const char* twoLetterCodes;
        const char* englishName;
    } rows[] = {
        {"eng", "en", "English"},         {"deu/ger", "de", "German"},     {"fra/fre", "fr", "French"},
        {"jav/jaw", "jv/jw", "Javanese"}, {"scr", "sh", "Serbo-Croatian"},
    };
    for (const auto& expected : rows) {
        const langid::SLanguageRow* row = rowOfCodes(expected.threeLetterCodes);
        // Ends the test on a missing row, because the next lines read through the pointer.
        ASSERT_NE(row, nullptr) << expected.threeLetterCodes;
        EXPECT_STREQ(row->twoLetterCodes, expected.twoLetterCodes);
        EXPECT_STREQ(row->englishName, expected.englishName);
    }
}

TEST(LanguageTable, isOrderedByEnglishName)
{
    ASSERT_GT(langid::languageTable.size(), 400u);
    for (size_t i = 1; i < langid::languageTable.size(); ++i) {
        // Neighbours with equal names pass. Lowering both sides matters because capitals sort
        // before small letters by byte value.
        EXPECT_LE(lowerCase(langid::languageTable[i - 1].englishName),
                  lowerCase(langid::languageTable[i].englishName))
            << "row " << i;
    }
}

TEST(CountryTable, runsInCodeOrderFromAndorraToUnknown)
{
    const auto& table = langid::countryTable;
    // Also keeps front() and back() below from being called on an empty table.
    ASSERT_GT(table.size(), 240u);
    EXPECT_STREQ(table.front().code, "AD");
    EXPECT_STREQ(table.front().englishName, "Andorra");
    EXPECT_STREQ(table.back().code, "ZZ");
    EXPECT_STREQ(table.back().englishName, "Unknown or unspecified country ");
    // Strictly ascending, so a code that stands twice fails as well.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(std::strcmp(table[i - 1].code, table[i].code), 0) << table[i].code;
}

TEST(CountryTable, keepsWithdrawnCodesAndOlderNames)
{
    const struct {
        const char16_t* code;
        const char* name;
    } cases[] = {
        {u"CS", "Czechoslovakia"},
        {u"YU", "Yugoslavia"},
        {u"ZR", "Zaire"},
        {u"US", "United States of America"},
        {u"us", "United States of America"},
        {u"ch", "Switzerland"},
        {u"DE", "Germany"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameOrNone(langid::findCountryName(c.code)), c.name) << langtest::utf8(c.code);
}

TEST(LanguageCode, matchesTwoAndThreeLetterCodesIgnoringCase)
{
    // Either side of a slash is a code of its own: "fra" and "fre" both give French. The field as
    // a whole is not, nor is a part of a code such as "j" or a code with its slash such as "de/".
    const struct {
        const char16_t* code;
        const char* name;
    } cases[] = {
        {u"eng", "English"}, {u"en", "English"},   {u"EN", "English"},     {u"e", "<none>"},
        {u"engl", "<none>"}, {u"", "<none>"},      {u"fre", "French"},     {u"FRE", "French"},
        {u"fra", "French"},  {u"ger", "German"},   {u"deu", "German"},     {u"de", "German"},
        {u"jw", "Javanese"}, {u"jaw", "Javanese"}, {u"jv", "Javanese"},    {u"sh", "Serbo-Croatian"},
        {u"de/", "<none>"},  {u"j", "<none>"},     {u"fra/fre", "<none>"}, {u"zz", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameOrNone(langid::findLanguageName(c.code)), c.name) << langtest::utf8(c.code);
}

TEST(LanguageCode, belongsToTheRowOfItsLength)
{
    const langid::SLanguageRow* javanese = rowOfCodes("jav/jaw");
    ASSERT_NE(javanese, nullptr);
    EXPECT_TRUE(langid::isLanguageCode(*javanese, u"JAW"));
    EXPECT_TRUE(langid::isLanguageCode(*javanese, u"jw"));
    // Two letters are held against "jv/jw" only, although "ja" begins both three-letter codes.
    EXPECT_FALSE(langid::isLanguageCode(*javanese, u"ja"));
    EXPECT_FALSE(langid::isLanguageCode(*javanese, u"jav/"));
    // Three UTF-16 units long, so the length fits a three-letter code and the last unit has to
    // decide.
    EXPECT_FALSE(langid::isLanguageCode(*javanese, u"ja\u0307"));
}

TEST(LanguageDescription, namesLanguageAndCountryOrKeepsTheRawParts)
{
    // In "x-klingon-at" the country follows the last hyphen, while "x-klingon" stays whole because
    // no country follows. An unknown part is shown as it was written, an empty country still
    // leaves the separator, and the blank that ends the name of ZZ is kept.
    const struct {
        const char16_t* tag;
        const char16_t* shown;
    } cases[] = {
        {u"de-ch", u"German - Switzerland"},
        {u"en-us", u"English - United States of America"},
        {u"en", u"English"},
        {u"eng", u"English"},
        {u"x-klingon", u"x-klingon"},
        {u"x-klingon-at", u"x-klingon - Austria"},
        {u"xx-yy", u"xx - yy"},
        {u"de-zz", u"German - Unknown or unspecified country "},
        {u"vo", u"Volap\u00fck"},
        {u"", u""},
        {u"de-", u"German - "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(langtest::utf8(langid::describeLanguage(langid::CLanguageID(c.tag))), langtest::utf8(c.shown))
            << langtest::utf8(c.tag);
}
