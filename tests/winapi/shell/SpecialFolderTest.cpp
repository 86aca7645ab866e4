/*
 * Checks how special folder numbers become disk paths on a host that follows the XDG layout. A
 * lookup takes two steps, from the number to an item list and from the list to a path; pathOf
 * joins them and frees the list. Tests set up files, folders or variables under the fixture's home
 * first and then ask, because the answers depend on what exists there.
 */
#include "support/PrivateHome.h"
#include "support/Utf16.h"
#include "winapi/shell32.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using testsupport::utf16;
using testsupport::utf8;

namespace {

class SpecialFolders : public testing::Test, protected testsupport::PrivateHome {
protected:
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a test asks for a folder.
    void writeUserDirs(const std::string& text) { std::ofstream(home + "/.config/user-dirs.dirs") << text; }

    // The disk path of a special folder, or the failure.
    HRESULT pathOf(int csidl, std::string& path)
    {
        ITEMIDLIST* list = nullptr;
        const HRESULT result = SHGetSpecialFolderLocation(nullptr, csidl, &list);
        if (FAILED(result)) {
            EXPECT_EQ(list, nullptr);
            return result;
        }
        std::vector<WCHAR> buffer(4097);
        const BOOL found = SHGetPathFromIDListEx(list, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
        // Freed before the outcome is looked at, so a list without a path is released too. A
        // failed first step leaves path as it was; a failed second step empties it.
        CoTaskMemFree(list);
        path = found ? utf8(buffer.data()) : std::string();
        return found ? S_OK : E_FAIL;
    }
};

struct SUserDirCase {
    int csidl;
    const char* folder; // below HOME, created by the test
};

}

TEST_F(SpecialFolders, userDirectoriesComeFromTheFileOrTheDefaults)
{
    const std::string elsewhere = home + "/elsewhere docs";
    // Accepted here are a leading $HOME, an absolute path, blanks before the name, a comment after
    // the value, escaped quotes and a closing slash, which is dropped. The command, the ${HOME}
    // spelling and the relative path count as unusable.
    writeUserDirs("# written by a tool\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                  "  XDG_DOCUMENTS_DIR=\""
                  + elsewhere
                  + "\"  # trailing comment\n"
                    "XDG_MUSIC_DIR=\"$(touch $HOME/ran)\"\n"
                    "XDG_PICTURES_DIR=\"${HOME}/Bilder\"\n"
                    "XDG_VIDEOS_DIR=relative/videos\n"
                    "XDG_TEMPLATES_DIR=\"$HOME/With \\\"Quotes\\\"/\"\n");
    const SUserDirCase cases[] = {
        {CSIDL_DESKTOPDIRECTORY, "Schreibtisch"},
        {CSIDL_PERSONAL, "elsewhere docs"},
        // Unusable values fall back to the defaults; nothing is ever run.
        {CSIDL_MYMUSIC, "Music"},
        {CSIDL_MYPICTURES, "Pictures"},
        {CSIDL_MYVIDEO, "Videos"},
        {CSIDL_TEMPLATES, "With \"Quotes\""},
    };
    for (const SUserDirCase& entry : cases)
        std::filesystem::create_directories(home + "/" + entry.folder);
    for (const SUserDirCase& entry : cases) {
        std::string path;
        EXPECT_EQ(pathOf(entry.csidl, path), S_OK) << entry.folder;
        EXPECT_EQ(path, home + "/" + entry.folder);
    }
    // The file would exist if the music entry had been handed to a shell.
    EXPECT_FALSE(std::filesystem::exists(home + "/ran"));
}

TEST_F(SpecialFolders, withoutTheFileTheDefaultsApply)
{
    std::filesystem::create_directories(home + "/Desktop");
    std::string path;
    EXPECT_EQ(pathOf(CSIDL_DESKTOPDIRECTORY, path), S_OK);
    EXPECT_EQ(path, home + "/Desktop");
    EXPECT_EQ(pathOf(CSIDL_PROFILE, path), S_OK);
    EXPECT_EQ(path, home);
}

TEST_F(SpecialFolders, aMissingUserFolderIsNotFound)
{
    std::string path;
    EXPECT_EQ(pathOf(CSIDL_MYPICTURES, path), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(SpecialFolders, dataFoldersAreCreatedForTheOwnerOnly)
{
    std::string path;
    ASSERT_EQ(pathOf(CSIDL_LOCAL_APPDATA, path), S_OK);
    EXPECT_EQ(path, home + "/.local/share");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    environment.set("XDG_DATA_HOME", home + "/data");
    ASSERT_EQ(pathOf(CSIDL_LOCAL_APPDATA, path), S_OK);
    EXPECT_EQ(path, home + "/data");
    ASSERT_EQ(pathOf(CSIDL_APPDATA, path), S_OK);
    EXPECT_EQ(path, home + "/.config");
}

TEST_F(SpecialFolders, virtualPlacesHaveListsButNoPath)
{
    ITEMIDLIST* desktop = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    // Two bytes are the terminator alone: the desktop is the root, so its list holds no items.
    EXPECT_EQ(ILGetSize(desktop), 2u);
    ITEMIDLIST* computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    EXPECT_GT(ILGetSize(computer), 2u);
    for (ITEMIDLIST* list : {desktop, computer}) {
        // Starting with a character other than zero shows that the failing call clears the buffer.
        WCHAR buffer[MAX_PATH] = {u'x'};
        EXPECT_FALSE(SHGetPathFromIDListW(list, buffer));
        EXPECT_EQ(buffer[0], 0);
        CoTaskMemFree(list);
    }
}

TEST_F(SpecialFolders, foldersWithoutAPlaceHereAreRefused)
{
    ITEMIDLIST* list = nullptr;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_COMMON_PICTURES, &list), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, nullptr), E_POINTER);
}

TEST_F(SpecialFolders, tempPathEndsWithASeparator)
{
    environment.set("TMPDIR", home + "/tmp");
    WCHAR buffer[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    EXPECT_EQ(utf8(buffer), home + "/tmp/");
    // The length on success leaves out the terminator.
    EXPECT_EQ(length, utf16(home + "/tmp/").size());
    // Too small a buffer: the size needed, with the terminator.
    EXPECT_EQ(GetTempPathW(3, buffer), length + 1);
    // A relative value is passed over for /tmp/, which has five characters.
    environment.set("TMPDIR", "relative");
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 5u);
    EXPECT_EQ(utf8(buffer), "/tmp/");
}
