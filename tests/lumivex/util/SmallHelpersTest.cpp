#include "lumivex/util/CommandLineToken.h"
#include "lumivex/util/FileNameText.h"
#include "lumivex/util/FolderSize.h"
#include "lumivex/util/RectTools.h"

#include "korvo/windows/WideText.h"
#include "lumivex/support/PlatformDiskServices.h"
#include "winapi/threads/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::fromUtf8;
using testsupport::utf8;

TEST(NormalizeRect, turnsNegativeExtentsAround)
{
    const struct {
        int32_t x, y, width, height;
        korvo::CRect expected;
    } cases[] = {
        {10, 10, -4, -6, {6, 4, 4, 6}},
        {1, 2, 3, 4, {1, 2, 3, 4}},
        {0, 0, -5, 0, {-5, 0, 5, 0}},
        {3, 3, 0, -3, {3, 0, 0, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lvx::normalizeRect(c.x, c.y, c.width, c.height), c.expected) << c.x << " " << c.width;
}

TEST(ReadableFileName, showsBytesThatAreNoUtf8AsLatin1AndControlsAsReplacements)
{
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"caf\xC3\xA9 \xF0\x9F\x98\x80.jpg", "caf\u00E9 \U0001F600.jpg"},
        {"/\xC4rger/caf\xE9.jpg", "/\u00C4rger/caf\u00E9.jpg"},
        {"a\x80\x9F-z", "a\uFFFD\uFFFD-z"},
        {"\xED\xA0\x80", "\u00ED\u00A0\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(lvx::readableFileName(lvx::stringOfFileName(c.bytes))), c.shown) << c.bytes;
}

TEST(FirstCommandLineToken, takesTheFirstArgument)
{
    const struct {
        const char* text;
        const char* token;
    } cases[] = {
        {"\"a b\" more", "a b"},
        {"c:\\x.jpg -u", "c:\\x.jpg"},
        {"", ""},
        {" ", ""},
        {" lead rest", "lead"},
        {"  two", "two"},
        {" \t  \"many blanks\" rest", "many blanks"},
        {"single", "single"},
        {"\"unclosed quote", "unclosed quote"},
        {"\"\"x", "x"},
        {"\"say \"\"cheese\"\".jpg\" rest", "say \"cheese\".jpg"},
        {"\"\"\"\" rest", "\""},
        {"half\" quoted\" rest", "half quoted"},
        {"\"ends\\\" rest", "ends\\"},
        {"caf\u00e9 \U0001F600", "caf\u00e9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(lvx::firstCommandLineToken(fromUtf8(c.text))), c.token) << c.text;
}

// The argument the next run of the program gets reaches it whole: the
// system splits a process start's command line by the Win32 rules, where a
// backslash before a quote is no plain character.
TEST(QuotedProcessArgument, isSplitBackIntoTheArgumentItself)
{
    const std::string arguments[] = {
        "/photos/a.jpg",
        "/my photos/a b.jpg",
        "",
        "/photos/say \"cheese\".jpg",
        "/photos/back\\slash.jpg",
        "/photos/back\\\"quote\\\\\"s.jpg",
        "/photos/ends in a backslash\\",
        "/photos/ends in two\\\\",
        "/photos/caf\u00e9 \U0001F600.jpg",
        "\t/photos/tab.jpg ",
    };
    for (const std::string& argument : arguments) {
        SCOPED_TRACE(argument);
        const korvo::String quoted = lvx::quotedProcessArgument(fromUtf8(argument));
        const std::u16string line = u"program " + korvo::win32::wideTextOf(quoted) + u" next";
        const std::vector<std::u16string> split = winapi::splitCommandLine(line);
        ASSERT_EQ(split.size(), 3u);
        EXPECT_EQ(utf8(korvo::win32::stringOfWideText(split[1])), argument);
        EXPECT_EQ(split[2], u"next");
    }
    // A name's bytes that are no UTF-8 keep their wide form.
    const korvo::String latin1Name = lvx::stringOfFileName("/\xC4rger/caf\xE9.jpg");
    const std::vector<std::u16string> split =
        winapi::splitCommandLine(u"program " + korvo::win32::wideTextOf(lvx::quotedProcessArgument(latin1Name)));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(lvx::fileNameBytesOf(korvo::win32::stringOfWideText(split[1])), "/\xC4rger/caf\xE9.jpg");
}

// On the platform's own file system: a double that reported links where
// the platform did not hid that every walker went through them.
class FolderSize : public testing::Test {
protected:
    void write(const std::filesystem::path& path, size_t size) const
    {
        std::filesystem::create_directories(path.parent_path());
        testsupport::writeText(path.string(), std::string(size, 'x'));
    }
    uint64_t sizeOf(const std::filesystem::path& path) const { return lvx::folderSize(*services.folderURIOf(path)); }

    historytest::ScopedPlatformDiskServices services;
    const std::filesystem::path root = services.folder("sizes");
};

TEST_F(FolderSize, addsTheFilesOfAllSubfolders)
{
    write(root / "db" / "a.jpg", 100);
    write(root / "db" / "sub" / "b.jpg", 20);
    write(root / "db" / "sub" / "deeper" / "c.xml", 3);
    std::filesystem::create_directories(root / "db" / "empty");
    EXPECT_EQ(sizeOf(root / "db"), 123u);
}

// Guards against counting folders behind symbolic links, which may lie
// elsewhere or lead back up the tree.
TEST_F(FolderSize, doesNotFollowLinksToFolders)
{
    write(root / "db" / "a.jpg", 10);
    write(root / "elsewhere" / "big.jpg", 5000);
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "db" / "link");
    std::filesystem::create_directory_symlink(root / "db", root / "db" / "loop");
    EXPECT_EQ(sizeOf(root / "db"), 10u);
}

// The platform's cursor lists nothing where a folder cannot be listed.
TEST_F(FolderSize, aFolderThatCannotBeListedCountsNothing)
{
    EXPECT_EQ(sizeOf(root / "missing"), 0u);
}

}
