/*
 * Checks how attribute text becomes typed values, first through the free number readers and then
 * through the element's own getters. The readers take the number at the start of the text, ignore
 * what follows and report failure by returning false. The getters build on the same idea with a
 * caller's default, which is returned when an attribute is absent or unreadable. Colours are
 * stricter, since malformed text throws.
 */
#include "GUIBuilderTestSupport.h"

#include "korvo/gui/builder/LayoutElement.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::utf8;

namespace {

// Guards the fault that numbers were read with sscanf: out-of-range values
// were undefined and the reading followed the C locale.
TEST(LayoutNumbers, integersReadTheirLeadingNumber)
{
    struct SCase {
        const char* text;
        bool readable;
        int32_t value;
    };
    // Reading stops at the first character that cannot continue the integer, so "0.5" gives 0. The
    // limits of int32_t are accepted and one step beyond is refused. 18446744073709551617 is 2^64
    // + 1, which would come out as 1 if a 64-bit accumulator wrapped, while the long run of zeros
    // shows that length alone is no reason to refuse.
    const SCase cases[] = {
        {"12", true, 12},
        {"  -7px", true, -7},
        {"\t\n+3", true, 3},
        {"0.5", true, 0},
        {"2147483647", true, std::numeric_limits<int32_t>::max()},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"00000000000000000000000042", true, 42},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"18446744073709551617", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A value no case expects, so the check below can tell that a failed read leaves the
        // output untouched.
        int32_t value = -99;
        EXPECT_EQ(readLayoutInt(c.text, value), c.readable);
        EXPECT_EQ(value, c.readable ? c.value : -99);
    }
}

TEST(LayoutNumbers, numbersReadTheirLeadingNumber)
{
    struct SCase {
        const char* text;
        bool readable;
        double value;
    };
    // A comma ends the number, so "1,5" gives 1 whatever the locale. 1e999 is beyond the range of
    // double and is refused instead of becoming infinity. The expected fractions are exact in
    // binary, which allows a plain equality check.
    const SCase cases[] = {
        {"0.5abc", true, 0.5}, {" 1e3", true, 1000}, {"-.25", true, -0.25}, {"7", true, 7},       {"1,5", true, 1},
        {"abc", false, 0},     {"", false, 0},       {"1e999", false, 0},   {"-1e999", false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -99;
        EXPECT_EQ(readLayoutNumber(c.text, value), c.readable);
        EXPECT_EQ(value, c.readable ? c.value : -99);
    }
}

using LayoutElementValues = GUIBuilderTest;

TEST_F(LayoutElementValues, attributesReadByType)
{
    loadMain("<root><probe id='p' yes='TRUE' no='False' maybe='yes' count=' 12abc' huge='99999999999'"
             " ratio='0.5abc' word='abc' color='#FF8000' badcolor='#12' Keyword='MiXeD'/></root>");
    // Has to be set before build, because the checks run while the probe element is being built.
    probeReader = [](const CLayoutElement& element) {
        EXPECT_TRUE(element.getBool("yes", false));
        EXPECT_FALSE(element.getBool("no", true));
        // "yes" is not a recognised boolean word, so the default comes back; readBool reports the
        // same text as unreadable by returning false.
        EXPECT_TRUE(element.getBool("maybe", true));
        EXPECT_FALSE(element.getBool("absent", false));
        bool flag = true;
        EXPECT_FALSE(element.readBool("maybe", flag));
        EXPECT_EQ(element.getInt("count", 0), 12);
        // 99999999999 does not fit into int32_t, so the default of 5 is returned instead of a
        // truncated number.
        EXPECT_EQ(element.getInt("huge", 5), 5);
        EXPECT_EQ(element.getInt("absent", 6), 6);
        EXPECT_EQ(element.getNumber("ratio", 0), 0.5);
        EXPECT_EQ(element.getNumber("word", 0), 0);
        CColor color;
        EXPECT_TRUE(element.readColor("color", color));
        EXPECT_EQ(color, CColor::fromRGB(0xFF, 0x80, 0x00));
        EXPECT_FALSE(element.readColor("absent", color));
        // An absent colour only returns false, but one that is present and malformed throws, so a
        // typing mistake in a layout does not pass unnoticed.
        EXPECT_THROW(element.readColor("badcolor", color), CParseError);
        // The attribute is written Keyword and still found, so attribute names ignore case; the
        // value keeps its case unless the lower-case getter is used.
        EXPECT_EQ(utf8(element.getLowerCaseText("keyword")), "mixed");
        EXPECT_EQ(utf8(element.getText("keyword")), "MiXeD");
        EXPECT_EQ(utf8(element.getText("absent")), "<null>");
        EXPECT_EQ(element.getLine(), 1);
    };
    build("p", frame.get());
}

TEST_F(LayoutElementValues, textIsReadAsUtf8)
{
    // The literal is split before the final e because a hex escape takes as many hex digits as
    // follow, and \x9Fe would be read as one oversized character.
    loadMain("<root><textfield id='t' text='Gr\xC3\xBC\xC3\x9F"
             "e'/></root>");
    EXPECT_EQ(utf8(build("t", frame.get())->getText()),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
}

}
