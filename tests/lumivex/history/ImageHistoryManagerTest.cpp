#include "FakeFolderDialog.h"
#include "lumivex/support/PlatformDiskServices.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/backup/HistoryDataBasePath.h"

#include "korvo/gui/window/FolderDialog.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/RegistryFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using historytest::CFakeFolderDialogFactory;
using historytest::nativePathOf;
using korvo::IURI;
using korvo::P;
using korvo::String;

// A database that only knows its folder; its moves succeed or fail as told
// and are recorded, and one that succeeds has its new folder kept, failing
// when that fails, as the real move does.
class CMovingDatabase : public korvo::CObject, public lvx::IImageHistoryDataBase {
public:
    explicit CMovingDatabase(P<IURI> folder) : m_folder(std::move(folder)) {}

    bool hasCreatedFiles() override { return false; }
    void rollback() override {}
    void removeAll() override {}
    void addCreatedFile(const IURI*) override {}
    void removeBackup(const IURI*) override {}
    P<IURI> getBackup(const IURI*) override { return nullptr; }
    P<IURI> getHistoryFile(const IURI*) override { return nullptr; }
    P<IURI> getBackupFolder(const IURI*) override { return nullptr; }
    P<IURI> createBackup(const IURI*, const IURI*) override { return nullptr; }
    P<IURI> createHistoryFile(const IURI*) override { return nullptr; }
    P<IURI> getFolder() override { return m_folder; }
    bool changeFolder(const IURI* folder, korvo::gui::IWindow*, const lvx::DatabaseFolderKeeper& keepFolder) override
    {
        moves.push_back(nativePathOf(folder));
        const P<IURI> moved = korvo::nativePathToURI(concatLatin1(korvo::uriToNativePath(folder, false), "inner/"));
        if (!movesSucceed || !keepFolder(*moved))
            return false;
        m_folder = moved;
        return true;
    }

    bool movesSucceed = true;
    std::vector<std::string> moves;

private:
    P<IURI> m_folder;
};

class CRecordingMessageBoxes : public korvo::CObject, public korvo::gui::IMessageBoxFactory {
public:
    P<korvo::gui::IMessageBox> createMessageBox(const String&, const String&, int32_t, int32_t) override
    {
        return nullptr;
    }
    int32_t showMessageBox(korvo::gui::IWindow*, const String& title, const String& text, int32_t, int32_t) override
    {
        shown.push_back(testsupport::utf8(title) + ": " + testsupport::utf8(text));
        return korvo::gui::messageBoxAnswerOk;
    }

    std::vector<std::string> shown;
};

class ImageHistoryManager : public testing::Test {
protected:
    ImageHistoryManager()
    {
        korvo::gui::folderDialogFactory = dialogs;
        korvo::gui::messageBoxFactory = messageBoxes;
    }
    ~ImageHistoryManager() override
    {
        korvo::gui::folderDialogFactory = nullptr;
        korvo::gui::messageBoxFactory = nullptr;
    }

    std::string defaultFolder() const { return nativePathOf(lvx::CImageHistoryManager::getDefaultFolder().get()); }
    static std::string storedPath() { return testsupport::utf8(lvx::readHistoryDataBasePath()); }

    historytest::ScopedPlatformDiskServices services;
    const P<CFakeFolderDialogFactory> dialogs = korvo::adopt(new CFakeFolderDialogFactory);
    const P<CRecordingMessageBoxes> messageBoxes = korvo::adopt(new CRecordingMessageBoxes);
    const std::filesystem::path current = services.folder("Backups/lumivexHistoryDataBase");
    const P<CMovingDatabase> database = korvo::adopt(new CMovingDatabase(services.folderURIOf(current)));
    const P<lvx::CImageHistoryManager> manager = korvo::adopt(new lvx::CImageHistoryManager(database));
};

TEST_F(ImageHistoryManager, firstStartMakesTheDefaultFolder)
{
    EXPECT_EQ(storedPath(), "");
    EXPECT_EQ(defaultFolder(), services.home.home + "/.local/share/lumivexHistoryDataBase/");

    const P<lvx::CImageHistoryManager> started = korvo::adopt(new lvx::CImageHistoryManager);

    EXPECT_TRUE(std::filesystem::is_directory(defaultFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(defaultFolder()));
    EXPECT_EQ(nativePathOf(started->getDataBase()->getFolder().get()), defaultFolder());
    EXPECT_TRUE(started->isDefaultFolder());
    EXPECT_FALSE(manager->isDefaultFolder());
}

TEST_F(ImageHistoryManager, theStoredFolderIsReadBackAndUsed)
{
    const std::string stored = services.home.home + "/Data/lumivexHistoryDataBase/";
    ASSERT_TRUE(lvx::writeHistoryDataBasePath(testsupport::fromUtf8(stored)));
    EXPECT_EQ(storedPath(), stored);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(korvo::win32::queryRegistryString(HKEY_CURRENT_USER, u"Software\\Quillomar\\Quillomar Lumivex",
                                                  u"HistoryDataBasePath", bytes));
    EXPECT_EQ(bytes.size(), (stored.size() + 1) * 2) << "UTF-16 with its terminating zero";

    const P<lvx::CImageHistoryManager> started = korvo::adopt(new lvx::CImageHistoryManager);

    EXPECT_EQ(nativePathOf(started->getDataBase()->getFolder().get()), stored);
    EXPECT_TRUE(std::filesystem::is_directory(stored));
    EXPECT_FALSE(started->isDefaultFolder());
}

TEST_F(ImageHistoryManager, aChosenFolderIsStoredAfterTheMove)
{
    const std::filesystem::path chosen = services.folder("Data");
    dialogs->dialog->chosen = services.folderURIOf(chosen);

    manager->changeDatabaseFolder(false, nullptr);

    EXPECT_EQ(dialogs->dialog->openedAt, current.string() + "/");
    EXPECT_EQ(dialogs->dialog->title, "Change backup database location");
    EXPECT_EQ(database->moves, std::vector<std::string>{chosen.string() + "/"});
    EXPECT_EQ(storedPath(), chosen.string() + "/inner/");
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(ImageHistoryManager, resetMovesToTheDefaultFolderWithoutDialog)
{
    manager->changeDatabaseFolder(true, nullptr);
    EXPECT_EQ(dialogs->created, 0);
    EXPECT_EQ(database->moves, std::vector<std::string>{defaultFolder()});
    EXPECT_EQ(storedPath(), defaultFolder() + "inner/");
}

TEST_F(ImageHistoryManager, aCancelledDialogOrAFailedMoveStoresNothing)
{
    manager->changeDatabaseFolder(false, nullptr);
    EXPECT_EQ(dialogs->created, 1);
    EXPECT_TRUE(database->moves.empty());

    database->movesSucceed = false;
    manager->changeDatabaseFolder(true, nullptr);
    EXPECT_EQ(database->moves.size(), 1u);
    EXPECT_EQ(storedPath(), "");
    EXPECT_TRUE(messageBoxes->shown.empty());
}

// Guards against a failed registry write being dropped silently, so that
// after a restart every backup looked lost: the folder is stored during the
// move, and one that cannot be stored fails it (the move tells the user).
TEST_F(ImageHistoryManager, aFolderThatCannotBeStoredFailsTheMove)
{
    // A registry folder below a plain file cannot be made, also by root.
    testsupport::writeText(services.home.home + "/plain", "");
    testsupport::ScopedEnvironment brokenRegistry("KORVO_REGISTRY_DIR", services.home.home + "/plain/registry");
    ASSERT_FALSE(lvx::writeHistoryDataBasePath(String("/anywhere/")));

    manager->changeDatabaseFolder(true, nullptr);

    EXPECT_EQ(database->moves, std::vector<std::string>{defaultFolder()});
    EXPECT_EQ(nativePathOf(database->getFolder()), current.string() + "/");
    EXPECT_TRUE(messageBoxes->shown.empty());
}

}
