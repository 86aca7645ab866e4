/*
 * Checks the conversions between korvo strings, UTF-16 units and UTF-8 bytes against literal
 * samples. One table drives the round trip, while the other tests cover null strings, views
 * without data and views that end inside longer text.
 */
#include "korvo/windows/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using korvo::String;
using korvo::win32::stringOfUtf8;
using korvo::win32::stringOfWideText;
using korvo::win32::utf8Of;
using korvo::win32::wideTextOf;

namespace {

struct SWideTextCase {
    const char* name;
    std::u16string units;
    std::string bytes;
};

const SWideTextCase wideTextCases[] = {
    {"ascii", u"a b/c.jpg", "a b/c.jpg"},
    {"latin1", u"caf\u00e9", "caf\xc3\xa9"},
    {"cjk", u"\u5199\u771f", "\xe5\x86\x99\xe7\x9c\x9f"},
    {"surrogatePair", u"\U0001F600", "\xf0\x9f\x98\x80"},
    {"empty", u"", ""},
};

}

TEST(WideText, convertsEachFormToTheOtherAndBack)
{
    for (const SWideTextCase& entry : wideTextCases) {
        SCOPED_TRACE(entry.name);
        const String text = stringOfWideText(entry.units);
        // Matters for the "empty" row: units of length zero must still give a string that is not
        // null.
        EXPECT_FALSE(text.isNull());
        EXPECT_EQ(wideTextOf(text), entry.units);
        EXPECT_EQ(utf8Of(text), entry.bytes);
        EXPECT_TRUE(stringOfUtf8(entry.bytes).equals(text));
    }
}

TEST(WideText, nullStringGivesEmptyUnitsAndBytes)
{
    EXPECT_TRUE(wideTextOf(String()).empty());
    EXPECT_TRUE(utf8Of(String()).empty());
}

// A view of no data (a default view) is the empty string, not the null one.
TEST(WideText, viewWithoutDataGivesTheEmptyString)
{
    const String text = stringOfWideText(std::u16string_view());
    EXPECT_FALSE(text.isNull());
    EXPECT_EQ(text.length(), 0);
}

TEST(WideText, partOfLongerUnitsTakesOnlyThatPart)
{
    const std::u16string units = u"folder/name.jpg";
    // The view starts after "folder/" and stops before ".jpg", so no terminator follows it; a
    // conversion reading on to one would give "name.jpg".
    EXPECT_EQ(wideTextOf(stringOfWideText(std::u16string_view(units).substr(7, 4))), u"name");
}
