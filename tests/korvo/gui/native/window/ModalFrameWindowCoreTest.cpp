/*
 * Runs modal frames with their real message loop and checks how the loop ends, what happens to the
 * owner meanwhile and which window gets keys and clicks. As runModal blocks, the tests that use it
 * prepare everything first: they add a handler to the frame's core and post a message, which waits
 * in the queue until the loop fetches it. The handler then runs inside the loop, looks at the
 * state and calls endModal, whose value comes back from runModal. Without such a call or a close
 * the loop would not return.
 */
#include "FrameWindowFixture.h"

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "support/StringText.h"
#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"
#include "winapi/display/NativeWindows.h"

// The X headers after the framework's, whose names their macros would trip on.
#include "support/display/XTestInput.h"

#include <gdk/gdkx.h>

#include <string>

using korvo::adopt;
using korvo::P;
using korvo::gui::CFrameWindow;
using korvo::gui::CModalFrameWindow;
using korvo::gui::frameStyleNormal;
using namespace nativetest;

namespace {

// Messages from WM_APP upwards are left to applications, so the system sends neither of these by
// itself.
constexpr UINT handlerMessage = WM_APP + 7;
constexpr UINT secondHandlerMessage = WM_APP + 8;

// A frame whose owner calls are logged.
class COwnerFrame : public CFrameWindow {
public:
    // The log is kept by reference and must outlive the frame.
    explicit COwnerFrame(std::vector<std::string>& log)
        : CFrameWindow(frameStyleNormal, korvo::String::fromLatin1Literal("Owner"), nullptr, nullptr, nullptr)
        , m_log(log)
    {
    }

    // Each override writes its entry before calling the base class, so calls made from within the
    // base call are logged after the one that caused them.
    void setEnabled(bool enabled) override
    {
        m_log.push_back(enabled ? "enable" : "disable");
        CFrameWindow::setEnabled(enabled);
    }
    void raise() override
    {
        m_log.push_back("raise");
        CFrameWindow::raise();
    }
    void setFocus() override
    {
        m_log.push_back("focus");
        CFrameWindow::setFocus();
    }

private:
    std::vector<std::string>& m_log;
};

// Runs a function for one message of the core it is added to.
class CModalMessageHook : public korvo::CObject, public virtual korvo::gui::win32::IWin32MessageHandler {
public:
    CModalMessageHook(UINT message, std::function<void()> handle) : m_message(message), m_handle(std::move(handle))
    {
    }
    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT& result, UINT message, WPARAM, LPARAM) override
    {
        // False hands the message on to the normal handling, while true below ends it here with
        // the result 0.
        if (message != m_message)
            return false;
        m_handle();
        result = 0;
        return true;
    }

private:
    UINT m_message;
    std::function<void()> m_handle;
};

class ModalFrameWindowCore : public FrameWindowTest {
protected:
    // Runs `handle` when the modal frame's window gets `message`.
    void onMessage(UINT message, std::function<void()> handle)
    {
        // The handler goes to the core the frame has at this moment, so the frame needs its core
        // before this is called.
        const P<CModalMessageHook> hook = adopt(new CModalMessageHook(message, std::move(handle)));
        coreOf(modal.get())->addMessageHandler(hook.get());
    }

    P<CModalFrameWindow> modal = makeModalFrame();
};

TEST_F(ModalFrameWindowCore, endModalEndsTheLoopAfterTheHandlerReturns)
{
    std::vector<std::string> log;
    onMessage(handlerMessage, [&] {
        log.push_back("handler starts");
        // endModal only marks the loop as finished. The handler runs on to its last line, and
        // runModal returns after that, which the order of the log shows.
        modal->endModal(7);
        log.push_back("handler ends");
    });
    PostMessageW(windowOf(modal.get()), handlerMessage, 0, 0);
    const int32_t result = modal->runModal();
    log.push_back("loop returned " + std::to_string(result));
    EXPECT_EQ(log, (std::vector<std::string>{"handler starts", "handler ends", "loop returned 7"}));
}

// Return typed in a window of the frame presses its default button while
// that shows; Return on another button is that button's alone.
TEST_F(ModalFrameWindowCore, returnPressesTheDefaultButtonUnlessAnotherButtonTakesIt)
{
    struct CPresses : korvo::CObject {
        void onPress(korvo::IBase* sender) { pressed.push_back(korvo::cast<korvo::gui::IWindow>(sender)->getID()); }
        std::vector<korvo::String> pressed;
    };
    const P<CPresses> presses = adopt(new CPresses);
    // The id serves as caption and as window id, so onPress can report which button was pressed.
    const auto button = [&](const char* id) {
        const P<korvo::gui::CButton> made =
            adopt(new korvo::gui::CButton(korvo::String(id), modal.get(), nullptr, nullptr, nullptr, nullptr));
        made->setID(korvo::String(id));
        korvo::addCallback(made->getCallbacks(), korvo::makeMethodCallback(presses.get(), &CPresses::onPress));
        return made;
    };
    const P<korvo::gui::CButton> ok = button("ok");
    const P<korvo::gui::CButton> cancel = button("cancel");
    const P<korvo::gui::CCanvasWindow> canvas =
        adopt(new korvo::gui::CCanvasWindow(modal.get(), nullptr, nullptr, nullptr, nullptr));
    modal->setDefaultButton(ok.get());
    modal->setVisible(true);
    // Sends Return straight to the window's native handle, whichever window has the focus, and
    // gives the ids of the buttons pressed by it. The list is cleared first, so each call reports
    // just its own presses.
    const auto typeReturn = [&](korvo::gui::IWindow* window) {
        presses->pressed.clear();
        const P<korvo::gui::ICoreWindow> core = window->getPlatformCore();
        const HWND native = korvo::cast<korvo::gui::win32::IWin32CoreWindow>(core.get())->getHWND();
        SendMessageW(native, WM_KEYDOWN, VK_RETURN, 1);
        // Repeat count 1 with bits 30 and 31 set, as for a key that was down and is now released.
        SendMessageW(native, WM_KEYUP, VK_RETURN, 0xC0000001);
        std::vector<std::string> ids;
        for (const korvo::String& id : presses->pressed)
            ids.push_back(testsupport::utf8(id));
        return ids;
    };
    EXPECT_EQ(typeReturn(canvas.get()), std::vector<std::string>{"ok"});
    EXPECT_EQ(typeReturn(modal.get()), std::vector<std::string>{"ok"});
    cancel->setFocus();
    EXPECT_EQ(typeReturn(cancel.get()), std::vector<std::string>{"cancel"});
    // A hidden default button is not pressed, so Return in the canvas now gives an empty list.
    ok->setVisible(false);
    EXPECT_EQ(typeReturn(canvas.get()), std::vector<std::string>{});
    for (const P<korvo::gui::CButton>& each : {ok, cancel})
        korvo::clearCallbacks(each->getCallbacks());
}

// One owner setup with the calls that the modal run must make on the owner, in order, and the
// owner's enabled state after the run.
struct OwnerCase {
    const char* name;
    bool owned;
    bool ownerEnabled;
    std::vector<std::string> ownerCalls;
    bool enabledAfterwards;
};

TEST_F(ModalFrameWindowCore, theOuterRunDisablesTheOwnerAndRestoresItOnlyWhenItWasEnabled)
{
    // An owner that was enabled is enabled again before it is raised and focused, as a disabled
    // window cannot take the input. In the last case the other frame exists but is not linked to
    // the dialog, so it must be left alone.
    const OwnerCase cases[] = {
        {"enabledOwner", true, true, {"disable", "enable", "raise", "focus"}, true},
        // Neither enabled, raised nor focused afterwards.
        {"disabledOwner", true, false, {"disable"}, false},
        {"noOwner", false, true, {}, true},
    };
    for (const OwnerCase& owning : cases) {
        SCOPED_TRACE(owning.name);
        std::vector<std::string> ownerCalls;
        const P<COwnerFrame> owner = adopt(new COwnerFrame(ownerCalls));
        owner->setVisible(true);
        if (!owning.ownerEnabled) {
            owner->setEnabled(false);
            // Disabling the owner as preparation logs a call too; it is dropped so that the log
            // holds only what the modal run does.
            ownerCalls.clear();
        }
        P<CModalFrameWindow> dialog = makeModalFrame();
        if (owning.owned)
            dialog->setOwner(owner.get());
        const HWND ownerWindow = windowOf(owner.get());
        EXPECT_EQ(GetWindow(windowOf(dialog.get()), GW_OWNER), owning.owned ? ownerWindow : nullptr);
        // Starts as true, so the owned cases pass only if the handler really ran and saw the owner
        // disabled.
        bool enabledInLoop = true;
        const P<CModalMessageHook> hook = adopt(new CModalMessageHook(handlerMessage, [&] {
            enabledInLoop = IsWindowEnabled(ownerWindow) != FALSE;
            dialog->endModal(1);
        }));
        coreOf(dialog.get())->addMessageHandler(hook.get());
        PostMessageW(windowOf(dialog.get()), handlerMessage, 0, 0);

        EXPECT_EQ(dialog->runModal(), 1);
        // False for both owned cases, since the owner is disabled during the loop either way; true
        // for the unlinked frame, which stays enabled.
        EXPECT_EQ(enabledInLoop, !owning.owned && owning.ownerEnabled);
        EXPECT_EQ(ownerCalls, owning.ownerCalls);
        EXPECT_EQ(IsWindowEnabled(ownerWindow) != FALSE, owning.enabledAfterwards);
        if (owning.enabledAfterwards && owning.owned) {
            EXPECT_EQ(GetFocus(), ownerWindow);
        }
        // Released while the hook is still alive, whose function refers to this variable and to
        // the locals above.
        dialog.reset();
    }
}

// The modal results set one after the other before the close, and the value runModal must give
// back.
struct CloseCase {
    const char* name;
    std::vector<int32_t> results;
    bool coreMadeAgain;
    int32_t expected;
};

TEST_F(ModalFrameWindowCore, theCloseBoxEndsTheLoopWithTheLatestModalResult)
{
    // The last value counts: after 5 and 9 the run returns 9, and with none set it returns 0.
    const CloseCase cases[] = {
        {"neverSet", {}, false, 0},
        {"setOnce", {5}, false, 5},
        {"setTwice", {5, 9}, false, 9},
        {"setBeforeTheCoreWasMade", {4}, true, 4},
    };
    for (const CloseCase& closing : cases) {
        SCOPED_TRACE(closing.name);
        const P<CModalFrameWindow> dialog = makeModalFrame();
        for (int32_t result : closing.results)
            dialog->setModalResult(result);
        // Setting the owner after the result makes the native core anew in this case, so the 4 has
        // to survive in the frame itself.
        if (closing.coreMadeAgain)
            dialog->setOwner(nullptr);
        // Fetched after the possible change of core, so the close goes to the window that is then
        // in use.
        const HWND window = windowOf(dialog.get());
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(dialog->runModal(), closing.expected);
        // Closing must not only end the loop but also destroy the native window.
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(ModalFrameWindowCore, aRefusedCloseKeepsTheLoopRunning)
{
    class CRefusingListener : public korvo::CObject, public virtual korvo::gui::IFrameWindowListener {
    public:
        bool onFrameWindowCloseRequest(korvo::gui::IFrameWindow*) override { return false; }
        void onFrameWindowClose(korvo::gui::IFrameWindow*) override {}
    };
    const P<CRefusingListener> refusing = adopt(new CRefusingListener);
    modal->addFrameWindowListener(refusing.get());
    // A value different from the handler's 8: had the close ended the loop after all, the run
    // would return 3.
    modal->setModalResult(3);
    const HWND window = windowOf(modal.get());
    bool openAfterClose = false;
    onMessage(handlerMessage, [&] {
        openAfterClose = IsWindow(window) != FALSE;
        modal->endModal(8);
    });
    // Posted messages arrive in order, so the close has already been refused when the handler
    // looks at the window.
    PostMessageW(window, WM_CLOSE, 0, 0);
    PostMessageW(window, handlerMessage, 0, 0);
    EXPECT_EQ(modal->runModal(), 8);
    EXPECT_TRUE(openAfterClose);
    modal->removeFrameWindowListener(refusing.get());
}

TEST_F(ModalFrameWindowCore, aNestedRunEndsTheOuterRunToo)
{
    std::vector<std::string> log;
    // The outer loop calls this handler, which starts a second run of the same frame. The second
    // message is posted first, so that the inner loop finds it and can end.
    onMessage(handlerMessage, [&] {
        PostMessageW(windowOf(modal.get()), secondHandlerMessage, 0, 0);
        log.push_back("inner returned " + std::to_string(modal->runModal()));
    });
    // A single endModal(3) ends both runs: the inner one returns 3 to the handler, and the outer
    // one returns 3 once the handler is done.
    onMessage(secondHandlerMessage, [&] { modal->endModal(3); });
    PostMessageW(windowOf(modal.get()), handlerMessage, 0, 0);
    log.push_back("outer returned " + std::to_string(modal->runModal()));
    EXPECT_EQ(log, (std::vector<std::string>{"inner returned 3", "outer returned 3"}));
}

TEST_F(ModalFrameWindowCore, aQuitMessageBecomesAnExitRequestAndTheLoopGoesOn)
{
    std::vector<std::string> log;
    // The message that ends the loop is posted only on the exit request. The run can therefore
    // return 2 only if the loop went on after the quit message.
    system->onExitRequest = [&] {
        log.push_back("exit requested");
        PostMessageW(windowOf(modal.get()), handlerMessage, 0, 0);
    };
    onMessage(handlerMessage, [&] {
        log.push_back("handler");
        modal->endModal(2);
    });
    PostQuitMessage(0);
    EXPECT_EQ(modal->runModal(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"exit requested", "handler"}));
    EXPECT_EQ(system->exitRequests, 1);
}

// Whether the X server shows the top-level window (mapped for GTK is not
// yet shown).
bool shownOnScreen(HWND window, Display* display)
{
    // Any link may be absent before the window is realized: the native record, its top-level
    // widget or the GDK window. Each of these counts as not shown.
    const winapi::NativeWindow* native = winapi::display::nativeOf(window);
    GdkWindow* shown = native && native->toplevel ? gtk_widget_get_window(native->toplevel) : nullptr;
    XWindowAttributes attributes{};
    // IsViewable requires the window and all its ancestors to be mapped on the server.
    return shown && XGetWindowAttributes(display, GDK_WINDOW_XID(shown), &attributes)
        && attributes.map_state == IsViewable;
}

// Guards the fault of an ownerless modal frame run from a mouse handler that
// holds the capture (a click reported on the release): the capture's
// pointer grab gave every click of the frame to the captor.
TEST_F(ModalFrameWindowCore, anOwnerlessFrameRunFromAMouseHandlerHoldingTheCaptureTakesClicks)
{
    displaytest::XTestInput input;
    const displaytest::TestWindowClass captorClass(u"Test.ModalFrame.Captor");
    // RECT holds edges, so the captor spans x 100 to 300. The frame's CRect holds a position and a
    // size and starts at x 400; the two do not overlap, and each click has one clear target.
    const HWND captor = captorClass.topLevel(RECT{100, 100, 300, 250});
    modal->setRect(korvo::CRect{400, 100, 240, 160});
    bool modalRan = false;
    bool inModal = false;
    bool captorTookAClick = false;
    bool clickTaken = false;
    int32_t result = 0;
    // Sees the messages of the test windows and returns false throughout, so their usual handling
    // still follows.
    displaytest::testWindows().hook = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (window != captor)
            return false;
        // A press that reaches the captor during the modal run is the fault guarded against. It
        // ends the loop with -1, so the test fails rather than hangs.
        if (message == WM_LBUTTONDOWN && inModal) {
            captorTookAClick = clickTaken = true;
            modal->endModal(-1);
        } else if (message == WM_LBUTTONDOWN) {
            SetCapture(captor);
        } else if (message == WM_LBUTTONUP && GetCapture() == captor && !modalRan) {
            // Set before the run, so that a further release cannot start a second one.
            modalRan = true;
            inModal = true;
            PostMessageW(windowOf(modal.get()), handlerMessage, 0, 0);
            result = modal->runModal();
            inModal = false;
            // The capture is held through the whole modal run on purpose and let go only
            // afterwards.
            ReleaseCapture();
        }
        return false;
    };
    // Once the frame shows, the user clicks into it; a click that reaches
    // no window ends the loop all the same.
    onMessage(handlerMessage, [&] {
        const HWND frame = windowOf(modal.get());
        if (displaytest::pumpUntil([&] { return shownOnScreen(frame, input.display()); })) {
            // The middle of the frame: half of its 240x160 added to its corner at 400, 100.
            input.moveTo(400 + 120, 100 + 80);
            input.click(1);
        }
        // The result tells who got the click: 1 the frame, -1 the captor, -2 nobody before the
        // wait ended.
        if (!displaytest::pumpUntil([&] { return clickTaken; }))
            modal->endModal(-2);
    });
    onMessage(WM_LBUTTONDOWN, [&] {
        clickTaken = true;
        modal->endModal(1);
    });

    // The captor must be on the screen before the click, or the input would go to whatever lies
    // there.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return shownOnScreen(captor, input.display()); }));
    // The middle of the captor: (100 + 300) / 2 = 200 and (100 + 250) / 2 = 175.
    input.moveTo(200, 175);
    input.click(1);
    // The modal run happens inside the hook, so the test waits until it has both begun and
    // returned before it reads the result.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return modalRan && !inModal; }));
    EXPECT_EQ(result, 1) << "the frame did not get the click";
    EXPECT_FALSE(captorTookAClick);
    // The hook refers to locals of this test and is removed before they go out of scope.
    displaytest::testWindows().hook = nullptr;
}

}
