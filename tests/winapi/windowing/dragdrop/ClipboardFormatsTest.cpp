/*
 * Registers clipboard formats by name and reads the names back. The tests check that a name keeps
 * one number whatever its case, that long names survive, and that failures return 0 with
 * ERROR_INVALID_PARAMETER. Reading goes through nameOf, which also checks the terminator.
 */
#include "winapi/user32.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The buffer is filled with '#', so a null at the returned length must have been written by the
// call. maxCount counts the terminator and must be at least 1.
std::u16string nameOf(UINT format, int maxCount = 4000)
{
    std::u16string buffer(static_cast<size_t>(maxCount), u'#');
    const int length = GetClipboardFormatNameW(format, buffer.data(), maxCount);
    EXPECT_EQ(buffer[static_cast<size_t>(length)], u'\0');
    return buffer.substr(0, static_cast<size_t>(length));
}

}

TEST(ClipboardFormats, sameNameIgnoringCaseGivesTheSameFormat)
{
    const UINT format = RegisterClipboardFormatW(u"Clipboard.Test.Format");
    // Registered formats have numbers from 0xC000 to 0xFFFF.
    ASSERT_GE(format, 0xC000u);
    EXPECT_LE(format, 0xFFFFu);
    EXPECT_EQ(RegisterClipboardFormatW(u"Clipboard.Test.Format"), format);
    EXPECT_EQ(RegisterClipboardFormatW(u"CLIPBOARD.test.format"), format);
    // The first spelling is kept.
    EXPECT_EQ(nameOf(format), u"Clipboard.Test.Format");

    const UINT other = RegisterClipboardFormatW(u"Clipboard.Test.Other");
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, format);
    EXPECT_EQ(nameOf(other), u"Clipboard.Test.Other");
}

TEST(ClipboardFormats, emptyNameIsRefused)
{
    for (const LPCWSTR name : {static_cast<LPCWSTR>(nullptr), static_cast<LPCWSTR>(u"")}) {
        SetLastError(NO_ERROR);
        EXPECT_EQ(RegisterClipboardFormatW(name), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(ClipboardFormats, longNameIsKeptWhole)
{
    const std::u16string name = u"long:" + std::u16string(3000, u'x');
    const UINT format = RegisterClipboardFormatW(name.c_str());
    ASSERT_NE(format, 0u);
    EXPECT_EQ(nameOf(format, 4000), name);
}

TEST(ClipboardFormats, nameIsCutToTheBuffer)
{
    const UINT format = RegisterClipboardFormatW(u"Clipboard.Cut");
    ASSERT_NE(format, 0u);
    // Six units hold five characters and the terminator; 14 are just enough for the 13 characters
    // of the name.
    EXPECT_EQ(nameOf(format, 6), u"Clipb");
    EXPECT_EQ(nameOf(format, 1), u"");
    EXPECT_EQ(nameOf(format, 14), u"Clipboard.Cut");
}

TEST(ClipboardFormats, standardAndUnknownFormatsHaveNoName)
{
    const UINT known = RegisterClipboardFormatW(u"Clipboard.Known");
    ASSERT_NE(known, 0u);
    WCHAR buffer[32] = {};
    struct Case {
        UINT format;
        int maxCount;
    };
    // Predefined formats have numbers but no registered name. The last case fails through its
    // count of 0, although its format is known.
    for (const Case c : {Case{CF_HDROP, 32}, Case{CF_UNICODETEXT, 32}, Case{0xFFFF, 32}, Case{known, 0}}) {
        SCOPED_TRACE(c.format);
        SetLastError(NO_ERROR);
        EXPECT_EQ(GetClipboardFormatNameW(c.format, buffer, c.maxCount), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}
