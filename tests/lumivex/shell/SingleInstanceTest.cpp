// The single-instance mutex and the hand-over of a second start's command
// line to the window that the running instance marked with its property.
#include "lumivex/shell/SingleInstance.h"

#include "CommandLineNames.h"

#include "korvo/Object.h"
#include "lumivex/shell/GlobalMessageWindow.h"
#include "support/QueueTestSupport.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/display/PumpMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using korvo::P;

struct SHandOver {
    WPARAM wParam;
    ULONG_PTR dwData;
    std::string bytes;
};

class CHandOverRecorder : public korvo::CObject, public korvo::win32::CMessageWindow::IMessageListener {
public:
    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_COPYDATA)
            return;
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        received.push_back(
            {wParam, data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData)});
    }
    std::vector<SHandOver> received;
};

// A running instance as the main window presents it: a top-level window
// whose property holds the hand-over window.
struct SRunningInstance {
    SRunningInstance() { SetPropW(mainWindow->hwnd, lvx::singleInstanceName, handOverWindow->hwnd); }
    P<CHandOverRecorder> recorder = korvo::adopt(new CHandOverRecorder);
    P<lvx::CGlobalMessageWindow> handOverWindow =
        korvo::adopt(new lvx::CGlobalMessageWindow(korvo::String(lvx::singleInstanceName), recorder.get()));
    P<lvx::CGlobalMessageWindow> mainWindow = korvo::adopt(
        new lvx::CGlobalMessageWindow(korvo::String("main"), korvo::adopt(new CHandOverRecorder).get()));
};

// Named objects of these tests live in a runtime folder of their own.
class SingleInstance : public testing::Test {
protected:
    ~SingleInstance() override { lvx::closeInstanceMutex(); }
    testsupport::TemporaryFolder runtimeFolder;
    testsupport::ScopedEnvironment environment{"XDG_RUNTIME_DIR", runtimeFolder.path().string()};
};

TEST_F(SingleInstance, onlyTheFirstWindowWithThePropertyGetsTheCommandLineByteForByte)
{
    for (const std::string commandLine : {"", "photo.jpg", "\"/home/me/my \xC3\xA4 photo.jpg\""}) {
        queuetest::onFreshThread([&commandLine] {
            const SRunningInstance first;
            const SRunningInstance second;
            // A window without the property is passed over.
            const P<lvx::CGlobalMessageWindow> unmarked = korvo::adopt(
                new lvx::CGlobalMessageWindow(korvo::String("other"), korvo::adopt(new CHandOverRecorder).get()));

            EXPECT_FALSE(EnumWindows(&lvx::findRunningInstanceProc, reinterpret_cast<LPARAM>(&commandLine)));

            std::vector<SHandOver> received = first.recorder->received;
            received.insert(received.end(), second.recorder->received.begin(), second.recorder->received.end());
            ASSERT_EQ(received.size(), 1u) << commandLine;
            EXPECT_EQ(received[0].wParam, 10001u);
            EXPECT_EQ(received[0].dwData, 0u);
            EXPECT_EQ(received[0].bytes, commandLine);
        });
    }
}

TEST_F(SingleInstance, withoutAMarkedWindowNothingIsSent)
{
    queuetest::onFreshThread([] {
        const P<CHandOverRecorder> recorder = korvo::adopt(new CHandOverRecorder);
        const P<lvx::CGlobalMessageWindow> unmarked =
            korvo::adopt(new lvx::CGlobalMessageWindow(korvo::String(lvx::singleInstanceName), recorder.get()));
        const std::string commandLine = "photo.jpg";
        EXPECT_TRUE(EnumWindows(&lvx::findRunningInstanceProc, reinterpret_cast<LPARAM>(&commandLine)));
        EXPECT_TRUE(recorder->received.empty());
    });
}

TEST_F(SingleInstance, aSecondCreationFindsTheMutexTaken)
{
    const HANDLE other = CreateMutexW(nullptr, TRUE, lvx::singleInstanceName);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);

    EXPECT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::alreadyRunning);
    EXPECT_NE(lvx::instanceMutex, nullptr);
    lvx::closeInstanceMutex();
    CloseHandle(other);

    EXPECT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
}

TEST_F(SingleInstance, aSecondStartHandsItsCommandLineOverTheChannelOnce)
{
    queuetest::onFreshThread([] {
        ASSERT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
        ASSERT_TRUE(lvx::listenForCommandLines());
        const SRunningInstance running;

        std::atomic<bool> done = false;
        lvx::EHandOverResult result = lvx::EHandOverResult::notAnswered;
        std::thread secondStart([&] {
            result = lvx::handOverCommandLine("\"/home/me/my photo.jpg\"", 30000);
            done = true;
            displaytest::wakePump();
        });
        const bool finished = displaytest::pumpUntil([&] { return done.load(); });
        secondStart.join();
        ASSERT_TRUE(finished);

        EXPECT_EQ(result, lvx::EHandOverResult::delivered);
        ASSERT_EQ(running.recorder->received.size(), 1u);
        EXPECT_EQ(running.recorder->received[0].wParam, 10001u);
        EXPECT_EQ(running.recorder->received[0].bytes, "\"/home/me/my photo.jpg\"");
        lvx::closeInstanceMutex();
    });
}

// Guards the fault of a second start during the first start's dialogs (the
// Appearance dialog), before the main window carried the property: it ended
// well and its command line was dropped. The latest that came waits and is
// handed over once, when a window carries the property.
TEST_F(SingleInstance, aCommandLineThatCameBeforeAnyWindowWaitsForTheFirstOne)
{
    queuetest::onFreshThread([] {
        ASSERT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
        ASSERT_TRUE(lvx::listenForCommandLines());
        for (const char* commandLine : {"first.jpg", "latest.jpg"}) {
            std::atomic<bool> done = false;
            lvx::EHandOverResult result = lvx::EHandOverResult::notAnswered;
            std::thread secondStart([&] {
                result = lvx::handOverCommandLine(commandLine, 30000);
                done = true;
                displaytest::wakePump();
            });
            const bool finished = displaytest::pumpUntil([&] { return done.load(); });
            secondStart.join();
            ASSERT_TRUE(finished);
            EXPECT_EQ(result, lvx::EHandOverResult::delivered);
        }
        // Still no window: it keeps waiting.
        lvx::handOverWaitingCommandLine();

        const SRunningInstance running;
        EXPECT_TRUE(running.recorder->received.empty());
        lvx::handOverWaitingCommandLine();
        lvx::handOverWaitingCommandLine();
        ASSERT_EQ(running.recorder->received.size(), 1u);
        EXPECT_EQ(running.recorder->received[0].bytes, "latest.jpg");
        lvx::closeInstanceMutex();
    });
}

// What the running instance reads from a hand-over is the argument the
// second start was given, for every name a file may have.
TEST_F(SingleInstance, aHandedOverFileNameArrivesWhole)
{
    queuetest::onFreshThread([] {
        ASSERT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
        ASSERT_TRUE(lvx::listenForCommandLines());
        const SRunningInstance running;
        for (const std::string& name : commandlinetest::fileNames) {
            const std::string path = "/home/me/" + name;
            const char* arguments[] = {"lumivex", path.c_str(), nullptr};
            const std::string commandLine = lvx::narrowCommandLine(2, arguments);
            std::atomic<bool> done = false;
            std::thread secondStart([&] {
                lvx::handOverCommandLine(commandLine, 30000);
                done = true;
                displaytest::wakePump();
            });
            const bool finished = displaytest::pumpUntil([&] { return done.load(); });
            secondStart.join();
            ASSERT_TRUE(finished);
        }
        ASSERT_EQ(running.recorder->received.size(), commandlinetest::fileNames.size());
        for (size_t i = 0; i < commandlinetest::fileNames.size(); ++i)
            EXPECT_EQ(commandlinetest::argumentOf(running.recorder->received[i].bytes),
                      "/home/me/" + commandlinetest::fileNames[i]);
        lvx::closeInstanceMutex();
    });
}

TEST_F(SingleInstance, closingTheMutexClosesTheChannelFirstAndFreesTheName)
{
    queuetest::onFreshThread([] {
        ASSERT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
        ASSERT_TRUE(lvx::listenForCommandLines());

        lvx::closeInstanceMutex();
        EXPECT_EQ(lvx::instanceMutex, nullptr);
        EXPECT_EQ(lvx::handOverCommandLine("photo.jpg", 30000), lvx::EHandOverResult::nobodyListening);
        // Closing again is harmless; the next start is the first again.
        lvx::closeInstanceMutex();
        EXPECT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
        lvx::closeInstanceMutex();
    });
}

TEST_F(SingleInstance, aFirstInstanceThatNeverAnswersEndsTheHandOverAfterTheTimeOut)
{
    queuetest::onFreshThread([] {
        bool heard = false;
        // Served only in this thread's message wait, which never comes.
        const std::unique_ptr<winapi::ChannelListener> deaf =
            winapi::listenOnChannel(lvx::singleInstanceName, [&heard](DWORD, const std::string&) { heard = true; });
        ASSERT_NE(deaf, nullptr);
        EXPECT_EQ(lvx::handOverCommandLine("photo.jpg", 200), lvx::EHandOverResult::notAnswered);
        EXPECT_FALSE(heard);
    });
}

}
