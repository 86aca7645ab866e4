/*
 * Runs the shell's view of files against a real folder on disk: cursors that walk a folder,
 * objects for single items, the virtual computer and the desktop root. The fixture fills an album
 * folder, and tests reach it either through a file or shellid URI given to a cursor, or by parsing
 * a path into an item ID list and binding a folder to it. Disk items must lead back to file URIs
 * and pass writes on to the disk, while virtual ones keep shellid URIs and refuse writes. The
 * order and sizes of the album's files matter, since many tests step to an item by position.
 */
#include "korvo/Errors.h"
#include "korvo/windows/DiskFileEntry.h"
#include "korvo/windows/ShellDesktopFileObject.h"
#include "korvo/windows/ShellFileObject.h"
#include "korvo/windows/ShellFolder.h"
#include "korvo/windows/ShellFolderCursor.h"
#include "korvo/windows/ShellTestSupport.h"
#include "korvo/windows/WideText.h"
#include "support/ErrorText.h"
#include "winapi/support/Utf.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using korvo::adopt;
using korvo::IFileObject;
using korvo::IFileObjectCursor;
using korvo::IURI;
using korvo::P;
using korvo::win32::CDesktopFileObject;
using korvo::win32::CItemIDList;
using korvo::win32::CShellFileObject;
using korvo::win32::CShellFolder;
using korvo::win32::CShellFolderCursor;
using shelltest::fromUtf8;
using shelltest::textOf;
using shelltest::utf8;

namespace {

// The shell fixture is a base class, so the private home, the registry folder and the global
// system service exist before SetUp runs and outlast the members of this class.
class ShellObjects : public testing::Test, protected shelltest::CShellFixture {
protected:
    void SetUp() override
    {
        // Expected URIs are compared as text, so symbolic links in the temporary path are resolved
        // first; otherwise the same folder could appear under two spellings.
        root = std::filesystem::canonical(folder.path()).string() + "/album";
        std::filesystem::create_directory(root);
        // The ten bytes here and the three of c.png are the sizes that later tests expect.
        std::ofstream(root + "/b.jpg") << "0123456789";
        std::ofstream(root + "/.thumbs") << "hidden";
        std::filesystem::create_directory(root + "/a-sub");
        std::ofstream(root + "/c.png") << "png";
    }

    P<IURI> fileURI(const std::string& path) { return system->nativePathToURI(fromUtf8(path)); }

    // Holds plain strings and a flag, so an entry stays valid after the cursor has moved on.
    struct SListed {
        std::string name;
        std::string uri;
        bool folder;
    };
    // Uses the cursor up: it starts after the current item and leaves the cursor at its end.
    static std::vector<SListed> listAll(IFileObjectCursor& cursor)
    {
        std::vector<SListed> listed;
        while (cursor.next())
            listed.push_back({utf8(cursor.getName()), textOf(cursor.getURI().get()), cursor.isFolder()});
        return listed;
    }

    // The shell object of the computer inside the desktop folder.
    P<CShellFileObject> computerObject()
    {
        // A null list stands for the desktop, the root of the shell's tree. The braces hold the
        // class id under which the shell knows the computer.
        P<CShellFolder> desktop = adopt(new CShellFolder(nullptr));
        P<CItemIDList> computer =
            desktop->parseDisplayName(korvo::String(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
        // The list dies with this function and only its raw pointer is passed on, so the file
        // object has to keep a copy of its own.
        return adopt(new CShellFileObject(desktop, computer->get()));
    }

    std::string root;
};

}

TEST_F(ShellObjects, cursorListsDiskItemsWithTheirFileURIs)
{
    // Opened with a closing slash here and without one in other tests; both forms name the folder.
    CShellFolderCursor cursor(*fileURI(root + "/"));
    // A new cursor stands before the first item.
    EXPECT_EQ(cursor.getURI(), nullptr);
    const std::vector<SListed> listed = listAll(cursor);
    // The album has four entries on disk, and .thumbs is the one left out. A folder's URI ends in
    // a slash and a file's does not.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "a-sub");
    EXPECT_EQ(listed[0].uri, "file://" + root + "/a-sub/");
    EXPECT_TRUE(listed[0].folder);
    EXPECT_EQ(listed[1].name, "b.jpg");
    EXPECT_EQ(listed[1].uri, "file://" + root + "/b.jpg");
    EXPECT_FALSE(listed[1].folder);
    // Hidden files are not listed by the shell.
    EXPECT_EQ(listed[2].name, "c.png");
    // Asking again after the end keeps answering false.
    EXPECT_FALSE(cursor.next());
}

// A folder and a file whose names are no UTF-8 (Latin-1 bytes from an old
// archive) were left out of the shell's listings. They are listed under
// readable names, with URIs that lead back to their bytes.
TEST_F(ShellObjects, namesThatAreNoUtf8AreListedReadablyWithURIsOfTheirBytes)
{
    // The single byte C4 followed by a plain letter is no valid UTF-8 sequence. The letter r is no
    // hex digit, so it ends the escape in the literal.
    const std::string folderPath = root + "/\xC4rger";
    std::filesystem::create_directory(folderPath);
    std::ofstream(folderPath + "/caf\xE9.jpg") << "picture";
    // Turns a URI into the exact bytes of the file name on disk, so the comparison cannot be met
    // by the readable name.
    const auto nativeBytesOf = [this](const IURI& uri) {
        return winapi::fileNameFromUtf16(korvo::win32::wideTextOf(system->uriToNativePath(&uri, false)).c_str());
    };

    CShellFolderCursor album(*fileURI(root));
    std::vector<std::string> names;
    P<IURI> folderURI;
    while (album.next()) {
        names.push_back(utf8(album.getName()));
        // The folder is found by its readable name, and its URI is taken while the cursor still
        // stands on it.
        if (album.isFolder() && names.back() == "\u00C4rger")
            folderURI = album.getURI();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a-sub", "b.jpg", "c.png", "\u00C4rger"}));
    ASSERT_TRUE(folderURI);
    EXPECT_EQ(nativeBytesOf(*folderURI), folderPath + "/");

    // Opening the folder by the URI from the listing shows that the URI finds the real bytes
    // again.
    CShellFolderCursor inside(*folderURI);
    ASSERT_TRUE(inside.next());
    EXPECT_EQ(utf8(inside.getName()), "caf\u00E9.jpg");
    EXPECT_TRUE(inside.isFile());
    EXPECT_EQ(nativeBytesOf(*inside.getURI()), folderPath + "/caf\xE9.jpg");
    // The file holds the seven letters of "picture".
    EXPECT_EQ(inside.getSize(), 7);
    EXPECT_FALSE(inside.next());
}

TEST_F(ShellObjects, cursorAnswersDetailsOfItsCurrentItem)
{
    CShellFolderCursor cursor(*fileURI(root));
    // Two steps lead past a-sub to b.jpg, the ten-byte file that the checks below describe.
    ASSERT_TRUE(cursor.next());
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.getSize(), 10);
    EXPECT_GT(cursor.getModificationTime(), 0);
    EXPECT_EQ(cursor.getAttributes(), 0u);
    EXPECT_TRUE(cursor.isFile());
    EXPECT_FALSE(cursor.isContainer());
    P<IURI> shellURI = cursor.getShellURI();
    ASSERT_TRUE(shellURI);
    EXPECT_EQ(utf8(shellURI->getScheme()), "shellid");
    EXPECT_FALSE(shellURI->isFolder());

    // The item's shellid URI names the same item.
    P<CItemIDList> list = korvo::win32::parseShellURI(*shellURI);
    // The path comes out complete, so the list in a shellid URI runs from the desktop down and is
    // not relative to the cursor's folder.
    EXPECT_EQ(utf8(system->getPathFromItemIDList(list->get(), false)), root + "/b.jpg");
}

TEST_F(ShellObjects, itemsThatCannotBeLoadedArePassedOver)
{
    // The constructor takes the listing, so b.jpg is still in it when the file is removed. next()
    // has to skip the lost item and go on to c.png, neither stopping nor throwing.
    CShellFolderCursor cursor(*fileURI(root));
    // Gone after the listing was taken.
    std::filesystem::remove(root + "/b.jpg");
    const std::vector<SListed> listed = listAll(cursor);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "a-sub");
    EXPECT_EQ(listed[1].name, "c.png");
}

TEST_F(ShellObjects, aFolderThatCannotBeListedYieldsNothing)
{
    // Permission bits do not hold root back, so the listing would succeed and the check would
    // fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    chmod(root.c_str(), 0);
    CShellFolderCursor cursor(*fileURI(root));
    EXPECT_FALSE(cursor.next());
    // Gives the rights back so the temporary folder can be cleaned up. EXPECT_FALSE does not leave
    // the test, so a failed check still gets here.
    chmod(root.c_str(), 0755);
}

TEST_F(ShellObjects, cursorsOpenFoldersByFileOrShellURI)
{
    CShellFolderCursor cursor(*fileURI(root));
    ASSERT_TRUE(cursor.next());
    P<IFileObjectCursor> sub = cursor.getFolderCursor();
    // The sub-folder is empty, so false means that it was opened and had nothing to list.
    EXPECT_FALSE(sub->next());

    CShellFolderCursor byShellURI(*cursor.getShellURI());
    EXPECT_FALSE(byShellURI.next());

    // The URI itself is well formed; it is refused for its scheme. A missing folder fails in the
    // constructor too, not at the first next().
    EXPECT_THROW(CShellFolderCursor(*korvo::createURI(korvo::String("registry:/HKEY_CURRENT_USER/"))),
                 korvo::CURITypeNotSupportedError);
    EXPECT_THROW(CShellFolderCursor(*fileURI(root + "/missing/")), korvo::CError);
    // A file item cannot be walked into.
    ASSERT_TRUE(cursor.next());
    EXPECT_THROW(cursor.getFolderCursor(), korvo::CError);
}

TEST_F(ShellObjects, desktopCursorListsTheComputerAndHome)
{
    CShellFolderCursor desktop(*korvo::createURI(korvo::String("shellid:/")));
    const std::vector<SListed> listed = listAll(desktop);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "Computer");
    // rfind with position 0 tests for a prefix. The digits after it are left open, since they
    // depend on the item's bytes.
    EXPECT_EQ(listed[0].uri.rfind("shellid:/", 0), 0u);
    EXPECT_EQ(listed[1].name, "Home");
    EXPECT_EQ(listed[1].uri, "file://" + home + "/");

    // The URI text from the listing is enough to open the computer. Its drives may come in any
    // order, so the loop only looks for the root folder among them.
    CShellFolderCursor computer(*korvo::createURI(fromUtf8(listed[0].uri)));
    bool rootFound = false;
    while (computer.next())
        rootFound = rootFound || textOf(computer.getURI().get()) == "file:///";
    EXPECT_TRUE(rootFound);
}

TEST_F(ShellObjects, theComputerIsVirtual)
{
    P<CShellFileObject> computer = computerObject();
    EXPECT_TRUE(computer->isFolder());
    EXPECT_TRUE(computer->isFileSystemAncestor());
    EXPECT_EQ(utf8(computer->getName()), "Computer");
    // The computer has no place on disk, so its ordinary URI is its shellid URI. For the same
    // reason size and times answer -1, and writes raise a read-only error.
    EXPECT_EQ(textOf(computer->getURI().get()), textOf(computer->getShellURI().get()));
    EXPECT_TRUE(computer->getURI()->isFolder());
    EXPECT_EQ(computer->getSize(), -1);
    EXPECT_EQ(computer->getAccessTime(), -1);
    EXPECT_EQ(computer->getModificationTime(), -1);
    EXPECT_EQ(computer->getCreationTime(), -1);
    EXPECT_THROW(computer->setAttributes(IFileObject::attributeHidden), korvo::CReadOnlyError);
    EXPECT_THROW(computer->setCreationTime(0), korvo::CReadOnlyError);
}

TEST_F(ShellObjects, writesOfDiskItemsGoToTheDisk)
{
    // The usual way to an item: the desktop parses the full path into a list, a folder is bound to
    // that list, and this folder then parses the bare file name into a list relative to itself.
    P<CShellFolder> desktop = adopt(new CShellFolder(nullptr));
    P<CItemIDList> albumList = desktop->parseDisplayName(fromUtf8(root));
    P<CShellFolder> album = adopt(new CShellFolder(albumList->get()));
    P<CItemIDList> child = album->parseDisplayName(korvo::String("c.png"));
    P<CShellFileObject> picture = adopt(new CShellFileObject(album, child->get()));
    EXPECT_EQ(textOf(picture->getURI().get()), "file://" + root + "/c.png");
    EXPECT_EQ(picture->getSize(), 3);

    picture->setAttributes(IFileObject::attributeReadOnly);
    EXPECT_EQ(picture->getAttributes(), IFileObject::attributeReadOnly);
    struct stat status;
    ASSERT_EQ(stat((root + "/c.png").c_str(), &status), 0);
    // 0222 covers the write bits of owner, group and others. Reading the mode with stat shows that
    // the attribute reached the disk and was not just remembered by the object.
    EXPECT_EQ(status.st_mode & 0222, 0u);
    picture->setAttributes(0);

    // Framework times count microseconds, so this is five seconds earlier than the time found.
    const int64_t created = picture->getCreationTime() - 5000000;
    picture->setCreationTime(created);
    EXPECT_EQ(picture->getCreationTime(), created);
    // A second object for the same item cannot know what was set on the first one, so it has to
    // read the stored time.
    P<CShellFileObject> again = adopt(new CShellFileObject(album, child->get()));
    EXPECT_EQ(again->getCreationTime(), created);
}

TEST_F(ShellObjects, iconsComeFromTheSystemIconList)
{
    P<CShellFolder> desktop = adopt(new CShellFolder(nullptr));
    P<CItemIDList> albumList = desktop->parseDisplayName(fromUtf8(root));
    P<CShellFolder> album = adopt(new CShellFolder(albumList->get()));
    P<CItemIDList> file = album->parseDisplayName(korvo::String("b.jpg"));
    P<CItemIDList> sub = album->parseDisplayName(korvo::String("a-sub"));
    // The flag picks the open look: a folder goes from index 3 to 4 with it, while a file stays at
    // 0 either way.
    EXPECT_EQ(textOf(album->getIconURI(file->get(), false).get()), "winsysicon:0");
    EXPECT_EQ(textOf(album->getIconURI(sub->get(), false).get()), "winsysicon:3");
    EXPECT_EQ(textOf(album->getIconURI(sub->get(), true).get()), "winsysicon:4");
    P<CShellFileObject> subObject = adopt(new CShellFileObject(album, sub->get()));
    EXPECT_EQ(textOf(subObject->getIcon(true).get()), "winsysicon:4");

    // Disk file objects ask the same way.
    EXPECT_EQ(textOf(korvo::win32::getShellIconOfFileURI(*fileURI(root + "/a-sub/"), false).get()), "winsysicon:3");
    EXPECT_EQ(textOf(korvo::win32::getShellIconOfFileURI(*fileURI(root + "/b.jpg"), true).get()), "winsysicon:0");
    // A missing file gives no icon and raises nothing.
    EXPECT_EQ(korvo::win32::getShellIconOfFileURI(*fileURI(root + "/missing.jpg"), false), nullptr);
    // The root folder gets the icon of a fixed drive, not that of a folder.
    EXPECT_EQ(textOf(korvo::win32::getShellIconOfFileURI(*fileURI("/"), false).get()),
              "winsysicon:" + std::to_string(SIID_DRIVEFIXED));
}

TEST_F(ShellObjects, theDesktopObjectIsTheReadOnlyRoot)
{
    P<CDesktopFileObject> desktop = adopt(new CDesktopFileObject);
    EXPECT_EQ(textOf(desktop->getURI().get()), "shellid:/");
    EXPECT_EQ(utf8(desktop->getName()), "Desktop");
    EXPECT_TRUE(desktop->isFolder());
    EXPECT_TRUE(desktop->mayHaveSubFolders());
    EXPECT_TRUE(desktop->isFileSystemAncestor());
    EXPECT_EQ(desktop->getSize(), -1);
    EXPECT_EQ(desktop->getAttributes(), 0u);
    // Refused although 0 is what getAttributes already answers: the call itself is the error, not
    // the value.
    EXPECT_THROW(desktop->setAttributes(0), korvo::CReadOnlyError);
    EXPECT_THROW(desktop->setCreationTime(0), korvo::CReadOnlyError);
    EXPECT_EQ(textOf(desktop->getIcon(false).get()), "winsysicon:3");
}

TEST_F(ShellObjects, parsingAMissingPathFails)
{
    P<CShellFolder> desktop = adopt(new CShellFolder(nullptr));
    EXPECT_THROW(desktop->parseDisplayName(fromUtf8(root + "/nothing")), korvo::CError);
    P<CItemIDList> computer = desktop->parseDisplayName(korvo::String(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
    P<CItemIDList> file = desktop->parseDisplayName(fromUtf8(root + "/b.jpg"));
    // Parsing a path to a file works, but a folder can't be bound to it, and the constructor is
    // what throws.
    EXPECT_THROW(CShellFolder(file->get()), korvo::CError);
    EXPECT_EQ(utf8(desktop->getDisplayNameOf(computer->get(), SHGDN_INFOLDER)), "Computer");
}

TEST_F(ShellObjects, failuresCarryTheirTexts)
{
    P<CShellFolder> desktop = adopt(new CShellFolder(nullptr));
    P<CItemIDList> file = desktop->parseDisplayName(fromUtf8(root + "/b.jpg"));
    P<CShellFileObject> computer = computerObject();
    P<CDesktopFileObject> desktopObject = adopt(new CDesktopFileObject);
    // The message names the object by its URI, so the expected text is built from the URI and not
    // written out.
    const std::string computerText = textOf(computer->getURI().get());
    struct SCase {
        std::function<void()> call;
        std::string text;
    };
    // The lambdas hold references to the locals above, so the table must stay in their scope. Each
    // entry pairs one failing call with its full message.
    const SCase cases[] = {
        {[&] { CShellFolder bound(file->get()); }, "Error binding to shell folder."},
        {[&] { desktop->parseDisplayName(fromUtf8(root + "/nothing")); },
         "Error obtaining ITEMIDLIST from path or name."},
        {[&] { computer->setAttributes(0); },
         "The object (" + computerText + ") is read-only and cannot be changed."},
        {[&] { desktopObject->setCreationTime(0); }, "The object (desktop) is read-only and cannot be changed."},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(testsupport::errorText<korvo::CError>(testCase.call), testCase.text);
    }
}
