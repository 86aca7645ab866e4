/*
 * Checks the conversions between UTF-8, UTF-16 and file names, which on Linux are bytes that need
 * not be valid UTF-8. Three treatments of bad input are kept apart: the strict functions refuse
 * it, the replacing ones put U+FFFD in its place, and the file name pair carries each bad byte as
 * a lone surrogate so that it can be restored. The functions for display build on the same
 * surrogates but give text to read, from which the bytes cannot be recovered.
 */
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
    // Replacement goes byte by byte: the cut sequence E2 82 gives two U+FFFD, not one.
    EXPECT_EQ(winapi::utf16FromUtf8Replacing(GetParam().utf8), GetParam().utf16);
}

// Overlong forms must never come out as NUL or "/": native names would
// change meaning.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16FromUtf8Replacing,
    testing::Values(SReplacingCase{"valid", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC\U0001F600"},
                    SReplacingCase{"overlongNul", "\xC0\x80", u"\uFFFD\uFFFD"},
                    SReplacingCase{"overlongSlash",
                                   "a\xC0\xAF"
                                   "b",
                                   u"a\uFFFD\uFFFDb"},
                    SReplacingCase{"overlongThreeBytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
                    SReplacingCase{"overlongFourBytes", "\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    SReplacingCase{"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    SReplacingCase{"cutAtTheEnd", "ab\xE2\x82", u"ab\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<SReplacingCase>& param) { return std::string(param.param.name); });

TEST(Utf16FromUtf8, refusesWhatIsNoValidUtf8)
{
    EXPECT_EQ(winapi::utf16FromUtf8("caf\xC3\xA9"), std::u16string(u"caf\u00E9"));
    EXPECT_FALSE(winapi::utf16FromUtf8("\xC0\xAF"));
    // These bytes would decode to U+110000, one past the last code point.
    EXPECT_FALSE(winapi::utf16FromUtf8("\xF4\x90\x80\x80"));
}

struct SFileNameCase {
    const char* name;
    std::string bytes;
    std::u16string wide;
};

class FileNames : public testing::TestWithParam<SFileNameCase> {};

// Every byte string has a wide form that gives the same bytes back.
TEST_P(FileNames, keepEveryByteOnTheWayThroughTheWideForm)
{
    EXPECT_EQ(winapi::utf16FromFileName(GetParam().bytes), GetParam().wide);
    // The way back matters most: a file is opened by these bytes, so one changed byte would name
    // another file.
    EXPECT_EQ(winapi::fileNameFromUtf16(GetParam().wide.c_str()), GetParam().bytes);
}

// A byte outside a valid sequence becomes 0xDC00 plus its value, so E9 turns into U+DCE9. An
// encoded surrogate is itself invalid UTF-8 and is carried byte by byte, which keeps it apart from
// these units.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNames,
    testing::Values(SFileNameCase{"utf8", "caf\xC3\xA9 \xF0\x9F\x98\x80.jpg", u"caf\u00E9 \U0001F600.jpg"},
                    SFileNameCase{"latin1", "caf\xE9.jpg", u"caf\xDCE9.jpg"},
                    SFileNameCase{"encodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                    SFileNameCase{"overlongSlash", "\xC0\xAF", u"\xDCC0\xDCAF"},
                    SFileNameCase{"cutAtTheEnd", "ab\xE2\x82", u"ab\xDCE2\xDC82"},
                    SFileNameCase{"beyondUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"}),
    [](const testing::TestParamInfo<SFileNameCase>& param) { return std::string(param.param.name); });

TEST(ReadableFileName, readsBytesThatAreNoUtf8AsLatin1AndControlsAsReplacements)
{
    // Bytes from A0 to FF become the code point of the same value. Those from 80 to 9F would be
    // control characters and become U+FFFD, hence ED A0 80 reads as two characters and one
    // replacement.
    const struct {
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        {"caf\xC3\xA9 \xF0\x9F\x98\x80.jpg", u"caf\u00E9 \U0001F600.jpg"},
        {"caf\xE9.jpg", u"caf\u00E9.jpg"},
        {"\xA0\xFF", u"\u00A0\u00FF"},
        {"a\x80\x9F-z", u"a\uFFFD\uFFFD-z"},
        {"\xED\xA0\x80", u"\u00ED\u00A0\uFFFD"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(winapi::readableFileName(entry.bytes), entry.shown) << entry.bytes;
}

TEST(ShownUtf8, readsByteStandInsAsLatin1AndOtherLoneSurrogatesAsReplacements)
{
    // U+DC80 to U+DCFF stand for bytes and read as those bytes would. U+DC41 lies below that range
    // and, like U+DD00 and U+D800, stands for none.
    const struct {
        std::u16string text;
        std::string shown;
    } cases[] = {
        {u"caf\u00E9 \U0001F600.jpg", "caf\u00E9 \U0001F600.jpg"},
        {u"caf\xDCE9.jpg", "caf\u00E9.jpg"},
        {u"\xDCA0\xDCFF", "\u00A0\u00FF"},
        {u"a\xDC80\xDC9F-z", "a\uFFFD\uFFFD-z"},
        {u"\xDC41 \xDD00 \xD800", "\uFFFD \uFFFD \uFFFD"},
        {u"", ""},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(winapi::shownUtf8(entry.text), entry.shown);
    // The name's bytes read as the readable name does.
    EXPECT_EQ(winapi::shownUtf8(winapi::utf16FromFileName("caf\xE9 \xC4rger")),
              winapi::utf8FromUtf16(winapi::readableFileName("caf\xE9 \xC4rger").c_str()));
}

TEST(FileNameFromUtf16, refusesLoneSurrogatesThatStandForNoByte)
{
    // The literal is split because a \x escape takes in every hex digit after it, and "b" is one.
    EXPECT_FALSE(winapi::fileNameFromUtf16(u"a\xD800"
                                           "b"));
    // This would stand for 0x41, a plain "A", which is valid UTF-8 and is never carried this way.
    EXPECT_FALSE(winapi::fileNameFromUtf16(u"a\xDC41"));
    EXPECT_FALSE(winapi::fileNameFromUtf16(u"a\xDD00"));
}

TEST(Utf8FromUtf16, refusesALoneSurrogate)
{
    EXPECT_EQ(winapi::utf8FromUtf16(u"\U0001F600x"), std::string("\xF0\x9F\x98\x80x"));
    EXPECT_FALSE(winapi::utf8FromUtf16(u"a\xD800"
                                       "b"));
}

}
