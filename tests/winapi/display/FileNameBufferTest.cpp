// The Win32 texts of the open and save dialogs: the filter list, the
// starting name, the default extension and the buffer of chosen files.
#include "winapi/display/FileNameBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using winapi::FileFilter;

// A buffer of `size` units filled with 'x', as a dialog's lpstrFile.
struct SFileBuffer {
    // The dialog points into the storage of units, so a copy of this struct would still point at
    // the original's text. The fill with 'x' makes untouched units visible and leaves no
    // terminator by accident.
    explicit SFileBuffer(DWORD size) : units(size, u'x')
    {
        dialog.lStructSize = sizeof dialog;
        dialog.lpstrFile = units.data();
        dialog.nMaxFile = size;
    }
    // Takes a count instead of stopping at a terminator, since the results hold embedded NULs.
    std::u16string written(size_t count) const { return units.substr(0, count); }

    std::u16string units;
    OPENFILENAMEW dialog{};
};

TEST(FileNameBuffer, parsesTheFilterPairs)
{
    // Descriptions and pattern lists alternate, each ended by a NUL, and an empty string ends the
    // list. The stray ";;" must not produce empty patterns.
    const char16_t list[] = u"Pictures\0*.jpg;*.png;;\0All\0*.*\0\0";
    const std::vector<FileFilter> filters = winapi::parseFileFilters(list);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, u"Pictures");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::u16string>{u"*.jpg", u"*.png"}));
    EXPECT_EQ(filters[1].description, u"All");
    EXPECT_EQ(filters[1].patterns, (std::vector<std::u16string>{u"*.*"}));

    // A description without a pattern list gives no filter, and a null list counts as empty.
    const char16_t unpaired[] = u"Lonely\0\0";
    EXPECT_TRUE(winapi::parseFileFilters(unpaired).empty());
    EXPECT_TRUE(winapi::parseFileFilters(nullptr).empty());
}

TEST(FileNameBuffer, appendsTheDefaultExtensionOnlyToANameWithoutDot)
{
    struct SCase {
        std::u16string path;
        const char16_t* extension;
        std::u16string expected;
    };
    // A trailing dot counts as an extension already given, so "photo." stays as it is. An empty or
    // null extension adds nothing, not even a dot.
    const SCase cases[] = {
        {u"/pics/photo", u"jpg", u"/pics/photo.jpg"},
        {u"/pics/photo.png", u"jpg", u"/pics/photo.png"},
        {u"/pics/photo.", u"jpg", u"/pics/photo."},
        // A dot in the folder is not the name's.
        {u"/my.pics/photo", u"jpg", u"/my.pics/photo.jpg"},
        {u"/pics/photo", u"", u"/pics/photo"},
        {u"/pics/photo", nullptr, u"/pics/photo"},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(winapi::withDefaultExtension(test.path, test.extension), test.expected);
}

TEST(FileNameBuffer, readsTheInitialTextUpToItsTerminatorOrTheBufferEnd)
{
    SFileBuffer terminated(16);
    // The explicit length 6 copies the terminator too; the units after it stay 'x', so reading on
    // would show.
    terminated.units.replace(0, 6, std::u16string(u"a.jpg\0", 6));
    EXPECT_EQ(winapi::initialFileText(terminated.dialog), u"a.jpg");

    // With no terminator among the 4 units, nMaxFile has to end the read.
    SFileBuffer unterminated(4);
    EXPECT_EQ(winapi::initialFileText(unterminated.dialog), u"xxxx");
}

TEST(FileNameBuffer, writesOnePathWholeWithItsOffsets)
{
    SFileBuffer buffer(64);
    DWORD error = 0;
    ASSERT_TRUE(winapi::writeChosenFiles({u"/pics/holiday/beach.jpeg"}, buffer.dialog, error));
    // The path has 24 units and is followed by two terminators, hence 26.
    EXPECT_EQ(buffer.written(26), std::u16string(u"/pics/holiday/beach.jpeg\0\0", 26));
    // "/pics/holiday/" takes 14 units, so the name starts at 14; "beach." takes 6 more, so the
    // extension starts at 20, after the dot.
    EXPECT_EQ(buffer.dialog.nFileOffset, 14);
    EXPECT_EQ(buffer.dialog.nFileExtension, 20);

    ASSERT_TRUE(winapi::writeChosenFiles({u"/pics/README"}, buffer.dialog, error));
    EXPECT_EQ(buffer.dialog.nFileOffset, 6);
    // No extension: the offset of the terminator.
    EXPECT_EQ(buffer.dialog.nFileExtension, 12);
}

TEST(FileNameBuffer, writesSeveralPathsAsFolderAndNames)
{
    struct SCase {
        std::vector<std::u16string> paths;
        std::u16string expected;
        WORD nameOffset;
    };
    // The shared folder comes first, then each name relative to it, each ended by a NUL, with one
    // more NUL at the end. The name offset is the folder's length plus its terminator: 5 + 1 = 6
    // for "/pics".
    const SCase cases[] = {
        {{u"/pics/a.jpg", u"/pics/b.jpg", u"/pics/c.png"}, std::u16string(u"/pics\0a.jpg\0b.jpg\0c.png\0\0", 25), 6},
        // The root keeps its "/".
        {{u"/a.jpg", u"/b.jpg"}, std::u16string(u"/\0a.jpg\0b.jpg\0\0", 15), 2},
        // Files of several folders are named from the folder they share.
        {{u"/pics/x/a.jpg", u"/pics/y/b.jpg"}, std::u16string(u"/pics\0x/a.jpg\0y/b.jpg\0\0", 23), 6},
        // A "\" is part of a name here.
        {{u"/back\\/a", u"/back\\/b"}, std::u16string(u"/back\\\0a\0b\0\0", 12), 7},
    };
    for (const SCase& test : cases) {
        SFileBuffer buffer(64);
        DWORD error = 0;
        ASSERT_TRUE(winapi::writeChosenFiles(test.paths, buffer.dialog, error));
        EXPECT_EQ(buffer.written(test.expected.size()), test.expected);
        EXPECT_EQ(buffer.dialog.nFileOffset, test.nameOffset);
    }
}

TEST(FileNameBuffer, refusesPathsThatDoNotFitAndTellsTheSizeNeeded)
{
    // "/pics/a.jpg" has 11 units and needs two terminators, 13 in all. On failure the first unit
    // carries that number and the rest of the buffer stays untouched.
    SFileBuffer buffer(8);
    DWORD error = 0;
    EXPECT_FALSE(winapi::writeChosenFiles({u"/pics/a.jpg"}, buffer.dialog, error));
    EXPECT_EQ(error, FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(buffer.units[0], 13);
    EXPECT_EQ(buffer.units.substr(1), u"xxxxxxx");

    // Exactly the size reported above is enough.
    SFileBuffer exact(13);
    EXPECT_TRUE(winapi::writeChosenFiles({u"/pics/a.jpg"}, exact.dialog, error));

    // An empty choice has its own error and is not taken for a buffer problem.
    EXPECT_FALSE(winapi::writeChosenFiles({}, exact.dialog, error));
    EXPECT_EQ(error, FNERR_INVALIDFILENAME);
}

}
