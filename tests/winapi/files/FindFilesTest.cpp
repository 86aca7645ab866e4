/*
 * Checks the wildcard search of FindFirstFileW, FindNextFileW and FindClose against real folders
 * on disk. Most tests go through findAll, which runs one search to its end and returns the names
 * with the error codes, or open a search themselves when they need attributes, sizes or handle
 * errors. The fixture's files and sub-folder are the shared data, so the expected lists and the
 * entry count depend on what SetUp creates.
 */
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "support/Utf16.h"
#include "winapi/kernel32.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::utf8;
using testsupport::writeText;

namespace {

// Result of one complete search. The names are a multiset, so an entry listed twice fails the
// comparison while the listing order doesn't matter. If the search can't start, firstError is set
// and the other two members keep their defaults.
struct SFound {
    std::multiset<std::string> names;
    DWORD firstError = ERROR_SUCCESS;
    DWORD endError = ERROR_SUCCESS;
};

// Runs a search from first entry to last. Callers tell a failed start from a finished search by
// which of the two error fields is set.
SFound findAll(const std::string& pattern)
{
    SFound found;
    WIN32_FIND_DATAW data{};
    // Clears any error left by earlier calls, so a code read below comes from this search.
    SetLastError(ERROR_SUCCESS);
    HANDLE search = FindFirstFileW(utf16(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        found.firstError = GetLastError();
        return found;
    }
    // FindFirstFileW has already filled in the first entry, so it is stored before the next one is
    // asked for.
    do
        found.names.insert(utf8(data.cFileName));
    while (FindNextFileW(search, &data));
    // Read before FindClose, which could change the last error.
    found.endError = GetLastError();
    EXPECT_TRUE(FindClose(search));
    return found;
}

// A folder with pictures, a hidden file and a sub-folder.
class FindFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // Each file holds five bytes, which the size checks rely on. The last name is three
        // letters, a dot and an extension, but its accented letters take two bytes each in UTF-8.
        for (const char* name : {"a.jpg", "b.JPG", "c.png", "ab", "abc", ".hidden", "\xC3\xA9t\xC3\xA9.jpg"})
            writeText(folder.file(name), "12345");
        std::filesystem::create_directory(folder.file("sub"));
    }

    std::string inFolder(const std::string& name) const { return folder.file(name); }

    TemporaryFolder folder;
};

struct SPatternCase {
    const char* pattern;
    std::vector<std::string> names;
};

// Joins the folder fixture with a parameter, so SetUp builds a fresh folder for every pattern.
class FindFilesPatterns : public FindFiles, public testing::WithParamInterface<SPatternCase> {};

}

TEST_P(FindFilesPatterns, listsTheMatchingEntries)
{
    const SFound found = findAll(inFolder(GetParam().pattern));
    ASSERT_EQ(found.firstError, ERROR_SUCCESS);
    EXPECT_EQ(found.names, std::multiset<std::string>(GetParam().names.begin(), GetParam().names.end()));
    EXPECT_EQ(found.endError, ERROR_NO_MORE_FILES);
}

INSTANTIATE_TEST_SUITE_P(
    Wildcards, FindFilesPatterns,
    testing::Values(
        SPatternCase{"*",
                     {".", "..", "a.jpg", "b.JPG", "c.png", "ab", "abc", ".hidden", "\xC3\xA9t\xC3\xA9.jpg", "sub"}},
        SPatternCase{"*.*",
                     {".", "..", "a.jpg", "b.JPG", "c.png", "ab", "abc", ".hidden", "\xC3\xA9t\xC3\xA9.jpg", "sub"}},
        SPatternCase{"*.jpg", {"a.jpg", "b.JPG", "\xC3\xA9t\xC3\xA9.jpg"}},
        SPatternCase{"*.JPG", {"a.jpg", "b.JPG", "\xC3\xA9t\xC3\xA9.jpg"}},
        SPatternCase{"a*", {"a.jpg", "ab", "abc"}}, SPatternCase{"a?", {"ab"}}, SPatternCase{"??", {"ab", ".."}},
        SPatternCase{"?t?.jpg", {"\xC3\xA9t\xC3\xA9.jpg"}}, SPatternCase{"a*c", {"abc"}},
        SPatternCase{"*b*", {"b.JPG", "ab", "abc", "sub"}}, SPatternCase{"ab.*", {"ab"}}));

// The folder exists but no entry fits, with or without wildcards; a folder that can't be entered
// gives a different code, tested next.
TEST_F(FindFiles, reportsNothingMatchingAsFileNotFound)
{
    EXPECT_EQ(findAll(inFolder("*.gif")).firstError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(findAll(inFolder("missing.jpg")).firstError, ERROR_FILE_NOT_FOUND);
}

TEST_F(FindFiles, reportsAMissingFolderAsPathNotFound)
{
    EXPECT_EQ(findAll(inFolder("nowhere/*")).firstError, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(findAll(inFolder("nowhere/a.jpg")).firstError, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(findAll(inFolder("a.jpg/*")).firstError, ERROR_PATH_NOT_FOUND) << "a file is no folder";
}

TEST_F(FindFiles, refusesAPathWithoutName)
{
    // The trailing slash leaves an empty name after the last separator, so there is nothing to
    // search for although the folder exists.
    EXPECT_EQ(findAll(folder.path().string() + "/").firstError, ERROR_FILE_NOT_FOUND);
    WIN32_FIND_DATAW data{};
    EXPECT_EQ(FindFirstFileW(utf16(inFolder("*")).c_str(), nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(FindFirstFileW(u"", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FindFiles, findsOneNameWithoutWildcards)
{
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(utf16(inFolder("c.png")).c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(utf8(data.cFileName), "c.png");
    // The 64-bit size is split over two fields; five bytes fit in the low half.
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.cAlternateFileName[0], 0);
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    // Asking again after the end must neither restart the search nor change the error.
    EXPECT_FALSE(FindNextFileW(search, &data)) << "the end stays the end";
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
}

// Names in a legacy encoding are listed in the layer's wide form of their
// bytes, and that name opens the file.
TEST_F(FindFiles, listsNamesThatAreNoUtf8AndOpensThemByTheListedName)
{
    // A folder of its own, since the expected list below must hold nothing but these names.
    const TemporaryFolder other;
    // Each name breaks UTF-8 differently: a lead byte followed by a dot, bytes that never occur in
    // it, an encoded surrogate, and a sequence cut off at the end.
    const std::string names[] = {"caf\xE9.jpg", "\xFF\xFE", "\xED\xA0\x80.png", "cut\xC3"};
    // Every file contains its own name, so the bytes read back prove which file was really opened.
    for (const std::string& name : names)
        writeText(other.file(name), name);

    std::multiset<std::string> listed;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(utf16(other.file("*")).c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        // Skips "." and "..", which can't be read as files. In a do-while loop, continue still
        // evaluates the condition, so the search moves on.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // The listed name is appended in its wide form without passing through utf8, so the test
        // uses precisely what the search returned.
        const std::u16string wide = utf16(other.file("")) + data.cFileName;
        HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        char bytes[16] = {};
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file, bytes, sizeof bytes, &read, nullptr));
        EXPECT_TRUE(CloseHandle(file));
        listed.insert(std::string(bytes, read));
    } while (FindNextFileW(search, &data));
    EXPECT_TRUE(FindClose(search));
    EXPECT_EQ(listed, std::multiset<std::string>(std::begin(names), std::end(names)));

    // The stray byte E9 appears as the single unit DCE9, that is DC00 plus the byte. The same form
    // must also work in a search path.
    search = FindFirstFileW((utf16(other.file("caf")) + u"\xDCE9.jpg").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u"caf\xDCE9.jpg");
    EXPECT_TRUE(FindClose(search));
}

TEST_F(FindFiles, fillsAttributesAndSizesOfEntries)
{
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(utf16(inFolder("*")).c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int seen = 0;
    do {
        const std::string name = utf8(data.cFileName);
        const DWORD attributes = data.dwFileAttributes;
        // The dot entries begin with a dot but must not count as hidden, unlike ".hidden".
        if (name == "sub" || name == "." || name == "..") {
            EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << name;
            EXPECT_FALSE(attributes & FILE_ATTRIBUTE_HIDDEN) << name;
            EXPECT_EQ(data.nFileSizeLow, 0u) << name;
        } else {
            EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY) << name;
            EXPECT_EQ(data.nFileSizeLow, 5u) << name;
            EXPECT_EQ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0, name == ".hidden") << name;
            // The high half is non-zero for any time more than about seven minutes after 1601, so
            // this catches a field left empty.
            EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u) << name;
        }
        ++seen;
    } while (FindNextFileW(search, &data));
    // Seven files, the sub-folder, "." and "..".
    EXPECT_EQ(seen, 10);
    EXPECT_TRUE(FindClose(search));
}

TEST_F(FindFiles, marksSymbolicLinks)
{
    std::filesystem::create_directory_symlink(folder.file("sub"), folder.file("toSub"));
    // The target is never created, so there is nothing to take a directory flag from and the link
    // flag stands alone.
    std::filesystem::create_symlink(folder.file("gone"), folder.file("dangling"));
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(utf16(inFolder("toSub")).c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    FindClose(search);
    // Uses a wildcard where the search above gave the full name, so both ways of finding an entry
    // are checked for links.
    search = FindFirstFileW(utf16(inFolder("dang*")).c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_REPARSE_POINT);
    FindClose(search);
}

TEST_F(FindFiles, refusesHandlesOfOtherKinds)
{
    WIN32_FIND_DATAW data{};
    HANDLE file = CreateFileW(utf16(inFolder("a.jpg")).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // File and search handles share one type, so the search calls must check the kind, and a
    // refused FindClose must not release the file.
    EXPECT_FALSE(FindNextFileW(file, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseHandle(file)) << "the file handle stays open";

    HANDLE search = FindFirstFileW(utf16(inFolder("*")).c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(search));
    // Closing twice and searching on after closing must both fail cleanly instead of touching the
    // ended search.
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FindFiles, matchesWildcardCharactersThatAreInNames)
{
    // "*" and "?" are ordinary characters in Linux names; a pattern still
    // matches them like any other character.
    writeText(inFolder("x*"), "");
    // This second file shows that the star in the pattern still works as a wildcard; a literal
    // comparison would find one name only.
    writeText(inFolder("xy"), "");
    EXPECT_EQ(findAll(inFolder("x*")).names, (std::multiset<std::string>{"x*", "xy"}));
}
