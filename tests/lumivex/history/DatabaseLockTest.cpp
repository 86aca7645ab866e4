#include "CentralDatabaseFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

using centraltest::CentralDatabaseFixture;
using centraltest::readFile;
namespace fs = std::filesystem;

namespace {

// Records every entry and hands it to the test as well.
class CWatchedLog : public historytest::CRecordingLogManager {
public:
    void log(int32_t level, const korvo::String& channel, const korvo::String& text, int64_t time) override
    {
        CRecordingLogManager::log(level, channel, text, time);
        if (onEntry)
            onEntry(testsupport::utf8(text));
    }

    std::function<void(const std::string&)> onEntry;
};

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

class DatabaseLock : public CentralDatabaseFixture {
protected:
    void TearDown() override
    {
        watched->onEntry = nullptr;
        CentralDatabaseFixture::TearDown();
    }

    korvo::P<CWatchedLog> watched = korvo::adopt(new CWatchedLog);
};

// Two programs save pictures of one folder into one database. While the
// first has made the folder's backup folder and not yet named it in the
// picture folder, the second saves too: it made a backup folder of its own,
// the last backup-ID file won, and the other backup lay where nothing led.
TEST_F(DatabaseLock, twoProcessesSavingPicturesOfOneFolderShareItsBackupFolder)
{
    const korvo::P<korvo::IURI> first = picture("pictures/first.jpg", "1");
    const korvo::P<korvo::IURI> second = picture("pictures/second.jpg", "2");
    const auto otherProgram = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));
    int waiting[2];
    ASSERT_EQ(::pipe(waiting), 0);
    pid_t other = -1;
    bool inOtherProcess = false;
    watched->onEntry = [&](const std::string& entry) {
        if (inOtherProcess) {
            const char signal = 1;
            if (contains(entry, "Waiting for another program"))
                (void)!::write(waiting[1], &signal, 1);
            return;
        }
        if (other != -1 || !contains(entry, "Created backup folder"))
            return;
        other = ::fork();
        if (other == 0) {
            inOtherProcess = true;
            ::close(waiting[0]);
            bool saved = false;
            try {
                saved = otherProgram->createBackup(second.get(), nullptr) != nullptr;
            } catch (const korvo::CException&) {
            }
            ::_exit(saved ? 0 : 1);
        }
        ::close(waiting[1]);
        // On until the other process waits for this one or has saved.
        char signal = 0;
        while (::read(waiting[0], &signal, 1) < 0 && errno == EINTR) {
        }
        ::close(waiting[0]);
    };
    korvo::ILogManager::global = watched;

    const korvo::P<korvo::IURI> firstBackup = database->createBackup(first.get(), nullptr);

    ASSERT_GT(other, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could not save";
    ASSERT_TRUE(firstBackup);
    const korvo::P<korvo::IURI> secondBackup = database->getBackup(second.get());
    ASSERT_TRUE(secondBackup) << "the second picture's backup is lost";
    EXPECT_EQ(readFile(pathOf(secondBackup.get())), "2");
    EXPECT_EQ(pathOf(secondBackup.get()).parent_path(), pathOf(firstBackup.get()).parent_path());
    EXPECT_EQ(readFile(pathOf(database->getBackup(first.get()).get())), "1");
}

TEST_F(DatabaseLock, aDatabaseFolderThatIsMissingIsCreatedForTheFirstBackup)
{
    fs::remove(databaseFolder);
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg", "untouched");

    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);

    ASSERT_TRUE(backup);
    EXPECT_EQ(readFile(pathOf(backup.get())), "untouched");
    EXPECT_TRUE(fs::is_regular_file(databaseFolder / "_lock"));
}

}
