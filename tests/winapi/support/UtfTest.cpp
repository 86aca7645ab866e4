#include "winapi/support/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SReplacingCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf16FromUtf8Replacing : public testing::TestWithParam<SReplacingCase> {};

TEST_P(Utf16FromUtf8Replacing, turnsEveryByteThatStartsNoValidSequenceIntoAReplacementCharacter)
{
    EXPECT_EQ(winapi::utf16FromUtf8Replacing(GetParam().utf8), GetParam().utf16);
}

// Overlong forms must never come out as NUL or "/": native names would
// change meaning.
INSTANTIATE_TEST_SUITE_P(Cases, Utf16FromUtf8Replacing,
    testing::Values(SReplacingCase{"valid", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC\U0001F600"},
                    SReplacingCase{"overlongNul", "\xC0\x80", u"\uFFFD\uFFFD"},
                    SReplacingCase{"overlongSlash", "a\xC0\xAF" "b", u"a\uFFFD\uFFFDb"},
                    SReplacingCase{"overlongThreeBytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
                    SReplacingCase{"overlongFourBytes", "\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    SReplacingCase{"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    SReplacingCase{"cutAtTheEnd", "ab\xE2\x82", u"ab\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<SReplacingCase>& param) { return std::string(param.param.name); });

TEST(Utf16FromUtf8, refusesWhatIsNoValidUtf8)
{
    EXPECT_EQ(winapi::utf16FromUtf8("caf\xC3\xA9"), std::u16string(u"caf\u00E9"));
    EXPECT_FALSE(winapi::utf16FromUtf8("\xC0\xAF"));
    EXPECT_FALSE(winapi::utf16FromUtf8("\xF4\x90\x80\x80"));
}

TEST(Utf8FromUtf16, refusesALoneSurrogate)
{
    EXPECT_EQ(winapi::utf8FromUtf16(u"\U0001F600x"), std::string("\xF0\x9F\x98\x80x"));
    EXPECT_FALSE(winapi::utf8FromUtf16(u"a\xD800" "b"));
}

}
