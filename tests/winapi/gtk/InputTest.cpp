// Mouse and keyboard input from XTEST, by the layer's own rules.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

using namespace displaytest;

namespace {

// Passed to messagesOf to pick out the left button's messages and leave out moves and paints, so a
// comparison covers both their order and their number.
const std::vector<UINT> leftButton{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};

// Each test sends real pointer and key events through m_x, pumps until the test windows have
// recorded the expected messages, and then checks those records. The records are shared by the
// windows through testWindows(), so a test clears them where earlier messages would spoil a count.
class Input : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test at once, possibly with a capture still set, which would
        // steal the next test's mouse input.
        ReleaseCapture();
        // A point outside the windows of these tests, so the next one does not come up under the
        // pointer and its first moveTo is a real move.
        m_x.moveTo(1200, 1000);
        pumpPending();
    }

    // A shown top-level window at (100, 100) whose first paint is done.
    HWND showTopLevel(const TestWindowClass& windowClass, RECT rect = RECT{100, 100, 400, 300}, HWND owner = nullptr)
    {
        // WS_POPUP without border or caption puts the client origin at the window's corner: with
        // the default rect, screen (150, 150) is client (50, 50).
        const HWND window = windowClass.topLevel(rect, WS_POPUP | WS_VISIBLE, owner);
        // EXPECT and not ASSERT, which returns without a value and so cannot stand in a function
        // that returns an HWND.
        EXPECT_TRUE(pumpUntil([&] { return testWindows().paints[window] > 0; }));
        pumpPending();
        return window;
    }

    // Pumps until the window has at least count records of the message. Records from before the
    // call count too.
    bool received(HWND window, UINT message, size_t count = 1)
    {
        return pumpUntil([&] { return messagesOf(window, {message}).size() >= count; });
    }

    // Until the window's latest WM_MOUSEMOVE is at the client point. Waits
    // for a position rather than counting moves: the display merges moves
    // that follow each other, as Win32 does.
    bool movedTo(HWND window, POINT client)
    {
        return pumpUntil([&] {
            const auto moves = recordsOf(window, WM_MOUSEMOVE);
            return !moves.empty() && moves.back().lParam == MAKELPARAM(client.x, client.y);
        });
    }

    XTestInput m_x;
    TestWindowClass m_doubleClicks{u"Test.Input.DoubleClicks", CS_DBLCLKS};
    TestWindowClass m_singleClicks{u"Test.Input.SingleClicks", 0};
};

// Three quick clicks on one point. With CS_DBLCLKS the second press becomes WM_LBUTTONDBLCLK, and
// the third starts afresh as a plain WM_LBUTTONDOWN rather than pairing with the second.
TEST_F(Input, aDoubleClickIsDownUpDoubleClickUpOnlyWithDblClks)
{
    struct Case {
        const TestWindowClass* windowClass;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {&m_doubleClicks,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {&m_singleClicks,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        const HWND window = showTopLevel(*c.windowClass);
        m_x.moveTo(150, 150);
        for (int click = 0; click < 3; ++click)
            m_x.click(1);
        // The third release ends the sequence, so the messages before it are recorded by then.
        ASSERT_TRUE(received(window, WM_LBUTTONUP, 3));
        EXPECT_EQ(messagesOf(window, leftButton), c.expected);
        const Record down = recordsOf(window, WM_LBUTTONDOWN).front();
        EXPECT_EQ(down.lParam, MAKELPARAM(50, 50));
        // The wParam of a press already includes the button that went down.
        EXPECT_TRUE(down.wParam & MK_LBUTTON);
        DestroyWindow(window);
        testWindows().records.clear();
    }
}

// X grabs the pointer for the pressed window until the release, while Win32 without a capture goes
// by the cursor's position alone. The release therefore has to change from the left child to the
// right one.
TEST_F(Input, withoutCaptureTheReleaseGoesToTheWindowUnderTheCursor)
{
    const HWND top = showTopLevel(m_doubleClicks);
    const HWND left = m_doubleClicks.child(top, RECT{0, 0, 100, 100});
    const HWND right = m_doubleClicks.child(top, RECT{150, 0, 250, 100});
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[right] > 0; }));
    m_x.moveTo(150, 150);
    m_x.press(1);
    ASSERT_TRUE(received(left, WM_LBUTTONDOWN));
    m_x.moveTo(300, 150);
    m_x.release(1);
    ASSERT_TRUE(received(right, WM_LBUTTONUP));
    EXPECT_TRUE(messagesOf(left, {WM_LBUTTONUP}).empty());
    // The right child starts at screen x 100 + 150 = 250, so the release at (300, 150) is (50, 50)
    // in it.
    EXPECT_EQ(recordsOf(right, WM_LBUTTONUP).front().lParam, MAKELPARAM(50, 50));
    DestroyWindow(top);
}

TEST_F(Input, theCaptorGetsTheMouseOutsideItsTopLevelWindow)
{
    const HWND top = showTopLevel(m_doubleClicks);
    const HWND child = m_doubleClicks.child(top, RECT{10, 10, 110, 110});
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[child] > 0; }));
    // SetCapture returns the previous captor; null shows that no capture was left over.
    EXPECT_EQ(SetCapture(child), nullptr);
    m_x.moveTo(700, 600);
    ASSERT_TRUE(pumpUntil([&] {
        const auto moves = recordsOf(child, WM_MOUSEMOVE);
        // The child's origin is screen (110, 110), so (700, 600) becomes (590, 490).
        return !moves.empty() && moves.back().lParam == MAKELPARAM(590, 490);
    }));
    m_x.moveTo(20, 30);
    m_x.click(1);
    ASSERT_TRUE(received(child, WM_LBUTTONUP));
    // Left of and above the child, client coordinates go negative: 20 - 110 = -90 and 30 - 110 =
    // -80.
    EXPECT_EQ(recordsOf(child, WM_LBUTTONDOWN).back().lParam, MAKELPARAM(-90, -80));
    // GET_X_LPARAM keeps the sign; read as an unsigned word, -90 would be 65446.
    EXPECT_EQ(GET_X_LPARAM(recordsOf(child, WM_LBUTTONDOWN).back().lParam), -90);

    ReleaseCapture();
    // Checked without pumping, because WM_CAPTURECHANGED is sent during ReleaseCapture and not
    // posted.
    EXPECT_EQ(messagesOf(child, {WM_CAPTURECHANGED}).size(), 1u);
    testWindows().records.clear();
    // Outside the top-level window, so without the capture this move must not reach the child; the
    // next one, inside it, arrives as (40, 40).
    m_x.moveTo(700, 601);
    m_x.moveTo(150, 150);
    ASSERT_TRUE(received(child, WM_MOUSEMOVE));
    EXPECT_EQ(recordsOf(child, WM_MOUSEMOVE).back().lParam, MAKELPARAM(40, 40));
    DestroyWindow(top);
}

TEST_F(Input, trackingGivesOneMouseLeaveAndNoneWhileCaptured)
{
    const HWND top = showTopLevel(m_doubleClicks);
    const HWND tracked = m_doubleClicks.child(top, RECT{10, 10, 110, 110});
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[tracked] > 0; }));
    m_x.moveTo(150, 150);
    ASSERT_TRUE(movedTo(tracked, POINT{40, 40}));
    // A TME_LEAVE request is used up by the one WM_MOUSELEAVE it yields. The hover time has no
    // effect without TME_HOVER.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, tracked, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    m_x.moveTo(300, 250);
    // Further moves outside the tracked child, within the top-level window and then beyond it,
    // must not add a leave.
    m_x.moveTo(310, 250);
    m_x.moveTo(900, 900);
    ASSERT_TRUE(received(tracked, WM_MOUSELEAVE));
    // In and out again without a new TrackMouseEvent: no second leave.
    m_x.moveTo(150, 150);
    ASSERT_TRUE(movedTo(tracked, POINT{40, 40}));
    m_x.moveTo(300, 250);
    ASSERT_TRUE(movedTo(top, POINT{200, 150}));
    // Lets a surplus leave arrive before the count, which covers both exits because the records
    // were not cleared between them.
    pumpPending();
    EXPECT_EQ(messagesOf(tracked, {WM_MOUSELEAVE}).size(), 1u);

    // While the window has the capture, leaving it sends nothing; the leave
    // comes when the capture ends.
    testWindows().records.clear();
    m_x.moveTo(150, 150);
    ASSERT_TRUE(movedTo(tracked, POINT{40, 40}));
    ASSERT_TRUE(TrackMouseEvent(&track));
    SetCapture(tracked);
    m_x.moveTo(300, 250);
    // The captor still gets the move, in its own coordinates: 300 - 110 = 190 and 250 - 110 = 140.
    ASSERT_TRUE(movedTo(tracked, POINT{190, 140}));
    EXPECT_TRUE(messagesOf(tracked, {WM_MOUSELEAVE}).empty());
    ReleaseCapture();
    ASSERT_TRUE(received(tracked, WM_MOUSELEAVE));
    pumpPending();
    EXPECT_EQ(messagesOf(tracked, {WM_MOUSELEAVE}).size(), 1u);
    DestroyWindow(top);
}

// Guards against a move being held back by the display until some later
// event when it came behind other events (here the crossings between the
// child windows of a top-level).
TEST_F(Input, everyMoveBetweenChildWindowsArrives)
{
    const HWND top = showTopLevel(m_doubleClicks);
    const HWND child = m_doubleClicks.child(top, RECT{10, 10, 110, 110});
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[child] > 0; }));
    // No other input is sent between a move and its wait, so no later event can push the move
    // through.
    for (int round = 0; round < 3; ++round) {
        m_x.moveTo(150, 150);
        ASSERT_TRUE(movedTo(child, POINT{40, 40})) << "round " << round;
        m_x.moveTo(300, 250);
        ASSERT_TRUE(movedTo(top, POINT{200, 150})) << "round " << round;
        pumpPending();
    }
    DestroyWindow(top);
}

// GTK itself uses Tab to move the focus between widgets; here it must arrive as an ordinary key
// and leave the focus alone.
TEST_F(Input, tabReachesTheFocusWindowAndMovesNoFocus)
{
    const HWND top = showTopLevel(m_doubleClicks);
    const HWND first = m_doubleClicks.child(top, RECT{10, 10, 60, 60});
    const HWND second = m_doubleClicks.child(top, RECT{70, 10, 120, 60});
    SetFocus(first);
    // SetFocus alone is not enough: a key sent before the display has given the window the
    // keyboard could go elsewhere.
    ASSERT_TRUE(waitForKeyboard(m_x.display(), first));
    pumpPending();
    testWindows().records.clear();
    m_x.tap(XK_Tab);
    ASSERT_TRUE(received(first, WM_KEYUP));
    const auto downs = recordsOf(first, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_TAB));
    EXPECT_EQ(GetFocus(), first);
    EXPECT_TRUE(messagesOf(first, {WM_KILLFOCUS}).empty());
    EXPECT_TRUE(messagesOf(second, {WM_SETFOCUS}).empty());
    EXPECT_EQ(recordsOf(first, WM_CHAR).size(), 1u) << "TranslateMessage makes the tab character";
    DestroyWindow(top);
}

// All input is sent before the pump starts, so Shift is already up again when the first A is
// handled. GetKeyState and GetCursorPos must answer for the message in hand, not for the present
// state of the devices.
TEST_F(Input, keyStateAndCursorAreThoseOfTheMessageBeingHandled)
{
    const HWND top = showTopLevel(m_doubleClicks);
    SetFocus(top);
    ASSERT_TRUE(waitForKeyboard(m_x.display(), top));
    std::vector<SHORT> shiftAtKey;
    std::vector<std::pair<POINT, POINT>> cursorAtMove;
    testWindows().hook = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        // wParam is the virtual key, 'A' with or without Shift, so both taps are caught.
        if (message == WM_KEYDOWN && wParam == 'A')
            shiftAtKey.push_back(GetKeyState(VK_SHIFT));
        if (message == WM_MOUSEMOVE) {
            POINT cursor{};
            GetCursorPos(&cursor);
            POINT atMessage{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Brings the message's client point to screen coordinates, to compare with
            // GetCursorPos: client x 80 becomes 180.
            ClientToScreen(top, &atMessage);
            cursorAtMove.emplace_back(cursor, atMessage);
        }
        return false;
    };
    m_x.keyDown(XK_Shift_L);
    m_x.tap(XK_a);
    m_x.keyUp(XK_Shift_L);
    m_x.tap(XK_a);
    for (int x = 120; x < 200; x += 20)
        m_x.moveTo(x, 150);
    // The display may merge the moves; the last one always arrives.
    const POINT lastMove{180, 150};
    ASSERT_TRUE(pumpUntil([&] {
        return shiftAtKey.size() == 2 && !cursorAtMove.empty() && cursorAtMove.back().second.x == lastMove.x
            && cursorAtMove.back().second.y == lastMove.y;
    }));
    // The high bit of the SHORT means the key is down, so a held key reads as negative.
    EXPECT_LT(shiftAtKey[0], 0);
    EXPECT_GE(shiftAtKey[1], 0);
    for (const auto& [cursor, atMessage] : cursorAtMove) {
        EXPECT_EQ(cursor.x, atMessage.x);
        EXPECT_EQ(cursor.y, atMessage.y);
    }
    DestroyWindow(top);
}

TEST_F(Input, aDisabledOwnerGetsNoClicks)
{
    const HWND owner = showTopLevel(m_doubleClicks, RECT{100, 100, 400, 300});
    const HWND ownerChild = m_doubleClicks.child(owner, RECT{0, 0, 100, 100});
    const HWND owned = showTopLevel(m_doubleClicks, RECT{500, 100, 700, 300}, owner);
    EnableWindow(owner, FALSE);
    m_x.moveTo(150, 150);
    m_x.click(1);
    // The click on the owned window serves as a marker: once its release arrives, the earlier
    // click on the disabled owner has been dealt with and its absence can be checked.
    m_x.moveTo(600, 200);
    m_x.click(1);
    ASSERT_TRUE(received(owned, WM_LBUTTONUP));
    pumpPending();
    EXPECT_TRUE(messagesOf(owner, leftButton).empty());
    // Disabling a window also cuts off the input of its children, though the child itself was
    // never disabled.
    EXPECT_TRUE(messagesOf(ownerChild, leftButton).empty());

    EnableWindow(owner, TRUE);
    m_x.moveTo(150, 150);
    m_x.click(1);
    ASSERT_TRUE(received(ownerChild, WM_LBUTTONUP));
    // Destroying the owner destroys the owned window with it.
    DestroyWindow(owner);
}

// As GTK and every desktop do: the window under the pointer scrolls, not
// the one with the keyboard focus.
TEST_F(Input, theWheelGoesToTheWindowUnderThePointerNotToTheFocus)
{
    struct Case {
        unsigned button;
        UINT message;
        short delta;
    };
    // X reports the wheel as buttons: 4 up, 5 down, 6 left, 7 right. Win32 deltas are positive for
    // up and for right, hence the opposite signs in the two pairs.
    const Case cases[] = {
        {4, WM_MOUSEWHEEL, WHEEL_DELTA},
        {5, WM_MOUSEWHEEL, -WHEEL_DELTA},
        {6, WM_MOUSEHWHEEL, -WHEEL_DELTA},
        {7, WM_MOUSEHWHEEL, WHEEL_DELTA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const HWND top = showTopLevel(m_doubleClicks);
        const HWND underPointer = m_doubleClicks.child(top, RECT{0, 0, 100, 100});
        const HWND focused = m_doubleClicks.child(top, RECT{200, 100, 300, 200});
        SetFocus(focused);
        ASSERT_EQ(GetFocus(), focused);
        m_x.moveTo(120, 120);
        ASSERT_TRUE(movedTo(underPointer, POINT{20, 20}));
        m_x.click(c.button);
        ASSERT_TRUE(received(underPointer, c.message));
        const Record wheel = recordsOf(underPointer, c.message).front();
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), c.delta);
        // Unlike button messages, wheel messages carry the screen point, so (120, 120) and not the
        // client point (20, 20).
        EXPECT_EQ(wheel.lParam, MAKELPARAM(120, 120)) << "screen coordinates";
        pumpPending();
        EXPECT_TRUE(recordsOf(focused, c.message).empty());
        DestroyWindow(top);
        testWindows().records.clear();
        // Takes the pointer away so that the next round's moveTo is a real move and gives the new
        // window a WM_MOUSEMOVE.
        m_x.moveTo(1200, 1000);
    }
}

}
