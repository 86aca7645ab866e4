#include "CentralDatabaseFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>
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

// Another program rolls back, empties or moves the database just when this
// one has found a picture folder's backup folder and is about to copy the
// picture's original into it. Those three checked and deleted without the
// lock, so that the copy went into a folder deleted under it, or was
// deleted with it.
struct SRivalCase {
    const char* name;
    std::function<bool(lvx::CCentralXMLImageHistoryDatabase& other, const fs::path& root)> run;
    // The database folder afterwards, and whether the original is still in it.
    const char* databaseFolder;
    bool originalStays;
};

void PrintTo(const SRivalCase& rival, std::ostream* out)
{
    *out << rival.name;
}

class DatabaseLockRivals : public DatabaseLock, public testing::WithParamInterface<SRivalCase> {};

TEST_P(DatabaseLockRivals, waitForTheBackupBeingMade)
{
    const SRivalCase& rival = GetParam();
    const korvo::P<korvo::IURI> first = picture("pictures/first.jpg", "1");
    const korvo::P<korvo::IURI> second = picture("pictures/second.jpg", "2");
    // The other program made the folder's backup folder in this run.
    const auto otherProgram = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));
    ASSERT_TRUE(otherProgram->createBackup(first.get(), nullptr));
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
        if (other != -1 || !contains(entry, "Copying '"))
            return;
        other = ::fork();
        if (other == 0) {
            inOtherProcess = true;
            ::close(waiting[0]);
            bool done = false;
            try {
                done = rival.run(*otherProgram, root);
            } catch (const korvo::CException&) {
            }
            ::_exit(done ? 0 : 1);
        }
        ::close(waiting[1]);
        // On until the other process waits for this one or is done.
        char signal = 0;
        while (::read(waiting[0], &signal, 1) < 0 && errno == EINTR) {
        }
        ::close(waiting[0]);
    };
    korvo::ILogManager::global = watched;

    korvo::P<korvo::IURI> backup;
    EXPECT_NO_THROW(backup = database->createBackup(second.get(), nullptr));

    ASSERT_GT(other, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program failed";
    EXPECT_TRUE(backup);
    const auto after = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(root / rival.databaseFolder));
    const korvo::P<korvo::IURI> kept = after->getBackup(second.get());
    if (rival.originalStays) {
        ASSERT_TRUE(kept) << "the original is lost";
        EXPECT_EQ(readFile(pathOf(kept.get())), "2");
    } else {
        EXPECT_FALSE(kept);
        EXPECT_FALSE(fs::exists(idFileOf(root / "pictures"))) << "names a backup folder that is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseLockRivals,
    testing::Values(SRivalCase{"rollback",
                               [](lvx::CCentralXMLImageHistoryDatabase& other, const fs::path&) {
                                   other.rollback();
                                   return true;
                               },
                               "db", true},
                    SRivalCase{"removeAll",
                               [](lvx::CCentralXMLImageHistoryDatabase& other, const fs::path&) {
                                   other.removeAll();
                                   return true;
                               },
                               "db", false},
                    SRivalCase{"changeFolder",
                               [](lvx::CCentralXMLImageHistoryDatabase& other, const fs::path& root) {
                                   const korvo::P<korvo::IURI> moved = korvo::nativePathToURI(
                                       testsupport::fromUtf8((root / "moved").string() + "/"));
                                   return other.changeFolder(moved.get(), nullptr,
                                                             [](const korvo::IURI&) { return true; });
                               },
                               "moved/lumivexHistoryDataBase", true}),
    [](const testing::TestParamInfo<SRivalCase>& rivalCase) { return std::string(rivalCase.param.name); });
}
