/*
 * Exercises the editing calls made directly on the String value class: replacing, cutting,
 * searching, appending and token loops. The editing calls on the path return new values, so one
 * path serves for many checks, while the append calls change the string they are made on. Results
 * are compared as UTF-16 through one helper, whatever encoding they ended up in.
 */
#include "korvo/CharTables.h"
#include "korvo/String.h"

#include <gtest/gtest.h>

using namespace korvo;

namespace {

class StringValueEditing : public testing::Test {
protected:
};

bool holds(const String& string, const char16_t* text)
{
    return string->equalsWide(text, 0, -1);
}

}

TEST_F(StringValueEditing, shortcutsForwardToTheStringOperations)
{
    // Indexes used below: "Photos" takes 3 to 8, the slash is at 9 and "Holiday" starts at 10.
    const String path = String::fromWide(u"C:\\Photos/Holiday 2026");
    // The argument is a set of characters, each replaced by itself, so the ":" and the "\" after
    // "C" give two underscores.
    EXPECT_TRUE(holds(path.replaceCharsByUnderscore("\\/:"), u"C__Photos_Holiday 2026"));
    EXPECT_TRUE(holds(path.replaceLatin1("2026", "2027"), u"C:\\Photos/Holiday 2027"));
    EXPECT_TRUE(holds(path.replaceIgnoreCase(String("holiday"), String("Trip")), u"C:\\Photos/Trip 2026"));
    // The end index is exclusive: 3 up to 9 gives six characters.
    EXPECT_TRUE(holds(path.substring(3, 9), u"Photos"));
    EXPECT_TRUE(holds(String("  padded ").trim(), u"padded"));
    EXPECT_TRUE(holds(String("MiXeD").toLowerCase(), u"mixed"));
    EXPECT_TRUE(holds(replaceString(path, u"Photos", u"Bilder"), u"C:\\Bilder/Holiday 2026"));

    const SStringPosition slash = path.findCharFromPosition('/', SStringPosition::START);
    EXPECT_EQ(slash.m_nIndex, 9);
    // Everything from the slash to the end is replaced, not just the slash.
    EXPECT_TRUE(holds(path.replaceFrom(slash, String("/x")), u"C:\\Photos/x"));
    // Six characters back from 9 is 3, the "P", so removing six takes out "Photos" and leaves both
    // separators.
    EXPECT_TRUE(holds(path.remove(path.positionAt(slash, -6), 6), u"C:\\/Holiday 2026"));
    EXPECT_EQ(path.charAt(slash), '/');
    EXPECT_TRUE(path.regionMatchesLatin1("Holiday", path.positionAt(slash, 1)));
    EXPECT_EQ(path.findLatin1("Holiday", SStringPosition::START).m_nIndex, 10);
}

TEST_F(StringValueEditing, appendAndConcatenate)
{
    String text("lumi");
    text.appendLatin1("vex");
    text.appendWide(u" \u00e9");
    text.append(String("!"));
    EXPECT_TRUE(holds(text, u"lumivex \u00e9!"));
    EXPECT_TRUE(holds(concat(String("a"), String("b")), u"ab"));
    EXPECT_TRUE(holds(concatLatin1(String("a"), "b"), u"ab"));
    EXPECT_TRUE(holds(concatWide(String("a"), u"\u20ac"), u"a\u20ac")) << "a Latin-1 string widens to keep it";
    String name("a");
    // Appending in place has to widen too, as U+6771 is beyond Latin-1.
    name.appendWide(u"\u6771");
    EXPECT_TRUE(holds(name, u"a\u6771"));
    EXPECT_TRUE(holds(prependLatin1("x", String("y")), u"xy"));
    EXPECT_TRUE(holds(prependWide(u"\u20ac", String::fromWide(u"y")), u"\u20acy"));
}

TEST_F(StringValueEditing, tokenLoopEndsOnTheNullString)
{
    const String list("a,b");
    SStringPosition position = SStringPosition::START;
    // The order of these three calls matters, as each goes on from the position the one before it
    // left.
    String first = list.nextTokenChar(position, ',');
    String second = list.nextTokenChar(position, ',');
    String end = list.nextTokenChar(position, ',');
    EXPECT_TRUE(holds(first, u"a"));
    EXPECT_TRUE(holds(second, u"b"));
    EXPECT_TRUE(end.isNull());
}
