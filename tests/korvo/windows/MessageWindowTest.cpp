/*
 * Checks a window that hands each message to a list of listeners, newest first, and answers with
 * the default window procedure's result. Listeners write what they hear into one shared vector,
 * whose order shows who was told and when. Posting only queues a message, so each test calls
 * dispatchAll() before it looks at the vector. The tests run on fresh threads, because a window
 * and its message queue belong to the thread that created the window.
 */
#include "korvo/windows/MessageWindow.h"
#include "korvo/Errors.h"
#include "support/QueueTestSupport.h"
#include "support/StringText.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvo;
using korvo::win32::CMessageWindow;
using queuetest::onFreshThread;

namespace {

struct SHeard {
    std::string listener;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Keeps a reference to the caller's vector, which must outlive the listener; the tests declare the
// vector first for this reason.
class CRecordingMessageListener : public CObject, public CMessageWindow::IMessageListener {
public:
    CRecordingMessageListener(std::string name, std::vector<SHeard>& heard) : m_name(std::move(name)), m_heard(heard)
    {
    }

    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_heard.push_back(SHeard{m_name, message, wParam, lParam});
        // Runs after the message is recorded, so a listener that removes itself still shows up as
        // told.
        if (action)
            action();
    }

    // May be empty. It runs in the middle of a notification, which lets a test change the listener
    // list while the window is walking it.
    std::function<void()> action;

private:
    std::string m_name;
    std::vector<SHeard>& m_heard;
};

// Dispatches every queued message of the window; answers the last result.
LRESULT dispatchAll(HWND window)
{
    LRESULT result = 0;
    MSG message{};
    // PeekMessageW answers 0 when nothing is queued, so the loop ends where GetMessageW would
    // wait. Only the last result is kept, so a test that needs the result of one message posts and
    // dispatches it alone.
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE))
        result = DispatchMessageW(&message);
    return result;
}

std::vector<std::string> namesOf(const std::vector<SHeard>& heard)
{
    std::vector<std::string> names;
    for (const SHeard& entry : heard)
        names.push_back(entry.listener);
    return names;
}

TEST(MessageWindow, postedMessagesReachTheListenersNewestFirstWithFullParameters)
{
    onFreshThread([] {
        std::vector<SHeard> heard;
        const P<CMessageWindow> window = adopt(new CMessageWindow);
        const P<CRecordingMessageListener> first = adopt(new CRecordingMessageListener("first", heard));
        const P<CRecordingMessageListener> second = adopt(new CRecordingMessageListener("second", heard));
        window->listeners.add(first.get());
        window->listeners.addKept(second.get());

        // Parameters wider than 32 bits must arrive whole.
        const WPARAM wParam = static_cast<WPARAM>(0x123456789ABCDEF0ull);
        const LPARAM lParam = static_cast<LPARAM>(-0x123456789ABCll);
        ASSERT_TRUE(PostMessageW(window->hwnd, WM_USER + 7, wParam, lParam));
        dispatchAll(window->hwnd);

        // first was added before second, yet second is told first.
        ASSERT_EQ(namesOf(heard), (std::vector<std::string>{"second", "first"}));
        for (const SHeard& entry : heard) {
            EXPECT_EQ(entry.message, WM_USER + 7);
            EXPECT_EQ(entry.wParam, wParam);
            EXPECT_EQ(entry.lParam, lParam);
        }
        // Locals are destroyed in reverse order, the listeners before the window, so first is
        // taken off the list while it still exists.
        window->listeners.remove(first.get());
    });
}

TEST(MessageWindow, answersTheDefaultResultWhateverTheListenersDo)
{
    onFreshThread([] {
        std::vector<SHeard> heard;
        const P<CMessageWindow> window = adopt(new CMessageWindow);
        const P<CRecordingMessageListener> listener = adopt(new CRecordingMessageListener("listener", heard));
        window->listeners.addKept(listener.get());

        // DefWindowProcW answers TRUE for WM_NCCREATE and 0 for others.
        PostMessageW(window->hwnd, WM_NCCREATE, 0, 0);
        EXPECT_EQ(dispatchAll(window->hwnd), TRUE);
        PostMessageW(window->hwnd, WM_USER, 0, 0);
        EXPECT_EQ(dispatchAll(window->hwnd), 0);
        // Both messages were also heard, so the default handling is done in addition to the
        // listeners and not in their place.
        EXPECT_EQ(heard.size(), 2u);
    });
}

TEST(MessageWindow, keepsItsPointerWholeInTheUserData)
{
    onFreshThread([] {
        const P<CMessageWindow> window = adopt(new CMessageWindow);
        // Compares the full width of the pointer. A value cut to 32 bits would differ for an
        // object above 4 GB.
        EXPECT_EQ(GetWindowLongPtrW(window->hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(window.get()));
    });
}

// What a listener does to the list during its own call, and who is told.
struct SRemovalCase {
    const char* name;
    // Listener names whose entries the newest listener removes.
    std::vector<std::string> removed;
    // Names in the order told. The removal happens while this first message is being handed round.
    std::vector<std::string> toldFirstMessage;
    std::vector<std::string> toldSecondMessage;
};

class MessageWindowRemoval : public testing::TestWithParam<SRemovalCase> {};

TEST_P(MessageWindowRemoval, listenersRemovedDuringNotification)
{
    const SRemovalCase& testCase = GetParam();
    onFreshThread([&testCase] {
        std::vector<SHeard> heard;
        const P<CMessageWindow> window = adopt(new CMessageWindow);
        std::vector<P<CRecordingMessageListener>> listeners;
        // Added in the order a, b, c, so c is the newest, is told first and does the removing.
        for (const char* name : {"a", "b", "c"}) {
            listeners.push_back(adopt(new CRecordingMessageListener(name, heard)));
            window->listeners.add(listeners.back().get());
        }
        CMessageWindow* target = window.get();
        listeners.back()->action = [&] {
            // The letter gives the index in the vector: 'a' - 'a' is 0 and 'c' - 'a' is 2.
            for (const std::string& name : testCase.removed)
                target->listeners.remove(listeners[static_cast<size_t>(name[0] - 'a')].get());
            listeners.back()->action = nullptr;
        };

        PostMessageW(window->hwnd, WM_USER, 0, 0);
        dispatchAll(window->hwnd);
        EXPECT_EQ(namesOf(heard), testCase.toldFirstMessage);

        // The second message shows the list as the removal left it, apart from any effect on the
        // walk that was under way.
        heard.clear();
        PostMessageW(window->hwnd, WM_USER, 0, 0);
        dispatchAll(window->hwnd);
        EXPECT_EQ(namesOf(heard), testCase.toldSecondMessage);

        // remove() tells whether it took an entry out, so the loop goes on until the listener is
        // in the list no more. For one that the case removed already it ends at once.
        for (const P<CRecordingMessageListener>& listener : listeners)
            while (window->listeners.remove(listener.get())) {
            }
    });
}

// A removed listener is not told any more, even of the message under way. In "next", c is told
// first and removes b, so the walk goes on to a; the second message reaches c and a. In "itself",
// c leaves the list without cutting off b and a. In "all", c empties the list and the second
// message reaches nobody.
INSTANTIATE_TEST_SUITE_P(Cases, MessageWindowRemoval,
                         testing::Values(SRemovalCase{"itself", {"c"}, {"c", "b", "a"}, {"b", "a"}},
                                         SRemovalCase{"next", {"b"}, {"c", "a"}, {"c", "a"}},
                                         SRemovalCase{"oldest", {"a"}, {"c", "b"}, {"c", "b"}},
                                         SRemovalCase{"all", {"a", "b", "c"}, {"c"}, {}}),
                         [](const testing::TestParamInfo<SRemovalCase>& param) {
                             // Becomes part of the test's name, where GoogleTest allows only
                             // letters, digits and underscores.
                             return std::string(param.param.name);
                         });

TEST(MessageWindow, destroyingTheWindowEndsItAndTheWindowsItOwns)
{
    onFreshThread([] {
        P<CMessageWindow> parent = adopt(new CMessageWindow);
        const P<CMessageWindow> child = adopt(new CMessageWindow(parent->hwnd));
        // Copied out first, because the parent object is gone when the handles are checked.
        const HWND parentHandle = parent->hwnd;
        const HWND childHandle = child->hwnd;
        ASSERT_TRUE(IsWindow(childHandle));
        // Drops the last reference to the parent. Its window goes and takes the child's window
        // along, while the child object lives on and is destroyed later, when its window no longer
        // exists.
        parent = nullptr;
        EXPECT_FALSE(IsWindow(parentHandle));
        EXPECT_FALSE(IsWindow(childHandle));
    });
}

TEST(MessageWindow, failedCreationThrowsCError)
{
    onFreshThread([] {
        HWND gone = nullptr;
        {
            const P<CMessageWindow> window = adopt(new CMessageWindow);
            // Keeps the handle's value past the end of the block, where the window is destroyed,
            // so that it names a window that no longer exists.
            gone = window->hwnd;
        }
        try {
            const P<CMessageWindow> orphan = adopt(new CMessageWindow(gone));
            ADD_FAILURE() << "a window under a destroyed parent was made";
        } catch (const CError& error) {
            EXPECT_EQ(testsupport::utf8(error.getDescription()), "Error creating window.");
            EXPECT_EQ(testsupport::utf8(error.getTitle()), "Error");
        }
    });
}

TEST(MessageWindow, setTitleKeepsTheText)
{
    onFreshThread([] {
        const P<CMessageWindow> window = adopt(new CMessageWindow);
        // A new window's title is the empty string and not the null string.
        EXPECT_TRUE(window->title.isNotNull());
        EXPECT_TRUE(window->title.isEmpty());
        window->setTitle(String(u"Wake-up"));
        EXPECT_EQ(testsupport::utf8(window->title), "Wake-up");
    });
}

}
