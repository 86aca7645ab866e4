/*
 * Checks CSystem's item ID list functions against a small tree on disk. SetUp makes a folder with
 * one file, a link to that file and a link to the folder. Tests get absolute lists through listOf
 * or computer, pass them to the system, and compare the results as paths or raw bytes. Lists go
 * through keep, which leaves freeing them to TearDown, while interface pointers are released by
 * the tests themselves.
 */
#include "korvo/windows/ShellTestSupport.h"
#include "korvo/windows/System.h"
#include "winapi/shell32.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using korvo::IURI;
using korvo::P;
using shelltest::fromUtf8;
using shelltest::textOf;
using shelltest::utf8;

namespace {

// Copies the whole list with its two-byte terminator into a string, so lists at different
// addresses compare by content. A null list gives a readable text instead of a crash.
std::string bytesOf(const ITEMIDLIST* list)
{
    return list ? std::string(reinterpret_cast<const char*>(list), ILGetSize(list)) : "<null>";
}

class SystemShell : public testing::Test, protected shelltest::CShellFixture {
protected:
    void SetUp() override
    {
        // Following a link yields a path without links. The root must be free of them too, or the
        // comparisons would fail where the temporary folder lies behind one.
        root = std::filesystem::canonical(folder.path()).string();
        std::filesystem::create_directory(root + "/pictures");
        std::ofstream(root + "/pictures/a.jpg") << "jpeg";
        std::filesystem::create_symlink(root + "/pictures/a.jpg", root + "/shortcut");
        std::filesystem::create_directory_symlink(root + "/pictures", root + "/folder-link");
    }
    void TearDown() override
    {
        for (ITEMIDLIST* list : lists)
            system->freeShellMemory(list);
    }

    // The absolute list of a disk path, freed after the test.
    ITEMIDLIST* listOf(const std::string& path)
    {
        IShellFolder* desktop = static_cast<IShellFolder*>(system->getDesktopShellFolder());
        EXPECT_NE(desktop, nullptr);
        // ParseDisplayName takes a writable wide string, hence a local copy and its data().
        std::u16string name = testsupport::utf16(path);
        ITEMIDLIST* list = nullptr;
        // The ASSERT macros return without a value and can't be used in a function that returns
        // one, so a failure is recorded and the test goes on.
        EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &list, nullptr), S_OK) << path;
        desktop->Release();
        return keep(list);
    }
    // Keep each list once only: TearDown frees every entry, so a second entry would free the same
    // memory twice.
    ITEMIDLIST* keep(ITEMIDLIST* list)
    {
        lists.push_back(list);
        return list;
    }
    // A list of one item below the desktop, for a folder that has no path on disk.
    ITEMIDLIST* computer()
    {
        ITEMIDLIST* list = nullptr;
        EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &list), S_OK);
        return keep(list);
    }

    std::string root;
    std::vector<ITEMIDLIST*> lists;
};

}

TEST_F(SystemShell, splitGivesTheParentAndTheLastItem)
{
    ITEMIDLIST* file = listOf(root + "/pictures/a.jpg");
    ITEMIDLIST* last = nullptr;
    ITEMIDLIST* parent = keep(system->splitItemIDList(file, &last));
    // The last item is an allocation of its own, apart from the parent, and needs its own entry.
    keep(last);
    EXPECT_EQ(system->getPathFromItemIDList(parent, false), fromUtf8(root + "/pictures/"));
    ASSERT_NE(last, nullptr);
    // Both parts end in a two-byte terminator but the whole list has just one. With a parent of 60
    // bytes and a last item of 22, the file's list has 80.
    EXPECT_EQ(ILGetSize(parent) + ILGetSize(last) - 2, ILGetSize(file));
    // The last item begins where the parent's terminator stands, at byte 58 in that example, and
    // runs to the end of the list.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(file) + ILGetSize(parent) - 2, last, ILGetSize(last)), 0);
    // The out parameter is optional; without it the parent must come out the same.
    ITEMIDLIST* withoutLast = keep(system->splitItemIDList(file, nullptr));
    EXPECT_EQ(bytesOf(withoutLast), bytesOf(parent));
}

TEST_F(SystemShell, splittingOneItemGivesTheDesktopAndThatItem)
{
    ITEMIDLIST* list = computer();
    ITEMIDLIST* last = nullptr;
    ITEMIDLIST* parent = keep(system->splitItemIDList(list, &last));
    keep(last);
    // Two bytes are the terminator alone, which is the empty list.
    EXPECT_EQ(ILGetSize(parent), 2u);
    EXPECT_EQ(bytesOf(last), bytesOf(list));
    // The desktop splits into two empty lists.
    ITEMIDLIST* again = keep(system->splitItemIDList(parent, &last));
    keep(last);
    EXPECT_EQ(ILGetSize(again), 2u);
    EXPECT_EQ(ILGetSize(last), 2u);
}

TEST_F(SystemShell, copiesAreNewShellMemory)
{
    ITEMIDLIST* list = listOf(root);
    ITEMIDLIST* copy = keep(system->copyItemIDList(list));
    EXPECT_NE(copy, list);
    EXPECT_EQ(bytesOf(copy), bytesOf(list));
    EXPECT_EQ(system->copyItemIDList(nullptr), nullptr);
    void* block = system->allocShellMemory(32);
    ASSERT_NE(block, nullptr);
    // Writes to the full size asked for, so a block that is too small can show up.
    std::memset(block, 0xAB, 32);
    EXPECT_EQ(system->freeShellMemory(block), 0);
}

TEST_F(SystemShell, pathsOfFoldersEndWithASeparator)
{
    EXPECT_EQ(utf8(system->getPathFromItemIDList(listOf(root + "/pictures"), false)), root + "/pictures/");
    EXPECT_EQ(utf8(system->getPathFromItemIDList(listOf(root + "/pictures/a.jpg"), false)),
              root + "/pictures/a.jpg");
    P<IURI> uri = system->getURIFromItemIDList(listOf(root + "/pictures"), false);
    // root begins with a slash, which makes the third one after "file:". The comparison holds
    // while root has no character that a URI would escape.
    EXPECT_EQ(textOf(uri.get()), "file://" + root + "/pictures/");
}

TEST_F(SystemShell, aFolderWithoutADiskPathStaysNull)
{
    // Regression: a separator alone would name the file-system root.
    EXPECT_TRUE(system->getPathFromItemIDList(computer(), false).isNull());
    EXPECT_EQ(system->getURIFromItemIDList(computer(), false), nullptr);
    ITEMIDLIST* desktop = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    EXPECT_TRUE(system->getPathFromItemIDList(keep(desktop), true).isNull());
}

TEST_F(SystemShell, bindsToFoldersButNotToFiles)
{
    auto* folderObject =
        static_cast<IShellFolder*>(system->bindToObject(listOf(root + "/pictures"), IID_IShellFolder));
    ASSERT_NE(folderObject, nullptr);
    folderObject->Release();
    // A file's list is valid but can't be opened as a folder, so the result is null.
    EXPECT_EQ(system->bindToObject(listOf(root + "/pictures/a.jpg"), IID_IShellFolder), nullptr);
    // The empty list is the desktop itself.
    ITEMIDLIST* desktop = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    auto* desktopFolder = static_cast<IShellFolder*>(system->bindToObject(keep(desktop), IID_IShellFolder));
    ASSERT_NE(desktopFolder, nullptr);
    desktopFolder->Release();
    // An interface the desktop folder doesn't offer gives null as well. The list is still valid
    // here because it is freed in TearDown.
    EXPECT_EQ(system->bindToObject(desktop, IID_IMalloc), nullptr);
}

TEST_F(SystemShell, bindsToTheParentFolder)
{
    ITEMIDLIST* last = nullptr;
    auto* parent = static_cast<IShellFolder*>(
        system->bindToParentFolder(listOf(root + "/pictures/a.jpg"), IID_IShellFolder, &last));
    ASSERT_NE(parent, nullptr);
    keep(last);
    STRRET name{};
    // The last item is relative to its parent, so the parent folder is the one to ask for its
    // name. SHGDN_INFOLDER gives the name without the path.
    ASSERT_EQ(parent->GetDisplayNameOf(last, SHGDN_INFOLDER, &name), S_OK);
    LPWSTR text = nullptr;
    ASSERT_EQ(StrRetToStrW(&name, last, &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"a.jpg");
    // StrRetToStrW allocates the text and leaves it to the caller to free with CoTaskMemFree.
    CoTaskMemFree(text);
    parent->Release();
    // A failed bind frees the last item and says so.
    last = reinterpret_cast<ITEMIDLIST*>(&name);
    // last was set to a non-null address beforehand, so finding null afterwards proves that the
    // call cleared it.
    EXPECT_EQ(system->bindToParentFolder(listOf(root + "/pictures/a.jpg"), IID_IMalloc, &last), nullptr);
    EXPECT_EQ(last, nullptr);
}

TEST_F(SystemShell, linksResolveThroughTheirTarget)
{
    ITEMIDLIST* link = listOf(root + "/shortcut");
    ITEMIDLIST* target = keep(system->getLinkTarget(link, false));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(utf8(system->getPathFromItemIDList(target, false)), root + "/pictures/a.jpg");
    // The flag decides whether a link is followed: true gives the target's path, false the path of
    // the link itself.
    EXPECT_EQ(utf8(system->getPathFromItemIDList(link, true)), root + "/pictures/a.jpg");
    EXPECT_EQ(utf8(system->getPathFromItemIDList(link, false)), root + "/shortcut");
    // A linked folder is a folder once followed.
    EXPECT_EQ(utf8(system->getPathFromItemIDList(listOf(root + "/folder-link"), true)), root + "/pictures/");

    ITEMIDLIST* plain = listOf(root + "/pictures/a.jpg");
    // For an item that is no link, the flag chooses between null and a fresh copy of the list.
    EXPECT_EQ(system->getLinkTarget(plain, false), nullptr);
    ITEMIDLIST* copy = keep(system->getLinkTarget(plain, true));
    EXPECT_EQ(bytesOf(copy), bytesOf(plain));
    auto* shellLink = static_cast<IShellLinkW*>(system->getUIObjectOf(link, IID_IShellLinkW, nullptr));
    ASSERT_NE(shellLink, nullptr);
    shellLink->Release();
    // Only a link offers IShellLinkW, so asking a plain file for it gives null.
    EXPECT_EQ(system->getUIObjectOf(plain, IID_IShellLinkW, nullptr), nullptr);
}
