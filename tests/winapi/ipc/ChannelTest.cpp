#include "support/QueueTestSupport.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char16_t* channelName = u"{AF4039EC-61A1-43d8-ABA6-51E873A561EA}";
constexpr DWORD handOverCode = 10001;

struct SHeard {
    DWORD code;
    std::string bytes;
};

class Channel : public ::testing::Test {
protected:
    testsupport::TemporaryFolder runtime;
    testsupport::ScopedEnvironment environment{"XDG_RUNTIME_DIR", runtime.path().string()};
};

// Serves the calling thread's queue until the window gets WM_USER.
void serveUntilWoken(HWND wake)
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) && !(message.hwnd == wake && message.message == WM_USER))
        DispatchMessageW(&message);
}

TEST_F(Channel, eachMessageReachesTheHandlerOnceInOrder)
{
    queuetest::onFreshThread([] {
        std::vector<SHeard> heard;
        const queuetest::RegisteredClass wakeClass(u"ChannelTestWake");
        HWND wake = wakeClass.create();
        const std::vector<std::string> sent = {"\"/home/me/my photo.jpg\"", "", std::string("a\0b", 3)};
        const auto listener = winapi::listenOnChannel(channelName, [&](DWORD code, const std::string& bytes) {
            heard.push_back({code, bytes});
            if (heard.size() == sent.size())
                PostMessageW(wake, WM_USER, 0, 0);
        });
        ASSERT_TRUE(listener);

        std::vector<bool> results;
        std::thread sender([&] {
            for (const std::string& bytes : sent)
                results.push_back(winapi::sendOnChannel(channelName, handOverCode, bytes, 5000));
        });
        serveUntilWoken(wake);
        sender.join();

        EXPECT_EQ(results, std::vector<bool>(3, true));
        ASSERT_EQ(heard.size(), 3u);
        for (size_t index = 0; index < sent.size(); ++index) {
            EXPECT_EQ(heard[index].code, handOverCode);
            EXPECT_EQ(heard[index].bytes, sent[index]);
        }
    });
}

TEST_F(Channel, aSenderEndsWhenNobodyListensOrTheListenerDoesNotAnswer)
{
    EXPECT_FALSE(winapi::sendOnChannel(channelName, handOverCode, "x", 5000));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // A socket left behind by an ended listener.
    {
        const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = runtime.file("{AF4039EC-61A1-43d8-ABA6-51E873A561EA}.channel");
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(stale);
    }
    EXPECT_FALSE(winapi::sendOnChannel(channelName, handOverCode, "x", 5000));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // A listener whose thread never serves its queue (a hung first start).
    int calls = 0;
    const auto hung = winapi::listenOnChannel(channelName, [&](DWORD, const std::string&) { ++calls; });
    ASSERT_TRUE(hung);
    EXPECT_FALSE(winapi::sendOnChannel(channelName, handOverCode, "x", 200));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(calls, 0);
}

// Guards the fault of a sender that waited for the handler: a handler that
// took longer than the sender's bound (a first start busy opening the
// picture it was handed) made the sender report a failure for a message
// that was carried out.
TEST_F(Channel, theSenderGoesOnOnceTheMessageIsTakenNotOnceItIsHandled)
{
    queuetest::onFreshThread([] {
        std::mutex mutex;
        std::condition_variable changed;
        bool senderDone = false;
        bool result = false;
        std::vector<std::string> heard;
        const queuetest::RegisteredClass wakeClass(u"ChannelTestTakenWake");
        HWND wake = wakeClass.create();
        // The handler holds the listener busy until the sender has ended.
        const auto listener = winapi::listenOnChannel(channelName, [&](DWORD, const std::string& bytes) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return senderDone; });
            heard.push_back(bytes);
            PostMessageW(wake, WM_USER, 0, 0);
        });
        ASSERT_TRUE(listener);
        std::thread sender([&] {
            const bool sent = winapi::sendOnChannel(channelName, handOverCode, "photo.jpg", 1000);
            const std::lock_guard lock(mutex);
            result = sent;
            senderDone = true;
            changed.notify_all();
        });
        serveUntilWoken(wake);
        sender.join();
        EXPECT_TRUE(result) << "the sender reported a failure for a message that was handled";
        EXPECT_EQ(heard, std::vector<std::string>{"photo.jpg"});
    });
}

// Guards the fault of a listener that, busy until its sender had given up
// and reported the failure, still handled the message it found waiting.
TEST_F(Channel, aMessageWhoseSenderGaveUpIsNeverHandled)
{
    queuetest::onFreshThread([] {
        std::vector<std::string> heard;
        const queuetest::RegisteredClass wakeClass(u"ChannelTestGaveUpWake");
        HWND wake = wakeClass.create();
        const auto listener = winapi::listenOnChannel(channelName, [&](DWORD, const std::string& bytes) {
            heard.push_back(bytes);
            if (bytes == "second")
                PostMessageW(wake, WM_USER, 0, 0);
        });
        ASSERT_TRUE(listener);
        // The listener's thread is busy (it serves nothing) while the
        // first sender waits and gives up.
        bool firstSent = true;
        std::thread first([&] { firstSent = winapi::sendOnChannel(channelName, handOverCode, "first", 200); });
        first.join();
        EXPECT_FALSE(firstSent);
        std::thread second([] { winapi::sendOnChannel(channelName, handOverCode, "second", 5000); });
        serveUntilWoken(wake);
        second.join();
        EXPECT_EQ(heard, std::vector<std::string>{"second"});
    });
}

TEST_F(Channel, theListenerReplacesOnlyASocket)
{
    std::ofstream(runtime.file("{AF4039EC-61A1-43d8-ABA6-51E873A561EA}.channel")) << "not a socket";
    EXPECT_FALSE(winapi::listenOnChannel(channelName, [](DWORD, const std::string&) {}));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

}
