#include "CentralDatabaseFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

using centraltest::CentralDatabaseFixture;
using centraltest::filesBelow;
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

    // Once this process logs an entry holding the part, a forked other
    // program runs the work (its exit status: whether the work succeeded)
    // while this one waits until the other waits for it or is done.
    void runRivalAtEntry(const char* part, std::function<bool()> work)
    {
        ASSERT_EQ(::pipe(m_waiting), 0);
        watched->onEntry = [this, part, work = std::move(work)](const std::string& entry) {
            if (m_inRival) {
                const char signal = 1;
                if (contains(entry, "Waiting for another program"))
                    (void)!::write(m_waiting[1], &signal, 1);
                return;
            }
            if (m_rival != -1 || !contains(entry, part))
                return;
            m_rival = ::fork();
            if (m_rival == 0) {
                m_inRival = true;
                ::close(m_waiting[0]);
                bool succeeded = false;
                try {
                    succeeded = work();
                } catch (const korvo::CException&) {
                }
                ::_exit(succeeded ? 0 : 1);
            }
            ::close(m_waiting[1]);
            char signal = 0;
            while (::read(m_waiting[0], &signal, 1) < 0 && errno == EINTR) {
            }
            ::close(m_waiting[0]);
        };
        korvo::ILogManager::global = watched;
    }

    // Whether the other program ran and its work succeeded.
    bool rivalSucceeded()
    {
        int status = -1;
        return m_rival > 0 && ::waitpid(m_rival, &status, 0) == m_rival && WIFEXITED(status)
            && WEXITSTATUS(status) == 0;
    }

    korvo::P<CWatchedLog> watched = korvo::adopt(new CWatchedLog);

private:
    int m_waiting[2] = {-1, -1};
    pid_t m_rival = -1;
    bool m_inRival = false;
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
    runRivalAtEntry("Created backup folder",
                    [&] { return otherProgram->createBackup(second.get(), nullptr) != nullptr; });

    const korvo::P<korvo::IURI> firstBackup = database->createBackup(first.get(), nullptr);

    EXPECT_TRUE(rivalSucceeded()) << "the other process could not save";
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

// A save that waited for another program's move of the database took the
// old folder's lock once the move let it go, and put its backup into the
// old folder, where the stored place of the database no longer led.
TEST_F(DatabaseLock, aSaveThatWaitedForAMoveOfTheDatabaseFollowsItToItsNewFolder)
{
    const korvo::P<korvo::IURI> moved = picture("pictures/moved.jpg", "1");
    ASSERT_TRUE(database->createBackup(moved.get(), nullptr));
    const korvo::P<korvo::IURI> saved = picture("pictures/saved.jpg", "2");
    const auto otherProgram = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));
    runRivalAtEntry("copying file: ", [&] { return otherProgram->createBackup(saved.get(), nullptr) != nullptr; });

    ASSERT_TRUE(
        database->changeFolder(folderURI(root / "moved").get(), nullptr, [](const korvo::IURI&) { return true; }));

    EXPECT_TRUE(rivalSucceeded()) << "the other program could not save";
    // What the next start finds at the stored place.
    const auto next =
        lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(root / "moved/lumivexHistoryDataBase"));
    const korvo::P<korvo::IURI> kept = next->getBackup(saved.get());
    ASSERT_TRUE(kept) << "the original saved while the database moved is lost";
    EXPECT_EQ(readFile(pathOf(kept.get())), "2");
    EXPECT_EQ(readFile(pathOf(next->getBackup(moved.get()).get())), "1");
    EXPECT_EQ(filesBelow(databaseFolder), (std::vector<std::string>{"_lock", "_movedTo"}));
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
    runRivalAtEntry("Copying '", [&] { return rival.run(*otherProgram, root); });

    korvo::P<korvo::IURI> backup;
    EXPECT_NO_THROW(backup = database->createBackup(second.get(), nullptr));

    EXPECT_TRUE(rivalSucceeded()) << "the other program failed";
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
