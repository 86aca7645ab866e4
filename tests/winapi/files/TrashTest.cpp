/*
 * Deletes files, folders and links through SHFileOperationW and checks what arrives in the trash
 * folder and what its info files record. The fixture points XDG_DATA_HOME into a temporary folder,
 * so each test begins with a trash of its own and the user's stays untouched. The recycle helper
 * builds the path list and checks the abort flag, and the tests then compare the contents of
 * files/ with the entries of info/.
 */
#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/shell32.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using testsupport::readText;
using testsupport::ScopedEnvironment;
using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::writeText;

namespace fs = std::filesystem;

namespace {

// Deletes the paths into the trash as the recycle bin does.
int recycle(const std::vector<std::string>& paths,
            FILEOP_FLAGS flags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT)
{
    // The paths stand one after the other, each closed by a null, and an empty path ends the list.
    // For "a" and "b" this holds a, null, b, null, and c_str() supplies the closing null. The
    // string must outlive the call, as pFrom points into it.
    std::u16string list;
    for (const auto& path : paths) {
        list += utf16(path);
        list.push_back(u'\0');
    }
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = flags;
    // Preset to TRUE so that the check below proves that the call itself cleared it, also when the
    // operation fails.
    operation.fAnyOperationsAborted = TRUE;
    const int result = SHFileOperationW(&operation);
    EXPECT_FALSE(operation.fAnyOperationsAborted);
    return result;
}

// "YYYY-MM-DDThh:mm:ss" and the line end.
bool isDeletionDate(const std::string& text)
{
    // A d stands for any digit and every other character for itself. Only the form is checked, so
    // a month of 99 would pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd\n";
    // Comparing the sizes first keeps the index below within the text.
    if (text.size() != shape.size())
        return false;
    // isdigit is undefined for negative values, hence the cast for bytes above 127.
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
            return false;
    return true;
}

class Trash : public testing::Test {
protected:
    TemporaryFolder folder;
    // Must be declared after the folder, since its value is built from it. Being destroyed in
    // reverse order, it also goes before the folder does.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", folder.file("data")};

    std::string path(const std::string& name) const { return folder.file(name); }
    std::string trashed(const std::string& name) const { return folder.file("data/Trash/files/" + name); }
    std::string info(const std::string& name) const
    {
        return readText(folder.file("data/Trash/info/" + name + ".trashinfo"));
    }
    // The folder's real path, as the trash records it.
    std::string realFolder() const { return fs::canonical(folder.path()).string(); }
};

}

TEST_F(Trash, fileGoesIntoTheTrashWithItsInfo)
{
    writeText(path("a.jpg"), "picture");
    ASSERT_EQ(recycle({path("a.jpg")}), 0);
    EXPECT_FALSE(fs::exists(path("a.jpg")));
    EXPECT_EQ(readText(trashed("a.jpg")), "picture");
    const std::string text = info("a.jpg");
    const std::string head = "[Trash Info]\nPath=" + realFolder() + "/a.jpg\nDeletionDate=";
    // This has to be an ASSERT: with a text shorter than the head, the substr below would throw.
    ASSERT_EQ(text.substr(0, head.size()), head);
    EXPECT_TRUE(isDeletionDate(text.substr(head.size()))) << text;
    // Only the owner may enter the trash, so the mode must be exactly 0700.
    EXPECT_EQ(fs::status(folder.file("data/Trash")).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Trash, pathIsPercentEncoded)
{
    // The last letter is two bytes in UTF-8, and each byte is encoded on its own as %C3%A9. The
    // percent sign becomes %25, while the slashes and the dot stay as they are.
    const std::string name = "x y%;\xC3\xA9.txt";
    writeText(path(name), "text");
    ASSERT_EQ(recycle({path(name)}), 0);
    EXPECT_NE(info(name).find("Path=" + realFolder() + "/x%20y%25%3B%C3%A9.txt\n"), std::string::npos) << info(name);
}

TEST_F(Trash, nameClashGivesASecondUniqueEntry)
{
    fs::create_directories(path("one"));
    fs::create_directories(path("two"));
    fs::create_directories(path("three"));
    writeText(path("one/a.jpg"), "first");
    writeText(path("two/a.jpg"), "second");
    writeText(path("three/a.jpg"), "third");
    // The first file goes alone and the other two in one call, so the clash is met both with an
    // entry of an earlier call and with one just made. The number starts at 2 and goes before the
    // extension.
    ASSERT_EQ(recycle({path("one/a.jpg")}), 0);
    ASSERT_EQ(recycle({path("two/a.jpg"), path("three/a.jpg")}), 0);
    EXPECT_EQ(readText(trashed("a.jpg")), "first");
    EXPECT_EQ(readText(trashed("a.2.jpg")), "second");
    EXPECT_EQ(readText(trashed("a.3.jpg")), "third");
    // The info keeps the original name and folder, although the entry itself is called a.2.jpg.
    EXPECT_NE(info("a.2.jpg").find("Path=" + realFolder() + "/two/a.jpg\n"), std::string::npos);
}

TEST_F(Trash, folderGoesWithItsContents)
{
    fs::create_directories(path("album/inner"));
    writeText(path("album/inner/p.png"), "p");
    // The trailing slash must not reach the trash: the entry is called album and the recorded path
    // ends without one.
    ASSERT_EQ(recycle({path("album/")}), 0);
    EXPECT_FALSE(fs::exists(path("album")));
    EXPECT_EQ(readText(trashed("album/inner/p.png")), "p");
    EXPECT_NE(info("album").find("Path=" + realFolder() + "/album\n"), std::string::npos);
}

TEST_F(Trash, linkGoesItselfAndItsTargetStays)
{
    writeText(path("target"), "kept");
    fs::create_symlink(path("target"), path("link"));
    ASSERT_EQ(recycle({path("link")}), 0);
    // is_symlink looks at the link and does not follow it, so a copy of the target's contents
    // would fail here.
    EXPECT_TRUE(fs::is_symlink(trashed("link")));
    EXPECT_EQ(readText(path("target")), "kept");
}

TEST_F(Trash, missingFileFailsAndLeavesNoInfo)
{
    EXPECT_EQ(recycle({path("missing")}), static_cast<int>(ERROR_FILE_NOT_FOUND));
    // An info file without its trashed file would be an entry that nothing can be restored from.
    EXPECT_FALSE(fs::exists(folder.file("data/Trash/info/missing.trashinfo")));
}

TEST_F(Trash, failureStopsTheList)
{
    writeText(path("b"), "b");
    // The missing path comes first, so b is still in place only if the operation stopped there.
    EXPECT_EQ(recycle({path("missing"), path("b")}), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(fs::exists(path("b")));
}

TEST_F(Trash, onlyDeletingWithUndoIsSupported)
{
    writeText(path("a"), "a");
    // Without FOF_ALLOWUNDO the call would mean deleting for good. It is refused, and the file
    // stays.
    EXPECT_EQ(recycle({path("a")}, FOF_NOCONFIRMATION), static_cast<int>(ERROR_INVALID_FUNCTION));
    EXPECT_TRUE(fs::exists(path("a")));
    EXPECT_NE(recycle({}), 0);
}
