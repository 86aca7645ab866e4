/*
 * Checks the shell namespace: the desktop, the computer with its volumes, and the disk folders
 * below them. The fixture builds a small tree on disk and fetches the desktop folder. Tests then
 * parse a path into an absolute list or a name into a child list, bind lists to folders, and
 * compare names, attributes, paths and link targets. Small owner types release lists and COM
 * objects even when an assertion ends a test early. SHGetFileInfoW and StrRetToStrW are checked at
 * the end.
 */
#include "support/ItemIdLists.h"
#include "support/TemporaryFolder.h"
#include "support/Utf16.h"
#include "winapi/shell32.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using testsupport::makeList;
using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::utf8;

namespace {

// Releases a COM object at the end of a scope.
template <typename T>
struct SReleaser {
    // Adds no reference of its own, so whatever is stored here must arrive with one that the
    // destructor may give up.
    T* object = nullptr;
    ~SReleaser()
    {
        if (object)
            object->Release();
    }
    T* operator->() const { return object; }
    // For calls that return an interface through void**. Storing overwrites the pointer without
    // releasing it, so the holder should be empty.
    void** out() { return reinterpret_cast<void**>(&object); }
};

// Owns one item id list. Copying is deleted because two owners would free the same memory, and
// that leaves no move either, so functions return it as a freshly built temporary. An empty holder
// is fine, since CoTaskMemFree ignores null.
struct SList {
    ITEMIDLIST* list = nullptr;
    SList() = default;
    explicit SList(ITEMIDLIST* taken) : list(taken) {}
    SList(const SList&) = delete;
    SList& operator=(const SList&) = delete;
    ~SList() { CoTaskMemFree(list); }
};

std::string pathOfList(const ITEMIDLIST* list)
{
    std::vector<WCHAR> buffer(4097);
    if (!SHGetPathFromIDListEx(list, buffer.data(), static_cast<DWORD>(buffer.size()), 0))
        return "<none>";
    return utf8(buffer.data());
}

std::u16string wideNameOf(IShellFolder* folder, const ITEMIDLIST* child, SHGDNF flags)
{
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(child, flags, &name)))
        return u"<failed>";
    LPWSTR text = nullptr;
    // A STRRET can carry its name in several forms. StrRetToStrW reduces them to one allocated
    // string, which is copied and then freed here.
    EXPECT_EQ(StrRetToStrW(&name, child, &text), S_OK);
    std::u16string result = text ? text : u"";
    CoTaskMemFree(text);
    return result;
}

std::string nameOf(IShellFolder* folder, const ITEMIDLIST* child, SHGDNF flags)
{
    return utf8(wideNameOf(folder, child, flags));
}

// The attribute word works both ways: it goes in as the mask of what is asked and comes back with
// the bits that are set. The default mask asks for everything.
SFGAOF attributesOf(IShellFolder* folder, const ITEMIDLIST* child, SFGAOF mask = 0xFFFFFFFFu)
{
    SFGAOF attributes = mask;
    const ITEMIDLIST* items[] = {child};
    EXPECT_EQ(folder->GetAttributesOf(1, items, &attributes), S_OK);
    return attributes;
}

std::vector<std::string> namesIn(IShellFolder* folder, SHCONTF flags)
{
    std::vector<std::string> names;
    SReleaser<IEnumIDList> enumerator;
    EXPECT_EQ(folder->EnumObjects(nullptr, flags, &enumerator.object), S_OK);
    // EXPECT_EQ lets the function run on after a failure, so the null check keeps the loop from
    // using a missing enumerator.
    if (!enumerator.object)
        return names;
    ITEMIDLIST* child = nullptr;
    // The fetched count may be null only because one item is asked for at a time. Names keep the
    // enumerator's order, which the sorting checks rely on.
    while (enumerator->Next(1, &child, nullptr) == S_OK) {
        names.push_back(nameOf(folder, child, SHGDN_INFOLDER));
        CoTaskMemFree(child);
    }
    return names;
}

// A disk folder with a file, a sub-folder, a hidden file and two links.
class ShellFolders : public testing::Test {
protected:
    void SetUp() override
    {
        // Resolved up front because the tests compare whole paths, and a temporary folder reached
        // through a link could otherwise be spelled in two ways.
        root = std::filesystem::canonical(folder.path()).string();
        std::ofstream(root + "/b.txt") << "text";
        std::filesystem::create_directory(root + "/a-folder");
        std::ofstream(root + "/a-folder/inner.txt") << "inner";
        std::ofstream(root + "/.hidden") << "hidden";
        std::filesystem::create_directory_symlink(root + "/a-folder", root + "/link");
        // "gone" is never created, so this link has no target.
        std::filesystem::create_symlink(root + "/gone", root + "/broken");
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can use
        // the desktop without checking it.
        ASSERT_EQ(SHGetDesktopFolder(&desktop.object), S_OK);
    }

    SList parse(const std::string& path) { return parseWide(utf16(path)); }

    // Takes the name by value because ParseDisplayName wants a writable buffer.
    SList parseWide(std::u16string name)
    {
        SList list;
        EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &list.list, nullptr), S_OK)
            << utf8(name);
        // Hands the pointer to the returned owner and leaves null behind, so the local holder
        // frees nothing.
        return SList(std::exchange(list.list, nullptr));
    }

    // The folder of the temporary root.
    void bindRoot(SReleaser<IShellFolder>& folderObject)
    {
        // Freed when this helper returns, so the bound folder must not depend on the caller's list
        // staying alive.
        const SList list = parse(root);
        // ASSERT_EQ works only in a function returning void, hence the result parameter. A failure
        // here leaves this helper but not the calling test.
        ASSERT_EQ(desktop->BindToObject(list.list, nullptr, IID_IShellFolder, folderObject.out()), S_OK);
    }

    SList child(IShellFolder* parent, const std::string& name) { return childByWideName(parent, utf16(name)); }

    // The result is relative to the parent, so it is only meaningful in calls on that same folder,
    // unlike the absolute lists from parse.
    SList childByWideName(IShellFolder* parent, std::u16string wide)
    {
        SList list;
        EXPECT_EQ(parent->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &list.list, nullptr), S_OK);
        return SList(std::exchange(list.list, nullptr));
    }

    TemporaryFolder folder;
    std::string root;
    SReleaser<IShellFolder> desktop;
};

}

TEST_F(ShellFolders, desktopHoldsTheComputerAndHome)
{
    EXPECT_EQ(namesIn(desktop.object, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (std::vector<std::string>{"Computer", "Home"}));
    // Both entries are folders, so asking for non-folders alone leaves nothing.
    EXPECT_TRUE(namesIn(desktop.object, SHCONTF_NONFOLDERS).empty());
}

TEST_F(ShellFolders, computerHoldsTheVolumes)
{
    ITEMIDLIST* computerList = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computerList), S_OK);
    const SList computerOwner(computerList);
    SFGAOF attributes = attributesOf(desktop.object, computerList);
    EXPECT_TRUE(attributes & SFGAO_FOLDER);
    // The computer is a folder with no place on disk, so it has neither the file system attribute
    // nor a path.
    EXPECT_FALSE(attributes & SFGAO_FILESYSTEM);
    EXPECT_EQ(pathOfList(computerList), "<none>");

    SReleaser<IShellFolder> computer;
    ASSERT_EQ(desktop->BindToObject(computerList, nullptr, IID_IShellFolder, computer.out()), S_OK);
    std::vector<std::string> roots;
    SReleaser<IEnumIDList> enumerator;
    ASSERT_EQ(computer->EnumObjects(nullptr, SHCONTF_FOLDERS, &enumerator.object), S_OK);
    ITEMIDLIST* volume = nullptr;
    while (enumerator->Next(1, &volume, nullptr) == S_OK) {
        roots.push_back(nameOf(computer.object, volume, SHGDN_FORPARSING | SHGDN_INFOLDER));
        EXPECT_TRUE(attributesOf(computer.object, volume) & SFGAO_FILESYSTEM);
        CoTaskMemFree(volume);
    }
    std::vector<WCHAR> buffer(4096);
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    size_t volumeCount = 0;
    // Each volume string ends with a zero, and the returned length leaves out the extra one that
    // closes the block. Counting zeros therefore counts volumes: "/" and "/mnt" give length 7 with
    // two zeros.
    for (DWORD i = 0; i < length; ++i)
        volumeCount += buffer[i] == 0;
    EXPECT_EQ(roots.size(), volumeCount);
    EXPECT_NE(std::find(roots.begin(), roots.end(), "/"), roots.end());
}

TEST_F(ShellFolders, diskPathsGoThroughComputerAndVolume)
{
    const std::string paths[] = {root, root + "/b.txt", root + "/a-folder/inner.txt", root + "/link", "/"};
    ITEMIDLIST* computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    const SList computerOwner(computer);
    // Leaves out the two-byte terminator, so what remains can be compared as the beginning of a
    // longer list.
    const UINT computerSize = ILGetSize(computer) - 2;
    for (const std::string& path : paths) {
        const SList list = parse(path);
        ASSERT_NE(list.list, nullptr);
        EXPECT_EQ(std::memcmp(list.list, computer, computerSize), 0) << path;
        EXPECT_EQ(pathOfList(list.list), path);
    }
    // Trailing separators and "." segments give the same list.
    const SList plain = parse(root + "/a-folder");
    const SList written = parse(root + "/./a-folder/");
    ASSERT_EQ(ILGetSize(plain.list), ILGetSize(written.list));
    EXPECT_EQ(std::memcmp(plain.list, written.list, ILGetSize(plain.list)), 0);
}

TEST_F(ShellFolders, parsingRefusesWhatNamesNothing)
{
    struct SCase {
        std::string name;
        HRESULT result;
    };
    // A missing or relative name counts as not found, while ".." and the empty name are invalid
    // arguments. The ".." case is refused although the path would lead to an existing file.
    const SCase cases[] = {
        {root + "/missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"relative/path", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {root + "/a-folder/../b.txt", E_INVALIDARG},
        {"", E_INVALIDARG},
    };
    for (const SCase& entry : cases) {
        std::u16string name = utf16(entry.name);
        // Starts as a pointer that is not null, so the check below proves that a failed parse
        // clears the output.
        ITEMIDLIST* list = reinterpret_cast<ITEMIDLIST*>(&name);
        EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &list, nullptr), entry.result)
            << entry.name;
        EXPECT_EQ(list, nullptr);
    }
}

TEST_F(ShellFolders, diskFoldersListTheirEntriesSortedWithoutHiddenOnes)
{
    SReleaser<IShellFolder> folderObject;
    bindRoot(folderObject);
    EXPECT_EQ(namesIn(folderObject.object, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (std::vector<std::string>{"a-folder", "b.txt", "broken", "link"}));
    // A link is sorted by its target: "link" leads to a folder and counts as one, while "broken"
    // leads nowhere and is listed with the files.
    EXPECT_EQ(namesIn(folderObject.object, SHCONTF_FOLDERS), (std::vector<std::string>{"a-folder", "link"}));
    EXPECT_EQ(namesIn(folderObject.object, SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN),
              (std::vector<std::string>{".hidden", "b.txt", "broken"}));
}

// Names in a legacy encoding (bytes that are no UTF-8) were left out of every
// listing. They are listed under a readable name, keep their bytes in their
// parse names and paths, and are found again by those.
TEST_F(ShellFolders, namesThatAreNoUtf8AreListedReadablyAndKeepTheirBytes)
{
    struct SCase {
        std::string bytes;
        std::u16string shown;
        SFGAOF kind;
    };
    // A stray byte is shown as the character with the same number, so 0xE9 becomes U+00E9. 0x85
    // would be a control character there and is shown as U+FFFD instead.
    const SCase cases[] = {
        {"caf\xE9.jpg", u"caf\u00E9.jpg", SFGAO_STREAM},
        {"\xC4rger", u"\u00C4rger", SFGAO_FOLDER},
        {"x\x85y.png", u"x\uFFFDy.png", SFGAO_STREAM},
    };
    for (const SCase& entry : cases) {
        if (entry.kind == SFGAO_FOLDER)
            std::filesystem::create_directory(root + "/" + entry.bytes);
        else
            std::ofstream(root + "/" + entry.bytes) << "picture";
    }
    SReleaser<IShellFolder> folderObject;
    bindRoot(folderObject);
    // The order follows character values, not a language's alphabet, so the name starting with
    // U+00C4 comes after "x".
    EXPECT_EQ(namesIn(folderObject.object, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (std::vector<std::string>{"a-folder", "b.txt", "broken", "caf\u00E9.jpg", "link", "x\uFFFDy.png",
                                        "\u00C4rger"}));
    for (const SCase& entry : cases) {
        SCOPED_TRACE(utf8(entry.shown));
        // Unlike the shown name, this form can be turned back into the original bytes, so it is
        // the one used to find the entry again.
        const std::u16string parseName = winapi::utf16FromFileName(entry.bytes);
        const SList list = childByWideName(folderObject.object, parseName);
        ASSERT_NE(list.list, nullptr);
        EXPECT_EQ(wideNameOf(folderObject.object, list.list, SHGDN_INFOLDER), entry.shown);
        // The flags choose between three names: SHGDN_INFOLDER alone gives the readable one,
        // adding SHGDN_FORPARSING gives the reversible one, and SHGDN_FORPARSING alone gives the
        // full path.
        EXPECT_EQ(wideNameOf(folderObject.object, list.list, SHGDN_INFOLDER | SHGDN_FORPARSING), parseName);
        const std::u16string path = winapi::utf16FromFileName(root + "/" + entry.bytes);
        EXPECT_EQ(wideNameOf(folderObject.object, list.list, SHGDN_FORPARSING), path);
        EXPECT_EQ(attributesOf(folderObject.object, list.list) & entry.kind, entry.kind);

        const SList absolute = parseWide(path);
        ASSERT_NE(absolute.list, nullptr);
        std::vector<WCHAR> buffer(4097);
        ASSERT_TRUE(SHGetPathFromIDListEx(absolute.list, buffer.data(), static_cast<DWORD>(buffer.size()), 0));
        // Completes the round trip: the path taken from the list converts back to the exact bytes
        // on disk.
        EXPECT_EQ(winapi::fileNameFromUtf16(buffer.data()), root + "/" + entry.bytes);
        SHFILEINFOW info{};
        ASSERT_NE(SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
        EXPECT_EQ(std::u16string(info.szDisplayName), entry.shown);
    }
}

TEST_F(ShellFolders, enumerationSkipsAndResets)
{
    SReleaser<IShellFolder> folderObject;
    bindRoot(folderObject);
    SReleaser<IEnumIDList> enumerator;
    ASSERT_EQ(folderObject->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &enumerator.object), S_OK);
    ITEMIDLIST* items[8] = {};
    ULONG fetched = 0;
    EXPECT_EQ(enumerator->Skip(1), S_OK);
    // Of the four visible entries one was skipped, so asking for eight yields three, and S_FALSE
    // says that fewer came than were asked for.
    EXPECT_EQ(enumerator->Next(8, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    EXPECT_EQ(nameOf(folderObject.object, items[0], SHGDN_INFOLDER), "b.txt");
    for (ULONG i = 0; i < fetched; ++i)
        CoTaskMemFree(items[i]);
    // Nothing is left to skip at the end, hence S_FALSE. Reset then goes back to the first entry,
    // not to the place after the earlier skip.
    EXPECT_EQ(enumerator->Skip(1), S_FALSE);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    EXPECT_EQ(enumerator->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(nameOf(folderObject.object, items[0], SHGDN_INFOLDER), "a-folder");
    CoTaskMemFree(items[0]);
}

TEST_F(ShellFolders, attributesAndNamesOfDiskItems)
{
    SReleaser<IShellFolder> folderObject;
    bindRoot(folderObject);
    // Bits in "set" must be on and bits in "clear" must be off. A bit in neither is not checked.
    struct SCase {
        const char* name;
        SFGAOF set;
        SFGAOF clear;
    };
    // "link" takes the folder attribute from its target and adds SFGAO_LINK. "broken" has no
    // target to take it from but still belongs to the file system.
    const SCase cases[] = {
        {"b.txt", SFGAO_FILESYSTEM | SFGAO_STREAM, SFGAO_FOLDER | SFGAO_HIDDEN | SFGAO_LINK},
        {"a-folder", SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR, SFGAO_STREAM | SFGAO_LINK},
        {".hidden", SFGAO_FILESYSTEM | SFGAO_HIDDEN, SFGAO_FOLDER},
        {"link", SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_LINK, SFGAO_STREAM},
        {"broken", SFGAO_FILESYSTEM | SFGAO_LINK, SFGAO_FOLDER},
    };
    for (const SCase& entry : cases) {
        const SList list = child(folderObject.object, entry.name);
        const SFGAOF attributes = attributesOf(folderObject.object, list.list);
        EXPECT_EQ(attributes & entry.set, entry.set) << entry.name;
        EXPECT_EQ(attributes & entry.clear, 0u) << entry.name;
        EXPECT_EQ(nameOf(folderObject.object, list.list, SHGDN_INFOLDER), entry.name);
        EXPECT_EQ(nameOf(folderObject.object, list.list, SHGDN_FORPARSING), root + "/" + entry.name);
    }
    // The mask limits what is answered.
    const SList file = child(folderObject.object, "b.txt");
    // The file also has SFGAO_FILESYSTEM, but the mask doesn't ask for it, so SFGAO_STREAM comes
    // back alone.
    EXPECT_EQ(attributesOf(folderObject.object, file.list, SFGAO_FOLDER | SFGAO_STREAM), SFGAO_STREAM);
}

TEST_F(ShellFolders, onlyFoldersCanBeBound)
{
    SReleaser<IShellFolder> folderObject;
    bindRoot(folderObject);
    const SList file = child(folderObject.object, "b.txt");
    // Not null at first, so the check after the failed bind shows that the output was cleared.
    void* object = &folderObject;
    EXPECT_TRUE(FAILED(folderObject->BindToObject(file.list, nullptr, IID_IShellFolder, &object)));
    EXPECT_EQ(object, nullptr);
    const SList nested = child(folderObject.object, "a-folder");
    SReleaser<IShellFolder> inner;
    ASSERT_EQ(folderObject->BindToObject(nested.list, nullptr, IID_IShellFolder, inner.out()), S_OK);
    EXPECT_EQ(namesIn(inner.object, SHCONTF_NONFOLDERS), (std::vector<std::string>{"inner.txt"}));
    SReleaser<IShellIcon> icon;
    // A second interface on the same folder with its own reference, so both holders release
    // independently.
    ASSERT_EQ(inner->QueryInterface(IID_IShellIcon, icon.out()), S_OK);
    const SList innerFile = child(inner.object, "inner.txt");
    // Begins at -1 so that an index left unwritten can't pass for a real icon.
    int index = -1;
    EXPECT_EQ(icon->GetIconOf(innerFile.list, 0, &index), S_OK);
    EXPECT_EQ(index, SIID_DOCNOASSOC);
}

TEST_F(ShellFolders, symbolicLinksAreShellLinks)
{
    SReleaser<IShellFolder> folderObject;
    bindRoot(folderObject);
    const SList link = child(folderObject.object, "link");
    const ITEMIDLIST* items[] = {link.list};
    SReleaser<IShellLinkW> shellLink;
    ASSERT_EQ(folderObject->GetUIObjectOf(nullptr, 1, items, IID_IShellLinkW, nullptr, shellLink.out()), S_OK);
    SList target;
    ASSERT_EQ(shellLink->GetIDList(&target.list), S_OK);
    // The link yields an absolute list of its target, so it converts to a path without the folder
    // the link lies in.
    EXPECT_EQ(pathOfList(target.list), root + "/a-folder");

    const SList broken = child(folderObject.object, "broken");
    items[0] = broken.list;
    SReleaser<IShellLinkW> brokenLink;
    ASSERT_EQ(folderObject->GetUIObjectOf(nullptr, 1, items, IID_IShellLinkW, nullptr, brokenLink.out()), S_OK);
    SList none;
    // A link without a target is still a valid link object. S_FALSE counts as success for FAILED,
    // so callers have to look at the list, which stays null.
    EXPECT_EQ(brokenLink->GetIDList(&none.list), S_FALSE);
    EXPECT_EQ(none.list, nullptr);

    const SList file = child(folderObject.object, "b.txt");
    items[0] = file.list;
    void* object = nullptr;
    // b.txt exists but is no link, so it offers no IShellLinkW, and the icon extractor is refused
    // too.
    EXPECT_EQ(folderObject->GetUIObjectOf(nullptr, 1, items, IID_IShellLinkW, nullptr, &object), E_NOINTERFACE);
    EXPECT_EQ(folderObject->GetUIObjectOf(nullptr, 1, items, IID_IExtractIconW, nullptr, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ShellFolders, malformedListsNameNothing)
{
    // The literals are split because a hex escape takes in every hex digit that follows: written
    // together, "\x1FC" would be one number. "/" is no hex digit, so rootVolume needs no split.
    const std::string computer = "\x1F"
                                 "C";
    const std::string home = "\x1F"
                             "H";
    const std::string rootVolume = "\x2F/";
    // Each list is a proper chain of items whose content is wrong: an unknown letter after the
    // byte that computer and home start with, a volume path that is relative, contains ".." or
    // ends in a slash, a name that is "..", ".", empty or contains a slash, and an item with a
    // different first byte.
    const SList cases[] = {
        SList(makeList({"\x1F"
                        "X"})),
        SList(makeList({computer, "\x2Frelative"})),
        SList(makeList({computer, "\x2F/a/../b"})),
        SList(makeList({computer, "\x2F/a/"})),
        SList(makeList({computer, rootVolume, "\x31.."})),
        SList(makeList({computer, rootVolume,
                        "\x31"
                        "a/b"})),
        SList(makeList({computer, rootVolume, "\x31"})),
        SList(makeList({home, "\x31."})),
        SList(makeList({computer, rootVolume, "\x7Fother"})),
    };
    // Path lookup, binding and attributes each have to refuse the list, so a bad one can't get in
    // through any of the three.
    for (const SList& list : cases) {
        EXPECT_EQ(pathOfList(list.list), "<none>");
        void* object = nullptr;
        EXPECT_TRUE(FAILED(desktop->BindToObject(list.list, nullptr, IID_IShellFolder, &object)));
        SFGAOF attributes = SFGAO_FOLDER;
        const ITEMIDLIST* items[] = {list.list};
        EXPECT_TRUE(FAILED(desktop->GetAttributesOf(1, items, &attributes)));
    }
}

TEST_F(ShellFolders, fileInfoOfListsAndPaths)
{
    const SList list = parse(root + "/a-folder");
    SHFILEINFOW info{};
    // SHGFI_ATTR_SPECIFIED makes this field an input mask. Folder and link are asked for, and a
    // plain folder answers with SFGAO_FOLDER only.
    info.dwAttributes = SFGAO_FOLDER | SFGAO_LINK;
    // With SHGFI_PIDL the path parameter carries an item id list, hence the cast through void.
    ASSERT_NE(SHGetFileInfoW(static_cast<LPCWSTR>(static_cast<const void*>(list.list)), 0, &info, sizeof info,
                             SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED
                                 | SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
              0u);
    EXPECT_EQ(utf8(info.szDisplayName), "a-folder");
    EXPECT_EQ(info.dwAttributes, SFGAO_FOLDER);
    EXPECT_EQ(info.iIcon, SIID_FOLDER);

    const std::u16string path = utf16(root + "/a-folder");
    // SHGFI_OPENICON switches the same folder from SIID_FOLDER to SIID_FOLDEROPEN.
    ASSERT_NE(SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_OPENICON), 0u);
    EXPECT_EQ(info.iIcon, SIID_FOLDEROPEN);
    // The layer makes no icon handles.
    EXPECT_EQ(SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON), 0u);

    SList desktopList;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktopList.list), S_OK);
    // Written again because the earlier call left its answer in this field, which now has to hold
    // the new question.
    info.dwAttributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    const auto* desktopPath = static_cast<LPCWSTR>(static_cast<const void*>(desktopList.list));
    ASSERT_NE(SHGetFileInfoW(desktopPath, 0, &info, sizeof info, 0x20A08), 0u);
    EXPECT_EQ(utf8(info.szDisplayName), "Desktop");
    EXPECT_EQ(info.dwAttributes, SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR);
}

TEST(StrRetToStrW, copiesNarrowNamesAndHandsOverWideOnes)
{
    STRRET narrow{};
    narrow.uType = STRRET_CSTR;
    // The byte 0xE9 widens to U+00E9. The result is a new buffer that the caller frees, since a
    // narrow name can't be handed over as it is.
    std::strcpy(narrow.cStr, "caf\xE9");
    LPWSTR text = nullptr;
    ASSERT_EQ(StrRetToStrW(&narrow, nullptr, &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"caf\u00E9");
    CoTaskMemFree(text);

    STRRET wide{};
    wide.uType = STRRET_WSTR;
    // Three characters hold "ab" and its terminator. CoTaskMemAlloc is needed because the buffer
    // will later be freed with CoTaskMemFree.
    wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(3 * sizeof(WCHAR)));
    std::memcpy(wide.pOleStr, u"ab", 3 * sizeof(WCHAR));
    LPWSTR handed = wide.pOleStr;
    ASSERT_EQ(StrRetToStrW(&wide, nullptr, &text), S_OK);
    EXPECT_EQ(text, handed);
    // The pointer itself moves to the caller and the STRRET loses it, so the buffer has one owner
    // and is freed once.
    EXPECT_EQ(wide.pOleStr, nullptr);
    CoTaskMemFree(text);

    STRRET bad{};
    // 7 is none of the STRRET kinds, so the call has no member to read the name from.
    bad.uType = 7;
    EXPECT_EQ(StrRetToStrW(&bad, nullptr, &text), E_INVALIDARG);
}
