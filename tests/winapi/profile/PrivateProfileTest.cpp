/*
 * Tests GetPrivateProfileStringW on INI files written byte by byte. A test writes its bytes with
 * write(), passes the path to lookUp() and compares the text and the count that come back. The
 * file has one fixed name in the fixture's folder, so a later write() in the same test replaces
 * the earlier content.
 */
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using testsupport::TemporaryFolder;
using testsupport::utf16;

namespace {

struct SLookup {
    std::string value;
    DWORD count;
};

class PrivateProfile : public testing::Test {
protected:
    std::string write(const std::string& bytes)
    {
        const std::string path = folder.file("history.ini");
        // Binary mode keeps the line ends and encoding bytes as given. The temporary stream closes
        // at the end of the statement, so the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    SLookup lookUp(const std::string& path, const char16_t* section, const char16_t* key,
                   const char16_t* defaultValue = u"none", DWORD size = 100)
    {
        // The '#' filling makes a missing terminator visible: the text read back would run on into
        // the '#' characters. The extra character lies beyond the size told to the call.
        std::u16string buffer(size + 1, u'#');
        const DWORD count =
            GetPrivateProfileStringW(section, key, defaultValue, buffer.data(), size, utf16(path).c_str());
        return {testsupport::utf8(std::u16string_view(buffer.c_str())), count};
    }

    TemporaryFolder folder;
};

TEST_F(PrivateProfile, findsValuesIgnoringAsciiCase)
{
    // "later" stands only in the last section, so asking for it under the picture's name shows
    // that the search stops at the next section header. The doubled "key" shows that the first one
    // wins.
    const std::string path =
        write("; comment\r\n[Other]\r\nkey=wrong\r\n[My%20Picture.jpg]\r\n"
              "  Brightness = 0.25  \r\nquoted=\"a b \"\r\nempty=\r\nkey=first\r\nkey=second\r\n"
              "[other]\r\nlater=x\r\n");
    struct SCase {
        const char16_t* section;
        const char16_t* key;
        std::string expected;
    } cases[] = {
        {u"my%20picture.JPG", u"brightness", "0.25"},
        {u"My%20Picture.jpg", u"quoted", "a b "},
        {u"My%20Picture.jpg", u"empty", ""},
        {u"My%20Picture.jpg", u"key", "first"},
        {u"My%20Picture.jpg", u"later", "none"},
        {u"Missing", u"key", "none"},
        // No section has the very name: the first that differs in case.
        {u"OTHER", u"key", "wrong"},
        {u"other", u"later", "x"},
    };
    for (const SCase& c : cases) {
        const SLookup found = lookUp(path, c.section, c.key);
        EXPECT_EQ(found.value, c.expected) << testsupport::utf8(c.key);
        // The count leaves out the terminator. The expected texts are ASCII, so their byte size
        // equals the number of UTF-16 units.
        EXPECT_EQ(found.count, c.expected.size());
    }
}

// Two pictures whose names differ only in case have a section each: the
// section of the exact name is read, another only when none has it. Guards
// the fault of a picture that got the other's history.
TEST_F(PrivateProfile, readsTheSectionOfTheExactNameBeforeOneDifferingInCase)
{
    // "A.JPG" matches no header exactly, so the first one that differs in case, [A.jpg], answers
    // with 90 and not [a.jpg] with 180.
    const std::string path = write("[A.jpg]\r\nrotated=90\r\nenhanced=1\r\n[a.jpg]\r\nrotated=180\r\n"
                                   "[B.jpg]\r\nrotated=270\r\n");
    struct SCase {
        const char16_t* section;
        const char16_t* key;
        std::string expected;
    } cases[] = {
        {u"A.jpg", u"rotated", "90"},
        {u"a.jpg", u"rotated", "180"},
        // The exact section has no such key: not the other picture's.
        {u"a.jpg", u"enhanced", "none"},
        {u"A.JPG", u"rotated", "90"},
        {u"b.jpg", u"rotated", "270"},
        {u"c.jpg", u"rotated", "none"},
    };
    for (const SCase& c : cases) {
        const SLookup found = lookUp(path, c.section, c.key);
        EXPECT_EQ(found.value, c.expected) << testsupport::utf8(c.section) << " " << testsupport::utf8(c.key);
    }
}

TEST_F(PrivateProfile, readsTheThreeEncodings)
{
    // "é" as UTF-16LE with a byte-order mark, as UTF-8, and as Latin-1 in a
    // file that is not valid UTF-8.
    std::string wide = "\xFF\xFE";
    // The low byte goes first: U+4E2D is written as 2D 4E.
    for (const char16_t c : std::u16string(u"[s]\nk=\u00e9\u4e2d\n"))
        wide += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    EXPECT_EQ(lookUp(write(wide), u"s", u"k").value, "\u00e9\u4e2d");
    EXPECT_EQ(lookUp(write("\xEF\xBB\xBF[s]\nk=\xC3\xA9\n"), u"s", u"k").value, "\u00e9");
    EXPECT_EQ(lookUp(write("[s]\nk=\xE9\n"), u"s", u"k").value, "\u00e9");
}

TEST_F(PrivateProfile, cutsLongValuesAndUsesTheDefault)
{
    const std::string path = write("[s]\nk=abcdef\n");
    // A size of 4 has room for three characters and the terminator, so "abcdef" comes back as
    // "abc" with a count of 3.
    const SLookup cut = lookUp(path, u"s", u"k", u"", 4);
    EXPECT_EQ(cut.value, "abc");
    EXPECT_EQ(cut.count, 3u);
    // The blanks at the end of a default are dropped, and a null default counts as an empty one.
    EXPECT_EQ(lookUp(path, u"s", u"missing", u"fallback  ").value, "fallback");
    EXPECT_EQ(lookUp(path, u"s", u"missing", nullptr).value, "");
    // Cleared first, so the code checked below must come from this lookup.
    SetLastError(ERROR_SUCCESS);
    const SLookup noFile = lookUp(folder.file("absent.ini"), u"s", u"k");
    EXPECT_EQ(noFile.value, "none");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(PrivateProfile, refusesTheListForms)
{
    const std::string path = write("[s]\nk=v\n");
    // A null section or key is refused with a count of 0. The buffer then holds an empty text, not
    // the default "none".
    EXPECT_EQ(lookUp(path, nullptr, u"k").count, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(lookUp(path, u"s", nullptr).value, "");
}

}
