/*
 * Checks which folder CSystem names for the user's documents, music, pictures, desktop,
 * application data and temporary files, and in which order it asks its sources. These are the
 * folders below the home folder, the user-dirs file, environment variables and the "Shell Folders"
 * values in the registry. A test usually starts with no source and adds one after another, so each
 * expectation depends on what the earlier lines have set. The answers are compared as address
 * texts that end in "/", or as null where no folder is found.
 */
#include "korvo/ValueStore.h"
#include "korvo/windows/RegistryValueStore.h"
#include "korvo/windows/ShellTestSupport.h"
#include "korvo/windows/System.h"
#include "winapi/shell32.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using korvo::IURI;
using korvo::P;
using shelltest::fromUtf8;
using shelltest::textOf;

namespace {

// The members home, system and environment, which the tests use throughout, come from
// CShellFixture.
class SystemFolders : public testing::Test, protected shelltest::CShellFixture {
protected:
    std::string uriText(const std::string& path) { return "file://" + path; }

    void makeFolders(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            std::filesystem::create_directories(home + "/" + name);
    }

    void setShellFoldersValue(const char* name, const std::string& value)
    {
        // The store is local to this call, so it is closed again before the test asks the system
        // for a folder.
        korvo::win32::CRegistryValueStore store(
            HKEY_CURRENT_USER,
            korvo::String("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            korvo::ValueStoreAccess::readWrite);
        store.setString(korvo::String(name), fromUtf8(value));
    }
};

struct SUserFolderCase {
    int32_t kind;
    const char* expected; // folder below home, or null for none
};

}

TEST_F(SystemFolders, specialFoldersAreFolderURIs)
{
    makeFolders({"Pictures"});
    P<IURI> pictures = system->getSpecialFolder(CSIDL_MYPICTURES);
    EXPECT_EQ(textOf(pictures.get()), uriText(home + "/Pictures/"));
    // No disk folder: null, never an error.
    EXPECT_EQ(system->getSpecialFolder(CSIDL_DRIVES), nullptr);
    EXPECT_EQ(system->getSpecialFolder(CSIDL_DESKTOP), nullptr);
    // Only "Pictures" was made below home. A folder that does not exist gives null, not the path
    // where it would be.
    EXPECT_EQ(system->getSpecialFolder(CSIDL_MYMUSIC), nullptr);
    EXPECT_EQ(system->getSpecialFolder(1234), nullptr);
}

TEST_F(SystemFolders, userFoldersFallBackToTheDocuments)
{
    makeFolders({"Documents", "Music"});
    // Kind 1 finds its own folder. The others, among them -1, end at "Documents" because nothing
    // more fitting exists; the next test shows kind 3 giving the pictures folder once there is
    // one.
    const SUserFolderCase cases[] = {
        {0, "Documents"}, {1, "Music"},     {2, "Documents"}, {3, "Documents"},
        {4, "Documents"}, {5, "Documents"}, {7, "Documents"}, {-1, "Documents"},
    };
    for (const SUserFolderCase& entry : cases) {
        P<IURI> userFolder = system->getUserFolder(entry.kind);
        EXPECT_EQ(textOf(userFolder.get()), uriText(home + "/" + entry.expected + "/")) << entry.kind;
    }
}

TEST_F(SystemFolders, userFoldersFollowTheUserDirectories)
{
    // "Documents" exists as well, so the test shows that the configured pictures folder is
    // preferred to the fallback.
    makeFolders({"Bilder", "Documents"});
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(textOf(system->getUserFolder(3).get()), uriText(home + "/Bilder/"));
}

TEST_F(SystemFolders, withoutDocumentsTheShellFoldersValueIsTaken)
{
    EXPECT_EQ(system->getUserFolder(3), nullptr);
    // The value has no "/" at its end, but the address gets one.
    setShellFoldersValue("Personal", "/srv/papers");
    EXPECT_EQ(textOf(system->getUserFolder(3).get()), "file:///srv/papers/");
}

// An empty value names no folder, never the file-system root.
TEST_F(SystemFolders, emptyShellFoldersValuesCountAsMissing)
{
    setShellFoldersValue("Desktop", "");
    setShellFoldersValue("Personal", "");
    EXPECT_EQ(system->getDesktopFolder(), nullptr);
    EXPECT_EQ(system->getUserFolder(3), nullptr);
}

TEST_F(SystemFolders, desktopFolderComesFromTheUserDirectoriesOrTheRegistry)
{
    EXPECT_EQ(system->getDesktopFolder(), nullptr);
    setShellFoldersValue("Desktop", "/srv/desk/");
    EXPECT_EQ(textOf(system->getDesktopFolder().get()), "file:///srv/desk/");
    // The registry value is still set here, so the changed answer shows that an existing desktop
    // folder goes before it.
    makeFolders({"Desktop"});
    EXPECT_EQ(textOf(system->getDesktopFolder().get()), uriText(home + "/Desktop/"));
}

TEST_F(SystemFolders, localAppDataIsTheDataHomeMadeWhenMissing)
{
    EXPECT_EQ(textOf(system->getLocalAppDataFolder().get()), uriText(home + "/.local/share/"));
    // Asking for the folder has created it, with its parent.
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share"));
    environment.set("XDG_DATA_HOME", home + "/data");
    EXPECT_EQ(textOf(system->getLocalAppDataFolder().get()), uriText(home + "/data/"));
}

TEST_F(SystemFolders, localAppDataFallsBackToTheShellFoldersValues)
{
    // A data home that cannot be made: its parent is a file.
    std::ofstream(home + "/blocker") << "x";
    environment.set("XDG_DATA_HOME", home + "/blocker/data");
    EXPECT_EQ(system->getLocalAppDataFolder(), nullptr);
    setShellFoldersValue("AppData", "/srv/roaming");
    EXPECT_EQ(textOf(system->getLocalAppDataFolder().get()), "file:///srv/roaming/");
    // "AppData" still holds "/srv/roaming". A "Local AppData" value that is present but empty
    // nevertheless ends the search, so the result is null and not the roaming folder.
    setShellFoldersValue("Local AppData", "");
    // An empty value counts as none.
    EXPECT_EQ(system->getLocalAppDataFolder(), nullptr);
    setShellFoldersValue("Local AppData", "/srv/local");
    EXPECT_EQ(textOf(system->getLocalAppDataFolder().get()), "file:///srv/local/");
}

TEST_F(SystemFolders, tempFolderEndsWithASeparator)
{
    // The variable has no "/" at its end; the address gets one, and without the variable "/tmp/"
    // is used.
    environment.set("TMPDIR", home + "/scratch");
    EXPECT_EQ(textOf(system->getTempFolder().get()), uriText(home + "/scratch/"));
    environment.unset("TMPDIR");
    EXPECT_EQ(textOf(system->getTempFolder().get()), "file:///tmp/");
}

TEST_F(SystemFolders, windowsFolderIsASystemFolder)
{
    EXPECT_EQ(textOf(system->getWindowsFolder().get()), "file:///usr/");
}
