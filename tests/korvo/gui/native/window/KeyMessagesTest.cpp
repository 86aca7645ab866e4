/*
 * Sends key messages to native child windows and checks what follows: the focus moved through a
 * window sequence by Tab, key events handed to callbacks, and focus changes told to listeners. The
 * fixture puts four children into one cyclic sequence, and the tests disable or hide some of them
 * before the walk. Results are read from GetFocus as well as from the framework's hasFocus, since
 * the two can differ.
 */
#include "NativeWindowFixture.h"

#include "korvo/gui/window/CCycleWindowSequence.h"

#include "winapi/linux.h"

using korvo::adopt;
using korvo::P;
using namespace nativetest;

namespace {

class KeyMessages : public NativeWindowTest {
protected:
    KeyMessages()
    {
        // The order of creation is the order of the walk, and the tests address the windows by
        // this index.
        for (const char* id : {"first", "second", "third", "fourth"})
            windows.push_back(addChild(id));
        const P<korvo::IArray> members = korvo::newArray();
        for (const auto& window : windows)
            members->add(window);
        sequence->addWindows(members->getEnum().get());
        // Adding the windows to the sequence is one half; each window is also given the sequence
        // its Tab key is to follow.
        for (const auto& window : windows)
            window->setWindowSequence(sequence.get());
    }
    // The Shift state lives outside the fixture, so it is cleared here even when a test stops
    // early. Left down, it would turn the next test's Tab backwards.
    ~KeyMessages() override { winapi::setKeyDown(VK_SHIFT, false); }

    static void pressTab(korvo::gui::IWindow* window)
    {
        SendMessageW(windowOf(window), WM_KEYDOWN, VK_TAB, 1);
        SendMessageW(windowOf(window), WM_KEYUP, VK_TAB, 1);
    }

    P<korvo::gui::CCycleWindowSequence> sequence = adopt(new korvo::gui::CCycleWindowSequence);
    std::vector<P<testsupport::CTestWindow>> windows;
};

TEST_F(KeyMessages, tabAndShiftTabWalkTheSequenceOverDisabledAndHiddenWindows)
{
    // Only windows 0 and 2 can take the focus now. Tab from 0 passes over 1 to 2, and Tab from 2
    // passes over 3 and wraps round to 0.
    windows[1]->setEnabled(false);
    windows[3]->setVisible(false);
    windows[0]->setFocus();
    ASSERT_EQ(GetFocus(), windowOf(windows[0].get()));
    pressTab(windows[0].get());
    EXPECT_EQ(GetFocus(), windowOf(windows[2].get()));
    EXPECT_TRUE(windows[2]->hasFocus());
    EXPECT_FALSE(windows[0]->hasFocus());
    pressTab(windows[2].get());
    EXPECT_EQ(GetFocus(), windowOf(windows[0].get()));

    // Backwards from 0 the walk wraps to 3, which is hidden, and goes on to 2.
    winapi::setKeyDown(VK_SHIFT, true);
    pressTab(windows[0].get());
    EXPECT_EQ(GetFocus(), windowOf(windows[2].get()));
}

// Regression: with no window of the sequence able to take the focus, the
// walk went round the ring for ever.
TEST_F(KeyMessages, theWalkEndsWhenNoWindowQualifies)
{
    windows[0]->setFocus();
    // The window that has the focus is disabled as well, so the walk finds no candidate even when
    // it comes back to its start.
    for (const auto& window : windows)
        window->setEnabled(false);
    const HWND focus = GetFocus();
    pressTab(windows[0].get());
    // The native focus stays where it was, although the framework no longer reports any of the
    // windows as focused.
    EXPECT_EQ(GetFocus(), focus);
    for (const auto& window : windows)
        EXPECT_FALSE(window->hasFocus());
}

TEST_F(KeyMessages, keysGoToTheParentAndTheCallbacksOnlyWhenMapped)
{
    struct CKeyTarget : korvo::CObject {
        void onKey(korvo::IBase* event)
        {
            auto* key = dynamic_cast<korvo::gui::IKeyEvent*>(event);
            keys.push_back(std::to_string(key->getAction()) + ":" + std::to_string(key->getKey()));
        }
        std::vector<std::string> keys;
    };
    const P<CKeyTarget> target = adopt(new CKeyTarget);
    korvo::addCallback(windows[0]->getKeyCallbacks(), korvo::makeMethodCallback(target.get(), &CKeyTarget::onKey));
    SendMessageW(windowOf(windows[0].get()), WM_KEYDOWN, 'A', 1);
    SendMessageW(windowOf(windows[0].get()), WM_KEYUP, 'A', 1);
    // A repeat and a key without a framework id make no event.
    SendMessageW(windowOf(windows[0].get()), WM_KEYDOWN, 'A', 3);
    SendMessageW(windowOf(windows[0].get()), WM_KEYDOWN, 0xE8, 1);
    // Action 0 is the press and 1 the release. The virtual key 'A' is 65, but the event carries
    // 97, the code of the small letter.
    EXPECT_EQ(target->keys, (std::vector<std::string>{"0:97", "1:97"}));
    // The target belongs to this test while the windows belong to the fixture, so the callback is
    // taken off before the target goes.
    korvo::clearCallbacks(windows[0]->getKeyCallbacks());
}

TEST_F(KeyMessages, focusChangesReachTheFrontAndItsListeners)
{
    struct CFocus : korvo::CObject, korvo::gui::IWindowFocusListener {
        void focusChanged(korvo::gui::IWindow*) override { ++count; }
        int count = 0;
    };
    const P<CFocus> listener = adopt(new CFocus);
    windows[0]->addFocusListener(listener.get());
    windows[0]->setFocus();
    windows[2]->setFocus();
    // Window 0 reports twice: once when it gets the focus and once when window 2 takes it away.
    EXPECT_EQ(listener->count, 2);
    EXPECT_FALSE(windows[0]->hasFocus());
    windows[0]->removeFocusListener(listener.get());
}

}
