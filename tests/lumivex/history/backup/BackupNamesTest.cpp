/*
 * Checks the text rules behind backup names: which characters are percent-escaped, how an address
 * is hashed, and how both results join into the name of a base folder. That name is the escaped
 * address, an underscore and the hash as 8 upper-case hex digits, and it forms the part before the
 * slash in the texts that isBackupIDText accepts. The same escaping names the ID file after its
 * user.
 */
#include "lumivex/history/backup/BackupNames.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

struct SEscapeCase {
    std::u16string text;
    std::string escaped;
};

class BackupNameEscape : public testing::TestWithParam<SEscapeCase> {};

TEST_P(BackupNameEscape, replacesOnlyTheReservedCodePoints)
{
    // The length is passed on because one case holds a zero unit: "x\0y" has to arrive as three
    // units to become "x%00y".
    EXPECT_EQ(utf8(lvx::escapeName(korvo::String::fromWideCount(GetParam().text.data(),
                                                                static_cast<int32_t>(GetParam().text.size())))),
              GetParam().escaped);
}

// The percent sign is itself escaped, so a text that already reads "%22" becomes "%2522" and
// cannot be mistaken for an escaped quote.
INSTANTIATE_TEST_SUITE_P(Cases, BackupNameEscape,
                         testing::Values(SEscapeCase{u"plain name", "plain name"},
                                         SEscapeCase{u"#=\x7f~ !", "#=\x7f~ !"},
                                         SEscapeCase{u"\"%*/:;<>?\\|", "%22%25%2a%2f%3a%3b%3c%3e%3f%5c%7c"},
                                         SEscapeCase{std::u16string{u'a', 0x01, 0x1f, u'b'}, "a%01%1fb"},
                                         SEscapeCase{std::u16string(u"x\0y", 3), "x%00y"},
                                         // Latin and other code points of the basic plane stay.
                                         SEscapeCase{u"\u00e9\u4e2d\uffff", "\xc3\xa9\xe4\xb8\xad\xef\xbf\xbf"},
                                         // Above the basic plane: the four UTF-8 bytes.
                                         SEscapeCase{u"\U0001F600", "%f0%9f%98%80"}));

TEST(BackupNames, escapesASurrogateCodePointAsItsThreeBytes)
{
    // A lone low surrogate, with 0 ending the text. Its bits 1101 110000 000001 fill the
    // three-byte UTF-8 pattern as ED B0 81.
    const uint32_t units[] = {'a', 0xDC01, 0};
    const korvo::String text = korvo::String::fromUTF32(units);
    ASSERT_EQ(text.length(), 2);

    EXPECT_EQ(utf8(lvx::escapeName(text)), "a%ed%b0%81");
}

TEST(BackupNames, hashesCodePointsWithShiftsAndExclusiveOr)
{
    // Each step is code ^ (hash >> 2) ^ (hash << 3). "ab" gives 882, then 'c' gives 99 ^ 220 ^
    // 7056 = 6959.
    EXPECT_EQ(lvx::hashSourceText(korvo::String("abc")), 6959u);
    EXPECT_EQ(lvx::hashSourceText(korvo::String("")), 0u);
    // 'a' alone, then 'b' ^ (97 >> 2) ^ (97 << 3).
    EXPECT_EQ(lvx::hashSourceText(korvo::String("ab")), 98u ^ 24u ^ 776u);
}

TEST(BackupNames, namesTheBaseFolderAfterTheEscapedAddressAndItsHash)
{
    EXPECT_EQ(utf8(lvx::backupBaseFolderName(korvo::String("file:///C:/Pictures/"))),
              "file%3a%2f%2f%2fC%3a%2fPictures%2f_665A3315");
}

TEST(BackupNames, keepsTheLast118EscapedCharactersOfALongAddress)
{
    // Both addresses share more than 118 escaped characters at their end, so "one" and "two" are
    // cut off and can show only in the hash.
    const std::string tail(200, 'x');
    const korvo::String first = fromUtf8("file:///one/" + tail + "/");
    const korvo::String second = fromUtf8("file:///two/" + tail + "/");
    const std::string firstName = utf8(lvx::backupBaseFolderName(first));
    const std::string secondName = utf8(lvx::backupBaseFolderName(second));

    // 118 kept characters, the underscore and 8 hash digits make 127. The closing slash takes
    // three of the 118 as "%2f", which leaves 115 for the x's.
    ASSERT_EQ(firstName.size(), 127u);
    EXPECT_EQ(firstName.substr(0, 118), std::string(115, 'x') + "%2f");
    EXPECT_EQ(firstName[118], '_');
    // Names that differ only before the kept tail differ by their hash.
    EXPECT_EQ(firstName.substr(0, 119), secondName.substr(0, 119));
    EXPECT_NE(firstName, secondName);
    char hash[9] = {};
    std::snprintf(hash, sizeof hash, "%08X", lvx::hashSourceText(first));
    EXPECT_EQ(firstName.substr(119), hash);
}

TEST(BackupNames, namesTheIDFileAfterTheEscapedUser)
{
    EXPECT_EQ(utf8(lvx::backupIDFileName(korvo::String("MYPC\\bob"))), "_lumivexBackupID_MYPC%5cbob");
}

struct SIDTextCase {
    const char* text;
    bool accepted;
};

class BackupIDText : public testing::TestWithParam<SIDTextCase> {};

TEST_P(BackupIDText, acceptsOnlyABaseFolderAndABackupFolderName)
{
    EXPECT_EQ(lvx::isBackupIDText(fromUtf8(GetParam().text)), GetParam().accepted) << GetParam().text;
}

// An accepted text has exactly one slash, some text before the underscore and hash, and a backup
// folder name that is neither empty, "." nor "..". Refusing those and the reserved characters
// keeps an ID from leading out of the database folder.
INSTANTIATE_TEST_SUITE_P(Cases, BackupIDText,
                         testing::Values(SIDTextCase{"file%3a%2f%2f%2fC%3a%2fPictures%2f_665A3315/0A1B2C3D", true},
                                         SIDTextCase{"a b#c_00000000/x", true}, SIDTextCase{"../..", false},
                                         SIDTextCase{"../pictures", false}, SIDTextCase{"a_00000000/..", false},
                                         SIDTextCase{"a_00000000/.", false}, SIDTextCase{"a_00000000/", false},
                                         SIDTextCase{"/a_00000000/x", false}, SIDTextCase{"a_00000000/x/y", false},
                                         SIDTextCase{"a_00000000/x\\y", false},
                                         SIDTextCase{"a_00000000/x\ty", false}, SIDTextCase{"a_00000000", false},
                                         SIDTextCase{"", false},
                                         // The base must end in "_" and 8 upper-case hex digits.
                                         SIDTextCase{"a_0000000/x", false}, SIDTextCase{"a_0000000g/x", false},
                                         SIDTextCase{"a_abcdef12/x", false}, SIDTextCase{"_00000000/x", false},
                                         SIDTextCase{"a:b_00000000/x", false}));

}
