#include "support/QueueTestSupport.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <gtest/gtest.h>

#include <fstream>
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

TEST_F(Channel, eachMessageReachesTheHandlerOnceBeforeTheSenderGoesOn)
{
    queuetest::onFreshThread([] {
        std::vector<SHeard> heard;
        const auto listener =
            winapi::listenOnChannel(channelName, [&](DWORD code, const std::string& bytes) { heard.push_back({code, bytes}); });
        ASSERT_TRUE(listener);

        const std::vector<std::string> sent = {"\"/home/me/my photo.jpg\"", "", std::string("a\0b", 3)};
        const queuetest::RegisteredClass wakeClass(u"ChannelTestWake");
        HWND wake = wakeClass.create();
        std::vector<size_t> heardWhenSent;
        std::vector<bool> results;
        std::thread sender([&] {
            for (const std::string& bytes : sent) {
                results.push_back(winapi::sendOnChannel(channelName, handOverCode, bytes, 5000));
                heardWhenSent.push_back(heard.size());
            }
            PostMessageW(wake, WM_USER, 0, 0);
        });
        serveUntilWoken(wake);
        sender.join();

        EXPECT_EQ(results, std::vector<bool>(3, true));
        EXPECT_EQ(heardWhenSent, (std::vector<size_t>{1, 2, 3}));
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

TEST_F(Channel, theListenerReplacesOnlyASocket)
{
    std::ofstream(runtime.file("{AF4039EC-61A1-43d8-ABA6-51E873A561EA}.channel")) << "not a socket";
    EXPECT_FALSE(winapi::listenOnChannel(channelName, [](DWORD, const std::string&) {}));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

}
