/*
 * Covers the text file log, the log manager that passes entries on by channel, and the global
 * convenience functions. A file log opens its URI through the global stream manager and writes
 * into a temporary folder, where the tests read the file back while the log is still open. The
 * manager tests register CRecordingLog objects, which turn each entry into a line of a shared
 * journal. Global services that a test replaces are put back when it ends, so later tests find the
 * earlier state.
 */
#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/LogManager.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/TextFileLog.h"

#include "support/FileText.h"
#include "support/PosixFileStreams.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include "support/ScopedMutexFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace korvo;

namespace {

using testsupport::fromUtf8;

// UTF-8 bytes of a string; a null one reads as empty (the log manager hands
// a null channel on as it is).
std::string utf8OrEmpty(const String& text)
{
    // The converted string must stay in a variable, since the next line copies from its buffer.
    const String bytes = text.toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

// Milliseconds since 1900-01-01 of a time of day on some day in 2023.
int64_t timeOfDay(int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds = 0)
{
    constexpr int64_t someDay = 45000;
    // The whole days vanish when a log reduces the time to hours, minutes and seconds:
    // timeOfDay(9, 5, 7) is 45000 days plus 09:05:07. The sum is near 3.9 million million, so the
    // arithmetic has to be 64 bits wide.
    return ((someDay * 24 + hours) * 60 + minutes) * 60 * 1000 + seconds * 1000 + milliseconds;
}

// Installs a stream manager that writes "file" URIs to POSIX files.
class ScopedFileStreams {
public:
    // Takes the previous manager out of the global pointer; the destructor puts it back.
    ScopedFileStreams() : m_previous(std::move(IStreamManager::global))
    {
        // In place only while the constructor runs; the stream manager goes on working after the
        // factory is gone.
        const testsupport::ScopedMutexFactory mutexes;
        const P<CStreamManager> manager = adopt(new CStreamManager);
        manager->addStreamFactory(adopt<IStreamFactory>(new testsupport::CPosixFileStreamFactory));
        IStreamManager::global = manager;
    }
    ~ScopedFileStreams() { IStreamManager::global = std::move(m_previous); }
    // A copy would restore the global pointer a second time.
    ScopedFileStreams(const ScopedFileStreams&) = delete;
    ScopedFileStreams& operator=(const ScopedFileStreams&) = delete;

private:
    P<IStreamManager> m_previous;
};

// The members are destroyed in reverse order, so the global stream manager and system are put back
// before the system object and the folder go.
class TextFileLog : public testing::Test {
protected:
    P<IURI> fileURI(const std::string& name) { return system->nativePathToURI(fromUtf8(folder.file(name))); }
    std::string contents(const std::string& name) { return testsupport::readText(folder.file(name)); }
    // Constructing the log opens the file and empties it, so each call starts from an empty file,
    // even for a name used before.
    P<CTextFileLog> makeLog(const std::string& name)
    {
        const P<IURI> uri = fileURI(name);
        return adopt(new CTextFileLog(uri.get()));
    }

    testsupport::TemporaryFolder folder;
    P<testsupport::CTestSystem> system = adopt(new testsupport::CTestSystem);
    testsupport::ScopedGlobalSystem installedSystem{system};
    ScopedFileStreams streams;
};

TEST_F(TextFileLog, entriesAreWrittenInTheLineFormat)
{
    // Level 1 prints no level word, and a level above the known ones prints UnknownLogLevel. Level
    // -1 lies below the default minimum and writes nothing. A null and an empty channel both leave
    // out the brackets, and a "]" inside a channel becomes "_" so that it cannot end the bracket
    // early. Milliseconds are cut off, not rounded: 23:59:59.999 stays 23:59:59. Line breaks
    // within the text become CR LF plus four blanks.
    const struct {
        const char* name;
        int32_t level;
        String channel;
        std::string text;
        int64_t time;
        std::string line;
    } cases[] = {
        {"info without channel", 1, String::emptyUTF8(), "x", timeOfDay(9, 5, 7), "09:05:07 - x\r\n"},
        {"null channel", 1, String(), "x", timeOfDay(23, 59, 59, 999), "23:59:59 - x\r\n"},
        {"warning with channel", 2, "net", "slow", timeOfDay(12, 0, 0), "12:00:00 [net] Warning - slow\r\n"},
        {"error", 3, "io", "failed", timeOfDay(0, 0, 1), "00:00:01 [io] ERROR - failed\r\n"},
        {"unknown level", 7, String(), "odd", timeOfDay(10, 11, 12), "10:11:12 UnknownLogLevel - odd\r\n"},
        {"negative level", -1, String(), "odd", timeOfDay(10, 11, 12), ""},
        {"bracket in channel", 1, "a]b]", "t", timeOfDay(1, 2, 3), "01:02:03 [a_b_] - t\r\n"},
        {"surrounding blanks", 1, String(), " \t\n text \n\t ", timeOfDay(1, 2, 3), "01:02:03 - text\r\n"},
        {"inner lines", 1, String(), "first\nsecond\nthird", timeOfDay(1, 2, 3),
         "01:02:03 - first\r\n    second\r\n    third\r\n"},
        {"non-Latin text", 1, String(), "\xC3\xA9\xE2\x82\xAC", timeOfDay(1, 2, 3),
         "01:02:03 - \xC3\xA9\xE2\x82\xAC\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The new log empties the file, so it holds only the entry of this row.
        const P<CTextFileLog> log = makeLog("log.txt");
        log->log(c.level, c.channel, fromUtf8(c.text), c.time);
        // Read while the log is open: each entry is flushed before log returns.
        EXPECT_EQ(contents("log.txt"), c.line);
    }
}

TEST_F(TextFileLog, theShortFormsUseTheirLevelAndTheSystemClock)
{
    const P<CTextFileLog> log = makeLog("log.txt");
    // The default minimum is info, which would drop the debug entry below.
    log->setMinLevel(ILog::levelDebug);
    // The clock moves on by a second before each call, so the expected lines show that each entry
    // reads it afresh.
    system->setTimeMillis(timeOfDay(8, 30, 0));
    log->debug("c", "d");
    system->setTimeMillis(timeOfDay(8, 30, 1));
    log->info("c", "i");
    system->setTimeMillis(timeOfDay(8, 30, 2));
    log->warning("c", "w");
    system->setTimeMillis(timeOfDay(8, 30, 3));
    log->error("c", "e");
    system->setTimeMillis(timeOfDay(8, 30, 4));
    // timeNow makes the general form read the clock as the short forms do, hence 08:30:04.
    log->log(ILog::levelInfo, "c", "now", ILog::timeNow);

    EXPECT_EQ(contents("log.txt"),
              "08:30:00 [c] debug - d\r\n"
              "08:30:01 [c] - i\r\n"
              "08:30:02 [c] Warning - w\r\n"
              "08:30:03 [c] ERROR - e\r\n"
              "08:30:04 [c] - now\r\n");
}

TEST_F(TextFileLog, entriesBelowTheMinimumLevelAreDropped)
{
    const P<CTextFileLog> log = makeLog("log.txt");
    EXPECT_EQ(log->getMinLevel(), ILog::levelInfo);
    log->log(ILog::levelDebug, String(), "hidden", timeOfDay(1, 0, 0));
    // Opening the log has created the file already, so it exists but is empty.
    EXPECT_EQ(contents("log.txt"), "");

    log->setMinLevel(ILog::levelDebug);
    EXPECT_EQ(log->getMinLevel(), ILog::levelDebug);
    log->log(ILog::levelDebug, String(), "shown", timeOfDay(1, 0, 0));

    // The limit is inclusive: with the minimum at error, a warning is dropped and an error is
    // still written.
    log->setMinLevel(ILog::levelError);
    log->log(ILog::levelWarning, String(), "hidden", timeOfDay(1, 0, 0));
    log->log(ILog::levelError, String(), "shown", timeOfDay(1, 0, 0));
    EXPECT_EQ(contents("log.txt"), "01:00:00 debug - shown\r\n01:00:00 ERROR - shown\r\n");
}

TEST_F(TextFileLog, aNewLogEmptiesTheFile)
{
    // The temporary log is destroyed at the end of this statement, so the file is closed before
    // the next log opens it.
    makeLog("log.txt")->info(String(), "old entry");
    ASSERT_NE(contents("log.txt"), "");
    const P<CTextFileLog> log = makeLog("log.txt");
    EXPECT_EQ(contents("log.txt"), "");
}

TEST_F(TextFileLog, aFileThatCannotBeOpenedThrows)
{
    // The folder does not exist and is not created; the error comes from the constructor, not from
    // the first entry.
    EXPECT_THROW(makeLog("missing-folder/log.txt"), CFileNotFoundError);
}

// Records the entries it is given, with its name.
class CRecordingLog : public CObject, public ILog {
public:
    // Neither the journal nor the flag is owned; both must outlive the log. The flag may be left
    // out.
    CRecordingLog(std::string name, std::vector<std::string>* journal, bool* destroyed = nullptr)
        : m_name(std::move(name))
        , m_journal(journal)
        , m_destroyed(destroyed)
    {
    }
    ~CRecordingLog() override
    {
        // Lets a test see the moment the last reference is given up.
        if (m_destroyed)
            *m_destroyed = true;
    }

    // Ignores the limit and reports debug, so any filtering a test sees is done by the manager.
    void setMinLevel(int32_t) override {}
    int32_t getMinLevel() override { return levelDebug; }
    void log(int32_t level, const String& channel, const String& text, int64_t time) override
    {
        // Name, level, channel, text and time with single blanks between them, as in "all 2 net a
        // 5". An empty channel leaves two blanks in a row.
        m_journal->push_back(m_name + " " + std::to_string(level) + " " + utf8OrEmpty(channel) + " "
                             + utf8OrEmpty(text) + " " + std::to_string(time));
    }
    void debug(const String& channel, const String& text) override { log(levelDebug, channel, text, timeNow); }
    void info(const String& channel, const String& text) override { log(levelInfo, channel, text, timeNow); }
    void warning(const String& channel, const String& text) override { log(levelWarning, channel, text, timeNow); }
    void error(const String& channel, const String& text) override { log(levelError, channel, text, timeNow); }

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
    bool* m_destroyed;
};

// The journal is declared before the manager and so outlives the logs that the manager holds.
class LogManager : public testing::Test {
protected:
    P<ILog> recordingLog(const char* name) { return adopt<ILog>(new CRecordingLog(name, &journal)); }

    std::vector<std::string> journal;
    P<CLogManager> manager = adopt(new CLogManager);
};

TEST_F(LogManager, channelLogsComeFirstThenTheLogsForAllChannels)
{
    const P<ILog> channelLog = recordingLog("channel");
    const P<ILog> allLog = recordingLog("all");
    manager->addLog("net", channelLog);
    // A null channel registers the log for all channels.
    manager->addLog(String(), allLog);

    // "net" reaches its own log and then the general one; "disk" has no log of its own and reaches
    // only the general one.
    manager->log(ILog::levelWarning, "net", "a", 5);
    manager->log(ILog::levelError, "disk", "b", 6);

    EXPECT_EQ(journal, (std::vector<std::string>{"channel 2 net a 5", "all 2 net a 5", "all 3 disk b 6"}));
}

TEST_F(LogManager, registrationOrderDecidesTheCallingOrder)
{
    // A channel's first log stays first, the others run newest first; the
    // logs for all channels run newest first.
    for (const char* name : {"c1", "c2", "c3"})
        manager->addLog("ch", recordingLog(name));
    for (const char* name : {"a1", "a2"})
        manager->addLog(String(), recordingLog(name));

    manager->log(ILog::levelInfo, "ch", "t", 1);

    EXPECT_EQ(journal,
              (std::vector<std::string>{"c1 1 ch t 1", "c3 1 ch t 1", "c2 1 ch t 1", "a2 1 ch t 1", "a1 1 ch t 1"}));
}

TEST_F(LogManager, channelsAreToldApartByTheirExactText)
{
    manager->addLog("Net", recordingLog("upper"));
    // An empty name is a channel like any other and does not stand for all channels, unlike a null
    // one.
    manager->addLog(String::emptyUTF8(), recordingLog("empty"));

    // Matches neither "Net" nor the empty name, so this entry leaves nothing in the journal.
    manager->log(ILog::levelInfo, "net", "lower", 1);
    manager->log(ILog::levelInfo, "Net", "upper", 1);
    // A null channel finds the logs of the empty channel name.
    manager->log(ILog::levelInfo, String(), "null", 1);

    EXPECT_EQ(journal, (std::vector<std::string>{"upper 1 Net upper 1", "empty 1  null 1"}));
}

TEST_F(LogManager, entriesBelowTheManagersMinimumLevelReachNoLog)
{
    manager->addLog(String(), recordingLog("all"));
    EXPECT_EQ(manager->getMinLevel(), ILog::levelInfo);
    manager->debug("c", "dropped");
    manager->setMinLevel(ILog::levelDebug);
    EXPECT_EQ(manager->getMinLevel(), ILog::levelDebug);
    manager->debug("c", "passed");
    manager->info("c", "i");
    manager->warning("c", "w");
    manager->error("c", "e");

    // The trailing -1 is timeNow: the manager hands it on as it is and leaves reading the clock to
    // each log.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"all 0 c passed -1", "all 1 c i -1", "all 2 c w -1", "all 3 c e -1"}));
}

TEST_F(LogManager, removeLogTakesOneRegistration)
{
    const P<ILog> first = recordingLog("first");
    const P<ILog> second = recordingLog("second");
    const P<ILog> all = recordingLog("all");
    manager->addLog("ch", first);
    manager->addLog("ch", second);
    // A log may be registered more than once on a channel, and each registration brings its own
    // call.
    manager->addLog("ch", first);
    manager->addLog(String(), all);
    manager->addLog(String(), all);

    // Takes away one of the two registrations of this log; the other keeps receiving entries.
    EXPECT_TRUE(manager->removeLog("ch", first.get()));
    EXPECT_TRUE(manager->removeLog(String(), all.get()));
    EXPECT_FALSE(manager->removeLog("other", first.get()));
    // This log is registered for all channels and is not found under the name of a single one.
    EXPECT_FALSE(manager->removeLog("ch", all.get()));
    manager->log(ILog::levelInfo, "ch", "t", 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first 1 ch t 1", "second 1 ch t 1", "all 1 ch t 1"}));

    // A channel left without logs is gone; registering again starts afresh.
    journal.clear();
    EXPECT_TRUE(manager->removeLog("ch", first.get()));
    EXPECT_TRUE(manager->removeLog("ch", second.get()));
    // The last log of the channel went with the line before, so there is nothing left to remove.
    EXPECT_FALSE(manager->removeLog("ch", second.get()));
    manager->log(ILog::levelInfo, "ch", "t", 2);
    manager->addLog("ch", second);
    manager->log(ILog::levelInfo, "ch", "t", 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"all 1 ch t 2", "second 1 ch t 3", "all 1 ch t 3"}));
}

TEST_F(LogManager, theManagerReleasesItsLogsWhenItGoes)
{
    bool channelLogGone = false;
    bool allLogGone = false;
    // Passed straight in, so the manager holds the only reference to each log.
    manager->addLog("ch", adopt<ILog>(new CRecordingLog("c", &journal, &channelLogGone)));
    manager->addLog(String(), adopt<ILog>(new CRecordingLog("a", &journal, &allLogGone)));
    EXPECT_FALSE(channelLogGone || allLogGone);
    manager = nullptr;
    EXPECT_TRUE(channelLogGone && allLogGone);
}

TEST_F(LogManager, aNullLogIsRejected)
{
    EXPECT_THROW(manager->addLog(String(), nullptr), CInvalidArgError);
}

// Regression: the convenience functions dereferenced a null global pointer.
TEST(GlobalServices, conveniencesThrowWhileTheirServiceIsMissing)
{
    // Leaves the global pointer null and keeps the old manager for the end of the test.
    const P<ILogManager> savedLogManager = std::exchange(ILogManager::global, nullptr);
    const testsupport::ScopedGlobalSystem noSystem(nullptr);
    // Made after the system was taken away, so creating a URI does not depend on it.
    const P<IURI> uri = createURI("file:///a.txt");

    const struct {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything. The URI
        // is passed in for the one call that needs it.
        void (*call)(const IURI*);
        const char* message;
    } cases[] = {
        {"logInfo", [](const IURI*) { logInfo("c", "t"); }, "The log manager is not available."},
        {"logError", [](const IURI*) { logError("c", "t"); }, "The log manager is not available."},
        {"uriToNativePath", [](const IURI* u) { uriToNativePath(u, false); },
         "The system service is not available."},
        {"nativePathToURI", [](const IURI*) { nativePathToURI("/a.txt"); }, "The system service is not available."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call(uri.get());
            // Reached only if the call returns although its service is missing.
            ADD_FAILURE() << "no error";
        } catch (const CError& error) {
            // The description must name the service that is missing, so a CError with another text
            // fails as well.
            EXPECT_EQ(utf8OrEmpty(error.getDescription()), c.message);
        }
    }

    // Reached even when rows fail, since each CError is caught inside the loop and the checks do
    // not end the test.
    ILogManager::global = savedLogManager;
}

TEST(GlobalServices, conveniencesForwardToTheGlobalServices)
{
    std::vector<std::string> journal;
    const P<CLogManager> manager = adopt(new CLogManager);
    manager->addLog(String(), adopt<ILog>(new CRecordingLog("all", &journal)));
    const P<ILogManager> savedLogManager = std::exchange(ILogManager::global, manager);
    testsupport::ScopedGlobalSystem installedSystem(adopt(new testsupport::CTestSystem));

    logInfo("c", "fine");
    logError("c", "broken");
    // The blank in the name has to survive the way to a URI and back.
    const P<IURI> uri = nativePathToURI("/pictures/a b.jpg");
    const String path = uriToNativePath(uri.get(), false);

    // Put back before the checks, so a failing check cannot leave the test's manager installed.
    ILogManager::global = savedLogManager;
    EXPECT_EQ(journal, (std::vector<std::string>{"all 1 c fine -1", "all 3 c broken -1"}));
    EXPECT_TRUE(uri->hasScheme("file"));
    EXPECT_EQ(utf8OrEmpty(path), "/pictures/a b.jpg");
}

TEST_F(TextFileLog, theLogManagerWritesThroughARegisteredFileLog)
{
    const P<CLogManager> manager = adopt(new CLogManager);
    manager->addLog(String(), makeLog("log.txt"));
    // The clock stands still from here on, so both entries carry the same time.
    system->setTimeMillis(timeOfDay(17, 45, 9));
    const P<ILogManager> saved = std::exchange(ILogManager::global, manager);
    logInfo("Start", "ready");
    logError(String(), "line one\nline two");
    ILogManager::global = saved;

    // The null channel leaves out the brackets, and the second line of the text is indented by
    // four blanks without a time of its own.
    EXPECT_EQ(contents("log.txt"), "17:45:09 [Start] - ready\r\n17:45:09 ERROR - line one\r\n    line two\r\n");
}

}
