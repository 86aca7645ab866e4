/*
 * Checks the removal of one picture's section from INI text, first on strings and then on a file
 * on disk. Each table row carries the bytes before, the section name, the names of other pictures
 * and the bytes expected after, and one parameterised test runs every row. The comparison covers
 * the whole text, so line ends, encoding marks and neighbouring sections must come through
 * unchanged. The file tests write into a temporary folder, remove a section and then look at the
 * result through the INI reader and a folder listing.
 */
#include "lumivex/history/backup/IniSectionRemoval.h"

#include "lumivex/util/IniFileTools.h"

#include "support/FileText.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SSectionCase {
    const char* name;
    // Raw bytes rather than decoded text: rows hold UTF-16, a UTF-8 mark and a lone 0xE4 byte,
    // which is not valid UTF-8.
    std::string before;
    std::string section;
    std::string after;
    // Pictures whose sections must survive when the name matches only without regard to case. An
    // exact match is removed even if this list is filled. The empty default lets rows without such
    // pictures leave it out.
    std::vector<std::string> otherPictures = {};
};

class IniSectionRemoval : public testing::TestWithParam<SSectionCase> {};

TEST_P(IniSectionRemoval, dropsOnlyTheNamedSections)
{
    EXPECT_EQ(lvx::withoutIniSection(GetParam().before, GetParam().section, GetParam().otherPictures),
              GetParam().after);
}

// Encodes little-endian UTF-16 behind its byte order mark, so that the euro sign 0x20AC becomes
// the bytes AC 20.
std::string utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        // For ASCII this byte is zero. Appending single bytes keeps it, where building the string
        // from a C string would end there.
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The rows fix the order of choice: every section of the exact name goes; without one, the first
// that differs only in case goes, unless it is another picture's. For "photo.JPG" with "PHOTO.JPG"
// listed, "[Photo.JPG]" goes and "[PHOTO.JPG]" stays. A section runs up to the next line that
// opens with a bracket, even an unclosed one, and takes its blank lines along. The row names
// become test names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSectionRemoval,
    testing::Values(
        SSectionCase{"middleSectionWithWindowsLineEnds",
                     "[a.jpg]\r\nbrightness=0.5\r\n[b.jpg]\r\nrotated=90\r\n\r\n[c.jpg]\r\nenhanced=1\r\n", "b.jpg",
                     "[a.jpg]\r\nbrightness=0.5\r\n[c.jpg]\r\nenhanced=1\r\n"},
        SSectionCase{"nameComparedIgnoringAsciiCaseAndBlanks", "[A.JPG]\nx=1\n  [ b.JPG ]  \ny=2\n", "b.jpg",
                     "[A.JPG]\nx=1\n"},
        // The sections of another picture, whose name differs only in case,
        // stay: the exact name is the picture's own.
        SSectionCase{"onlyTheExactNameWhenASectionHasIt", "[b.jpg]\nx=1\n[a.jpg]\ny=2\n[B.jpg]\nz=3\n", "b.jpg",
                     "[a.jpg]\ny=2\n[B.jpg]\nz=3\n"},
        SSectionCase{"theExactNameAfterOneDifferingInCase", "[B.jpg]\nz=3\n[b.jpg]\nx=1\n", "b.jpg",
                     "[B.jpg]\nz=3\n"},
        SSectionCase{"everySectionOfTheExactName", "[b.jpg]\nx=1\n[a.jpg]\ny=2\n[b.jpg]\nz=3\n", "b.jpg",
                     "[a.jpg]\ny=2\n"},
        // The reader reads the first of them only.
        SSectionCase{"theFirstSectionDifferingInCaseWhenNoneIsExact", "[B.jpg]\nx=1\n[a.jpg]\ny=2\n[B.JPG]\nz=3\n",
                     "b.jpg", "[a.jpg]\ny=2\n[B.JPG]\nz=3\n"},
        SSectionCase{"noSectionOfAnotherPictureDifferingInCase",
                     "[A.jpg]\nrotated=90\n",
                     "a.jpg",
                     "[A.jpg]\nrotated=90\n",
                     {"A.jpg"}},
        SSectionCase{"nothingWhenTheFirstDifferingInCaseIsAnotherPictures",
                     "[Photo.JPG]\nx=1\n[photo.jpg]\ny=2\n[PHOTO.JPG]\nz=3\n",
                     "photo.JPG",
                     "[Photo.JPG]\nx=1\n[photo.jpg]\ny=2\n[PHOTO.JPG]\nz=3\n",
                     {"Photo.JPG", "photo.jpg", "PHOTO.JPG"}},
        SSectionCase{"theFirstDifferingInCaseWhenItIsNoOthers",
                     "[Photo.JPG]\nx=1\n[PHOTO.JPG]\nz=3\n",
                     "photo.JPG",
                     "[PHOTO.JPG]\nz=3\n",
                     {"PHOTO.JPG"}},
        SSectionCase{
            "theExactNameWhateverTheOthers", "[A.jpg]\nx=1\n[a.jpg]\ny=2\n", "a.jpg", "[A.jpg]\nx=1\n", {"A.jpg"}},
        SSectionCase{"utf16TheExactName", utf16(u"[B.jpg]\r\nx=1\r\n[b.jpg]\r\ny=2\r\n"), "b.jpg",
                     utf16(u"[B.jpg]\r\nx=1\r\n")},
        SSectionCase{"lastSectionWithoutLineEnd", "[a.jpg]\nx=1\n[b.jpg]\ny=2", "b.jpg", "[a.jpg]\nx=1\n"},
        SSectionCase{"longerNamesStay", "[b.jpg.bak]\nx=1\n[b.jpg\ny=2\n", "b.jpg",
                     "[b.jpg.bak]\nx=1\n[b.jpg\ny=2\n"},
        SSectionCase{"aHeaderWithoutBracketEndsTheSection", "[b.jpg]\nx=1\n[broken\ny=2\n", "b.jpg",
                     "[broken\ny=2\n"},
        SSectionCase{"noSuchSection", "; note\n[a.jpg]\r\nx=\xE4\r\n", "b.jpg", "; note\n[a.jpg]\r\nx=\xE4\r\n"},
        SSectionCase{"firstSectionAfterUtf8Mark", "\xEF\xBB\xBF[b.jpg]\nx=1\n[a.jpg]\ny=\xC3\xA4\n", "b.jpg",
                     "\xEF\xBB\xBF[a.jpg]\ny=\xC3\xA4\n"},
        SSectionCase{"utf16WithMark", utf16(u"[b.jpg]\r\nx=1\r\n[\u00e4.jpg]\r\ny=\u20ac\r\n"), "b.jpg",
                     utf16(u"[\u00e4.jpg]\r\ny=\u20ac\r\n")},
        SSectionCase{"linesBeforeTheFirstSectionStay", "top=1\n[b.jpg]\nx=1\n", "b.jpg", "top=1\n"}),
    [](const testing::TestParamInfo<SSectionCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(IniSectionRemovalFile, theReaderFindsTheOtherPicturesOnly)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("history.ini");
    testsupport::writeText(path, "[Holiday%20Pic.jpg]\r\nrotated=90\r\n[other.jpg]\r\nrotated=180\r\n");

    // Removal takes the name as it is spelled in the file, with "%20", while the reader below is
    // asked for the name with a blank.
    ASSERT_TRUE(lvx::removeIniSection(path, "Holiday%20Pic.jpg"));

    const korvo::String file = testsupport::fromUtf8(path);
    // The reader answers 0 for a missing entry; 90 would mean that the section is still there.
    EXPECT_EQ(lvx::CIniFileTools::readIntEntry(file, korvo::String("Holiday Pic.jpg"), korvo::String("rotated")), 0);
    EXPECT_EQ(lvx::CIniFileTools::readIntEntry(file, korvo::String("other.jpg"), korvo::String("rotated")), 180);
    // A temporary file left behind by the rewriting would show up in this listing.
    EXPECT_EQ(testsupport::namesIn(folder.path()), std::vector<std::string>{"history.ini"});
}

TEST(IniSectionRemovalFile, aMissingFileIsAFailure)
{
    testsupport::TemporaryFolder folder;
    EXPECT_FALSE(lvx::removeIniSection(folder.file("history.ini"), "a.jpg"));
    // The failed removal must not leave a newly created empty file either.
    EXPECT_TRUE(testsupport::namesIn(folder.path()).empty());
}

}
