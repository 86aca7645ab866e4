/*
 * Opens the log of a program run on the real disk and reads the file back as text. Creating a
 * CRunLog starts the file with facts on the program and the system, and entries made through the
 * global log functions then land in it. Normally the file is log.txt and replaces that of the last
 * run; when another run holds it, a random name is used. The fixture installs fresh stream and log
 * managers for each test and restores the old ones.
 */
#include "lumivex/program/RunLog.h"

#include "lumivex/support/HistoryTestSupport.h"

#include "korvo/LogManager.h"
#include "korvo/StreamManager.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "support/FileText.h"
#include "support/ScopedMutexFactory.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

using korvo::P;

// "log_" + one to eight upper-case hexadecimal digits + ".txt".
bool isRandomLogName(const std::string& name)
{
    // Past this check the name has at least 8 characters, as the two parts cannot overlap, so the
    // subtraction below does not wrap round.
    if (!name.starts_with("log_") || !name.ends_with(".txt"))
        return false;
    // Cuts off four characters at each end: "log_1A.txt" has 10, which leaves the 2 characters
    // "1A". For "log_.txt" nothing is left, and the check for empty refuses it.
    const std::string digits = name.substr(4, name.size() - 8);
    return !digits.empty() && digits.size() <= 8
        && digits.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

class CNamedSystem : public historytest::CDiskTestSystem {
public:
    // A fixed name, so the test can look for it in the log whatever system it runs on.
    korvo::String getOSName() override { return korvo::String("Test OS"); }
};

class RunLog : public ::testing::Test {
    testsupport::ScopedMutexFactory m_mutexes;

protected:
    // A real log manager is installed, not a recording one, because the entries have to travel
    // through it into the file.
    RunLog()
        : m_previousStreams(std::exchange(korvo::IStreamManager::global,
                                          korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager)))
        , m_previousLog(
              std::exchange(korvo::ILogManager::global, korvo::adopt<korvo::ILogManager>(new korvo::CLogManager)))
    {
        korvo::IStreamManager::global->addStreamFactory(korvo::adopt(new korvo::win32::CDiskStreamFactory));
    }
    // Restored in the body, while the mutex factory and the system service still exist.
    ~RunLog() override
    {
        korvo::ILogManager::global = m_previousLog;
        korvo::IStreamManager::global = m_previousStreams;
    }

    P<korvo::IURI> folderURI() const
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(m_folder.path().string() + "/"));
    }
    std::string read(const std::filesystem::path& path) const
    {
        // Binary mode keeps the line ends as they are in the file.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    testsupport::ScopedGlobalSystem m_system{korvo::adopt(new CNamedSystem)};
    testsupport::TemporaryFolder m_folder;

private:
    P<korvo::IStreamManager> m_previousStreams;
    P<korvo::ILogManager> m_previousLog;
};

TEST_F(RunLog, holdsOnlyTheCurrentRunStartingWithTheProgramAndSystem)
{
    // Left over from an earlier run; its text must be gone afterwards.
    std::ofstream(m_folder.path() / "log.txt") << "the last run\r\n";
    {
        lvx::CRunLog log(*folderURI(), korvo::String("3.03"));
        EXPECT_EQ(testsupport::textOf(log.getURI().get()), testsupport::textOf(folderURI().get()) + "log.txt");
        // The log object is not passed here: the entry reaches it through the global log manager,
        // so creating the object must have registered it there.
        korvo::logInfo(korvo::String("lvx"), korvo::String("this run"));
    }
    // Read only after the block has ended and the log object is destroyed.
    const std::string text = read(m_folder.path() / "log.txt");
    EXPECT_EQ(text.find("the last run"), std::string::npos);
    EXPECT_NE(text.find("Quillomar Lumivex 3 3.03"), std::string::npos);
    EXPECT_NE(text.find("Test OS"), std::string::npos);
    EXPECT_NE(text.find("Available physical memory: "), std::string::npos);
    EXPECT_NE(text.find("  MB"), std::string::npos);
    EXPECT_NE(text.find("this run"), std::string::npos);
}

TEST_F(RunLog, aLogHeldByAnotherRunMakesItWriteToAnotherName)
{
    const std::string held = (m_folder.path() / "log.txt").string();
    std::ofstream(held) << "the other run\r\n";
    // The share flags let others open the file for reading and writing too, so it is the lock and
    // not a refused open that marks the log as held.
    HANDLE other = CreateFileW(testsupport::utf16(held).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr));
    {
        lvx::CRunLog log(*folderURI(), korvo::String("3.03"));
        const std::string name = testsupport::utf8(log.getURI()->getName());
        EXPECT_TRUE(isRandomLogName(name)) << name;
        // The file is read while the log object still lives, so the opening lines must have
        // reached the disk by then and not wait for the end of the run.
        EXPECT_NE(read(m_folder.path() / name).find("Quillomar Lumivex 3 3.03"), std::string::npos);
    }
    EXPECT_EQ(read(held), "the other run\r\n");
    CloseHandle(other);
}

}
