/*
 * Sends mouse messages to a child window's native handle and checks the events that its listeners
 * and callbacks receive, mostly as the exact sequence in a recorder's log. The fixture registers
 * its recorder for button events alone; a test that also wants drags or moves adds the same
 * recorder in that role and removes it at the end. SendMessageW returns after the message is
 * handled, so the log can be compared right after a send.
 */
#include "InputEvents.h"
#include "NativeWindowFixture.h"

using korvo::adopt;
using korvo::P;
using namespace nativetest;

namespace {

using Strings = std::vector<std::string>;

class MouseMessages : public NativeWindowTest {
protected:
    MouseMessages()
    {
        // The tests rely on this client area of 300x200 when they choose points inside and outside
        // of it.
        canvas->setRect(korvo::CRect{0, 0, 300, 200});
        canvas->addMouseButtonListener(recorder.get());
    }
    ~MouseMessages() override { canvas->removeMouseButtonListener(recorder.get()); }

    // MAKELPARAM keeps just 16 bits of each coordinate, which matters for the tests with very tall
    // windows.
    LRESULT send(UINT message, int x, int y, WPARAM wParam = 0)
    {
        return SendMessageW(windowOf(canvas.get()), message, wParam, MAKELPARAM(x, y));
    }

    P<testsupport::CTestWindow> canvas = addChild("canvas");
    P<CInputRecorder> recorder = adopt(new CInputRecorder);
};

TEST_F(MouseMessages, aClickAndADoubleClickGiveTheirEventsInOrder)
{
    send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    send(WM_LBUTTONUP, 5, 5);
    send(WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    send(WM_LBUTTONUP, 5, 5);
    // Windows sends the double-click message in place of the second press, so that one message has
    // to give both "down" and "double". The release after it still makes a click.
    EXPECT_EQ(recorder->log, (Strings{"down 0", "up 0", "click 0", "down 0", "double 0", "up 0", "click 0"}));
}

TEST_F(MouseMessages, buttonsAreNumberedAndUnknownExtraButtonsIgnored)
{
    send(WM_RBUTTONDOWN, 1, 1);
    send(WM_MBUTTONDOWN, 1, 1);
    send(WM_XBUTTONDOWN, 1, 1, MAKEWPARAM(0, XBUTTON1));
    send(WM_XBUTTONDOWN, 1, 1, MAKEWPARAM(0, XBUTTON2));
    // Extra buttons 1 and 2 become 3 and 4, while this unknown number 3 adds nothing to the log.
    send(WM_XBUTTONDOWN, 1, 1, MAKEWPARAM(0, 3));
    EXPECT_EQ(recorder->log, (Strings{"down 1", "down 2", "down 3", "down 4"}));
}

TEST_F(MouseMessages, aDragStartsWithTheFirstMoveAndEndsOnTheRelease)
{
    canvas->addMouseDragListener(recorder.get());
    canvas->addMouseMoveListener(recorder.get());
    send(WM_LBUTTONDOWN, 10, 10);
    send(WM_LBUTTONUP, 10, 10);
    // A press and release without a move between them is just a click, even with a drag listener
    // present.
    EXPECT_EQ(recorder->log, (Strings{"down 0", "up 0", "click 0"}));

    recorder->log.clear();
    send(WM_LBUTTONDOWN, 10, 10);
    // The press alone takes the capture, before any move has started the drag.
    EXPECT_EQ(GetCapture(), windowOf(canvas.get()));
    send(WM_MOUSEMOVE, 20, 15);
    send(WM_MOUSEMOVE, 30, 15);
    // Outside the client area a drag gives no move event.
    send(WM_MOUSEMOVE, 30, 500);
    send(WM_LBUTTONUP, 30, 15);
    // The drag entry comes before the move entry of the same message: the first move gives
    // "started" and "move 20,15", the second "moved" and "move 30,15", and the one at y 500 just
    // "moved". On release the drag ends after the button events.
    EXPECT_EQ(
        recorder->log,
        (Strings{"down 0", "started", "move 20,15", "moved", "move 30,15", "moved", "up 0", "click 0", "ended"}));
    EXPECT_EQ(GetCapture(), nullptr);
    canvas->removeMouseDragListener(recorder.get());
    canvas->removeMouseMoveListener(recorder.get());
}

TEST_F(MouseMessages, aDragWhoseCaptureIsTakenEndsCancelled)
{
    const P<testsupport::CTestWindow> other = addChild("other");
    canvas->addMouseDragListener(recorder.get());
    send(WM_LBUTTONDOWN, 10, 10);
    send(WM_MOUSEMOVE, 20, 10);
    // Another window takes the capture in mid-drag. The drag is cancelled at once, before the
    // release; the release still gives "up" and "click" but no further drag entry.
    SetCapture(windowOf(other.get()));
    send(WM_LBUTTONUP, 20, 10);
    EXPECT_EQ(recorder->log, (Strings{"down 0", "started", "cancelled", "up 0", "click 0"}));
    ReleaseCapture();
    canvas->removeMouseDragListener(recorder.get());
}

TEST_F(MouseMessages, aSecondButtonDuringADragNeitherStartsNorEndsOne)
{
    canvas->addMouseDragListener(recorder.get());
    send(WM_LBUTTONDOWN, 10, 10);
    send(WM_MOUSEMOVE, 12, 10);
    // The right button gets its own press, release and click while the left drag goes on; only the
    // left release ends the drag.
    send(WM_RBUTTONDOWN, 12, 10);
    send(WM_RBUTTONUP, 12, 10);
    send(WM_LBUTTONUP, 12, 10);
    EXPECT_EQ(recorder->log,
              (Strings{"down 0", "started", "down 1", "up 1", "click 1", "up 0", "click 0", "ended"}));
    canvas->removeMouseDragListener(recorder.get());
}

TEST_F(MouseMessages, positionsBeyond32767ComeFromTheCursorOfTheMessage)
{
    canvas->addMouseMoveListener(recorder.get());
    canvas->setSize(korvo::CSize{200, 50000});
    EXPECT_EQ(canvas->getPlatformCore()->getSize(), (korvo::CSize{200, 50000}));
    // As a signed 16 bit value, 40000 would read as -25536. The cursor stands at the very point of
    // the message, so its low bits agree and it can supply the full coordinate.
    setCursorInClient(windowOf(canvas.get()), POINT{12, 40000});
    send(WM_MOUSEMOVE, 12, 40000);
    EXPECT_EQ(recorder->log, (Strings{"move 12,40000"}));
    canvas->removeMouseMoveListener(recorder.get());
}

// Regression: the high bits came from a cursor position of another message,
// moving a position near the top 65536 pixels down.
TEST_F(MouseMessages, aCursorOfAnotherMessageLendsNoHighBits)
{
    canvas->addMouseMoveListener(recorder.get());
    canvas->setSize(korvo::CSize{200, 80000});
    setCursorInClient(windowOf(canvas.get()), POINT{12, 70000});
    // The cursor's 70000 is 65536 + 4464, and 4464 is not the message's 20, so its high bits do
    // not belong here. Taken over, they would give 65556.
    send(WM_MOUSEMOVE, 12, 20);
    EXPECT_EQ(recorder->log, (Strings{"move 12,20"}));
    canvas->removeMouseMoveListener(recorder.get());
}

// Regression: a listener walk that took the count at its start read past
// the list when a listener removed others.
TEST_F(MouseMessages, aListenerMayRemoveOthersDuringTheWalk)
{
    const P<CInputRecorder> older = adopt(new CInputRecorder);
    const P<CInputRecorder> oldest = adopt(new CInputRecorder);
    canvas->addMouseButtonListener(oldest.get());
    canvas->addMouseButtonListener(older.get());
    const P<CInputRecorder> newest = adopt(new CInputRecorder);
    // The listener added last is called first. It removes the other three on its first event, so
    // they must get neither this event nor the next.
    newest->onButton = [&] {
        canvas->removeMouseButtonListener(older.get());
        canvas->removeMouseButtonListener(oldest.get());
        canvas->removeMouseButtonListener(recorder.get());
    };
    canvas->addMouseButtonListener(newest.get());
    // One release gives two events, "up" and "click", so the removals run a second time for
    // listeners that are already gone.
    send(WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(newest->log, (Strings{"up 0", "click 0"}));
    EXPECT_TRUE(older->log.empty());
    EXPECT_TRUE(oldest->log.empty());
    canvas->removeMouseButtonListener(newest.get());
}

TEST_F(MouseMessages, theWheelCallsTheCallbacksWithNotches)
{
    struct CWheelTarget : korvo::CObject {
        void onWheel(korvo::IBase* event) { delta = dynamic_cast<korvo::gui::IMouseWheelEvent*>(event)->getDelta(); }
        double delta = 0;
    };
    const P<CWheelTarget> target = adopt(new CWheelTarget);
    korvo::addCallback(canvas->getMouseWheelCallbacks(),
                       korvo::makeMethodCallback(target.get(), &CWheelTarget::onWheel));
    // The distance is in the high word of wParam, 120 to a notch: -240 / 120 = -2.
    send(WM_MOUSEWHEEL, 0, 0, MAKEWPARAM(0, static_cast<WORD>(-240)));
    EXPECT_DOUBLE_EQ(target->delta, -2.0);
    korvo::clearCallbacks(canvas->getMouseWheelCallbacks());
}

TEST_F(MouseMessages, movesMakeTheCursorInside)
{
    struct CCross : korvo::CObject, korvo::gui::IMouseCrossListener {
        void mouseCrossed(korvo::gui::IMouseCrossEvent* event) override { kinds.push_back(event->getKind()); }
        std::vector<int32_t> kinds;
    };
    const P<CCross> crossings = adopt(new CCross);
    canvas->addMouseCrossListener(crossings.get());
    // The first move reports kind 0, the entry; the second finds the cursor already inside and
    // reports nothing; the leave message gives kind 1.
    send(WM_MOUSEMOVE, 3, 3);
    send(WM_MOUSEMOVE, 4, 3);
    SendMessageW(windowOf(canvas.get()), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(crossings->kinds, (std::vector<int32_t>{0, 1}));
    canvas->removeMouseCrossListener(crossings.get());
}

}
