/*
 * Exercises the thread message queue: the order of retrieval, filters, dispatch, posting between
 * threads and extra wait sources. Posted messages are taken before the quit flag, and timers come
 * last. Many tests run on a fresh thread so that they start with an empty queue, and those that
 * could block for good run inside endsInTime. A wait source joins the wait through prepare() and
 * turns its events into posted messages in dispatch(), on the waiting thread.
 */
#include "support/EndsInTime.h"
#include "support/QueueTestSupport.h"
#include "winapi/linux.h"

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace queuetest;
using testsupport::endsInTime;

namespace {

// The filter window that takes only thread messages.
const HWND threadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

// Takes messages until the filter matches nothing more, without ever blocking. PeekMessageW
// returns true for WM_QUIT as well, so a pending quit appears in the list. With the default
// arguments it empties the queue.
std::vector<UINT> drain(HWND window = nullptr, UINT minimum = 0, UINT maximum = 0)
{
    std::vector<UINT> messages;
    MSG message{};
    while (PeekMessageW(&message, window, minimum, maximum, PM_REMOVE))
        messages.push_back(message.message);
    return messages;
}

TEST(MessageRetrieval, postedMessagesComeFirstInOrderThenQuitThenTimers)
{
    onFreshThread([] {
        // The timer is set first and the quit comes before the posts, so the order of calls is not
        // the order expected below.
        SetTimer(nullptr, 0, 0, nullptr);
        PostQuitMessage(3);
        PostThreadMessageW(GetCurrentThreadId(), WM_USER + 1, 0, 0);
        PostMessageW(nullptr, WM_USER + 2, 0, 0);

        MSG message{};
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(message.message, WM_USER + 1);
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(message.message, WM_USER + 2);
        // FALSE is how GetMessageW reports WM_QUIT, but the message is still filled in. Taking it
        // clears the quit flag, so the next call can go on to the timer.
        EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
        EXPECT_EQ(message.message, WM_QUIT);
        EXPECT_EQ(message.wParam, 3u);
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(message.message, WM_TIMER);
    });
}

TEST(MessageRetrieval, peekWithoutRemovingLeavesTheMessage)
{
    onFreshThread([] {
        MSG message{};
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        PostMessageW(nullptr, WM_APP, 7, 8);
        PostQuitMessage(0);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
            EXPECT_EQ(message.message, WM_APP);
            EXPECT_EQ(message.wParam, 7u);
            EXPECT_EQ(message.lParam, 8);
        }
        EXPECT_EQ(drain(), (std::vector<UINT>{WM_APP, WM_QUIT}));
        EXPECT_TRUE(drain().empty()) << "the quit flag is cleared once taken";
    });
}

// When byWindow is set, the test's own window is the filter and windowFilter is ignored.
struct FilterCase {
    const char* label;
    bool byWindow;
    HWND windowFilter;
    UINT minimum;
    UINT maximum;
    std::vector<UINT> taken;
};

TEST(MessageRetrieval, filtersSelectByWindowAndRange)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Messages.Filters");
        const HWND window = windowClass.create();
        // WM_QUIT is 0x0012, WM_USER 0x0400 and WM_APP 0x8000. The range from WM_QUIT to WM_USER +
        // 5 therefore takes both user messages and the quit but leaves WM_APP, while the range
        // starting at WM_APP leaves the quit pending. Window filters do not hold the quit back,
        // though it belongs to no window.
        const FilterCase cases[] = {
            {"everything", false, nullptr, 0, 0, {WM_USER, WM_APP, WM_USER + 5, WM_QUIT}},
            {"range", false, nullptr, WM_APP, WM_APP + 10, {WM_APP}},
            {"range with quit", false, nullptr, WM_QUIT, WM_USER + 5, {WM_USER, WM_USER + 5, WM_QUIT}},
            {"window (quit ignores it)", true, nullptr, 0, 0, {WM_APP, WM_QUIT}},
            {"thread only", false, threadMessagesOnly, 0, 0, {WM_USER, WM_USER + 5, WM_QUIT}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            PostMessageW(nullptr, WM_USER, 0, 0);
            PostMessageW(window, WM_APP, 0, 0);
            PostThreadMessageW(GetCurrentThreadId(), WM_USER + 5, 0, 0);
            PostQuitMessage(0);
            EXPECT_EQ(drain(c.byWindow ? window : c.windowFilter, c.minimum, c.maximum), c.taken);
            // Removes what the filter left behind, including a pending quit, so that the next case
            // starts with an empty queue.
            drain();
        }
        DestroyWindow(window);
    });
}

TEST(MessageRetrieval, badFilterWindowFailsGetMessage)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Messages.BadFilter");
        const HWND window = windowClass.create();
        DestroyWindow(window);
        MSG message{};
        // The failure value is -1, which a plain truth test would take for a message, so it is
        // compared exactly.
        EXPECT_EQ(GetMessageW(&message, window, 0, 0), -1);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    });
}

TEST(MessageDispatch, callsTheProcedureOfTheTargetWindow)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Messages.Dispatch");
        const HWND window = windowClass.create();
        PostMessageW(window, WM_COPYDATA, 11, 22);
        MSG message{};
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(message.hwnd, window);
        // Drops whatever the window procedure recorded before this point, so the single entry
        // expected below can only come from the dispatch.
        received.clear();
        DispatchMessageW(&message);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].window, window);
        EXPECT_EQ(received[0].message, WM_COPYDATA);
        EXPECT_EQ(received[0].wParam, 11u);
        EXPECT_EQ(received[0].lParam, 22);
        DestroyWindow(window);
    });
}

TEST(MessageDispatch, messagesOfADestroyedWindowAreDropped)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Messages.Dropped");
        const HWND window = windowClass.create();
        PostMessageW(window, WM_USER, 0, 0);
        DestroyWindow(window);
        // Destroying the window also discards the messages still queued for it. Posting to the
        // dead handle afterwards is an error and not a silent loss.
        EXPECT_TRUE(drain().empty());
        EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    });
}

TEST(MessagePosting, postFromAnotherThreadWakesABlockedGetMessage)
{
    EXPECT_TRUE(endsInTime([] {
        RegisteredClass windowClass(u"Test.Messages.Wake");
        const HWND window = windowClass.create();
        std::thread poster([window] {
            // Gives the other thread time to block in GetMessageW. Without the pause the message
            // could already be queued, and no wake-up would be tested.
            Sleep(20);
            PostMessageW(window, WM_APP + 3, 0, 0);
        });
        MSG message{};
        const BOOL result = GetMessageW(&message, nullptr, 0, 0);
        poster.join();
        EXPECT_EQ(result, TRUE);
        EXPECT_EQ(message.hwnd, window);
        EXPECT_EQ(message.message, WM_APP + 3);
        DestroyWindow(window);
    }));
}

TEST(MessagePosting, threadMessageWakesABlockedGetMessage)
{
    EXPECT_TRUE(endsInTime([] {
        std::atomic<DWORD> waiterId{0};
        std::thread waiter([&] {
            MSG message{};
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
            // The id is published only after the peek has made the queue. The main thread posts as
            // soon as it sees an id, and a thread without a queue refuses thread messages.
            waiterId = GetCurrentThreadId();
            EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
            EXPECT_EQ(message.message, WM_USER + 9);
            EXPECT_EQ(message.hwnd, nullptr);
        });
        while (waiterId == 0)
            Sleep(1);
        Sleep(20);
        EXPECT_TRUE(PostThreadMessageW(waiterId, WM_USER + 9, 0, 0));
        waiter.join();
    }));
}

TEST(MessagePosting, threadWithoutQueueRefusesThreadMessages)
{
    std::atomic<DWORD> id{0};
    // The thread never calls a message function and has ended by the time of the post, so its id
    // names no queue.
    std::thread([&] { id = GetCurrentThreadId(); }).join();
    EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(MessagePosting, manyPostersKeepEachOnesOrder)
{
    constexpr int posters = 4;
    constexpr int perPoster = 500;
    EXPECT_TRUE(endsInTime([] {
        RegisteredClass windowClass(u"Test.Messages.ManyPosters");
        const HWND window = windowClass.create();
        std::vector<std::thread> threads;
        for (int p = 0; p < posters; ++p) {
            threads.emplace_back([window, p] {
                for (int i = 0; i < perPoster; ++i)
                    PostMessageW(window, WM_USER, static_cast<WPARAM>(p), i);
            });
        }
        // Starting at -1 lets the first message of a poster, with lParam 0, pass the same "last
        // plus one" check as the later ones. Messages of different posters may interleave freely;
        // a poster that last sent 7 must send 8 next.
        std::vector<LPARAM> last(posters, -1);
        MSG message{};
        // Exactly 4 * 500 = 2000 messages are expected. A lost one would leave GetMessageW
        // waiting, and an extra one would show up in the drain below.
        for (int n = 0; n < posters * perPoster; ++n) {
            ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
            // wParam is used as an index into the vector, so its range is checked first.
            ASSERT_LT(message.wParam, static_cast<WPARAM>(posters));
            EXPECT_EQ(message.lParam, last[message.wParam] + 1);
            last[message.wParam] = message.lParam;
        }
        for (auto& thread : threads)
            thread.join();
        EXPECT_TRUE(drain().empty());
        DestroyWindow(window);
    }));
}

// A pipe whose readable end posts WM_APP + its byte.
class PipeSource : public winapi::WaitSource {
public:
    PipeSource()
    {
        if (pipe(m_fds) != 0)
            ADD_FAILURE() << "pipe";
    }
    ~PipeSource() override
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    // A copy would own the same two descriptors and close them a second time.
    PipeSource(const PipeSource&) = delete;
    PipeSource& operator=(const PipeSource&) = delete;

    // Adds only the read end to the poll list and leaves the time-out alone, so this source wakes
    // the wait by its data only.
    void prepare(std::vector<pollfd>& fds, int&) override
    {
        ++prepared;
        fds.push_back(pollfd{m_fds[0], POLLIN, 0});
    }
    void dispatch(const pollfd* fds, size_t count) override
    {
        ++dispatched;
        // The source added one descriptor and expects just that one back. The POLLIN check matters
        // because the pipe is in blocking mode: reading it while empty would hang the waiting
        // thread.
        if (count == 1 && (fds[0].revents & POLLIN)) {
            char byte = 0;
            // One byte is taken per turn and posted to the calling thread's own queue, so a byte
            // of 2 arrives as WM_APP + 2.
            if (read(m_fds[0], &byte, 1) == 1)
                PostMessageW(nullptr, WM_APP + static_cast<UINT>(byte), 0, 0);
        }
    }
    void write(char byte)
    {
        // The global qualifier is needed, since a plain write would find this member function.
        if (::write(m_fds[1], &byte, 1) != 1)
            ADD_FAILURE() << "write";
    }

    std::atomic<int> prepared{0};
    std::atomic<int> dispatched{0};

private:
    int m_fds[2] = {-1, -1};
};

TEST(WaitSources, readySourceWakesTheWaitAndComesBeforeTimers)
{
    EXPECT_TRUE(endsInTime([] {
        PipeSource source;
        winapi::addWaitSource(&source);
        std::thread writer([&] {
            Sleep(20);
            source.write(1);
        });
        MSG message{};
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        writer.join();
        EXPECT_EQ(message.message, WM_APP + 1);

        SetTimer(nullptr, 0, 0, nullptr);
        // Now a zero-period timer and a readable pipe compete. The source's message wins because
        // dispatch() posts it, and posted messages go before timers.
        source.write(2);
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(message.message, WM_APP + 2);
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(message.message, WM_TIMER);
        // The queue was given a pointer to a local object, so the source has to be taken out
        // before it goes out of scope.
        winapi::removeWaitSource(&source);
    }));
}

// Asks for a 5 ms wait and counts its turns.
class TickingSource : public winapi::WaitSource {
public:
    // Adds no descriptors, which is why dispatch() is handed a count of 0 and its turns come from
    // the time-out alone.
    void prepare(std::vector<pollfd>&, int& timeoutMs) override { timeoutMs = 5; }
    void dispatch(const pollfd*, size_t count) override
    {
        EXPECT_EQ(count, 0u);
        // The third turn, after about 15 ms of waiting, posts the quit that lets GetMessageW
        // return FALSE.
        if (++turns == 3)
            PostQuitMessage(0);
    }
    int turns = 0;
};

TEST(WaitSources, sourceTimeOutEndsTheWait)
{
    EXPECT_TRUE(endsInTime([] {
        TickingSource source;
        winapi::addWaitSource(&source);
        // The second registration must have no effect. Were the source listed twice, each round
        // would count two turns and the total would pass 3 to reach 4. One removal is also enough
        // to take it out.
        winapi::addWaitSource(&source);
        MSG message{};
        EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
        EXPECT_EQ(source.turns, 3);
        winapi::removeWaitSource(&source);
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(source.turns, 3) << "a removed source is not asked again";
    }));
}

}
