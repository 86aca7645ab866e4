#include "lumivex/util/CommandLineToken.h"
#include "lumivex/util/FolderSize.h"
#include "lumivex/util/RectTools.h"

#include "lumivex/history/HistoryTestSupport.h"

#include <filesystem>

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

class FolderSize : public testing::Test {
protected:
    void write(const std::filesystem::path& path, size_t size) const
    {
        std::filesystem::create_directories(path.parent_path());
        testsupport::writeText(path.string(), std::string(size, 'x'));
    }

    testsupport::TemporaryFolder folder;
    historytest::ScopedDiskServices services;
};

TEST_F(FolderSize, addsTheFilesOfAllSubfolders)
{
    write(folder.path() / "db" / "a.jpg", 100);
    write(folder.path() / "db" / "sub" / "b.jpg", 20);
    write(folder.path() / "db" / "sub" / "deeper" / "c.xml", 3);
    std::filesystem::create_directories(folder.path() / "db" / "empty");
    EXPECT_EQ(lvx::folderSize(*historytest::uriOfPath((folder.path() / "db").string() + "/")), 123u);
}

// Guards against counting folders behind symbolic links, which may lie
// elsewhere or lead back up the tree.
TEST_F(FolderSize, doesNotFollowLinksToFolders)
{
    write(folder.path() / "db" / "a.jpg", 10);
    write(folder.path() / "elsewhere" / "big.jpg", 5000);
    std::filesystem::create_directory_symlink(folder.path() / "elsewhere", folder.path() / "db" / "link");
    std::filesystem::create_directory_symlink(folder.path() / "db", folder.path() / "db" / "loop");
    EXPECT_EQ(lvx::folderSize(*historytest::uriOfPath((folder.path() / "db").string() + "/")), 10u);
}

TEST_F(FolderSize, passesListingErrorsOn)
{
    EXPECT_ANY_THROW(lvx::folderSize(*historytest::uriOfPath(folder.file("missing") + "/")));
}

}
