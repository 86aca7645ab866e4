/*
 * Exercises the core that joins a native window to its front, with real messages sent to real
 * windows. A test typically adds a child to `frame`, takes its window with windowOf and its core
 * with coreOf, provokes something through one side and checks the other. A message meets the added
 * handlers first and the replaced class procedure last; classProcedureMessages() is a shared
 * record of what got that far, so tests clear it before they send. Further groups cover the colour
 * messages a parent passes to its child's core, dropped files, and the reference counts around
 * drop targets.
 */
#include "NativeWindowFixture.h"

#include "korvo/gui/native/DropTarget.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "korvo/gui/window/FileDropEvent.h"

#include "winapi/comctl32.h"
#include "winapi/linux.h"

using korvo::adopt;
using korvo::P;
using korvo::gui::win32::CCoreWindow;
using namespace nativetest;

namespace {

class CMessageHook : public korvo::CObject, public virtual korvo::gui::win32::IWin32MessageHandler {
public:
    // The callback sees only the message and the result. Returning true consumes the message, and
    // whatever it wrote to the result becomes the answer of SendMessageW; returning false lets the
    // message go on.
    explicit CMessageHook(std::function<bool(UINT, LRESULT&)> handle) : m_handle(std::move(handle)) {}
    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT& result, UINT message, WPARAM, LPARAM) override
    {
        return m_handle(message, result);
    }

private:
    std::function<bool(UINT, LRESULT&)> m_handle;
};

using CoreWindow = NativeWindowTest;

TEST_F(CoreWindow, childrenGetControlIdsFrom1001)
{
    const P<testsupport::CTestWindow> first = addChild("first");
    const P<testsupport::CTestWindow> second = addChild("second");
    // Ids are given out in the order in which the children get their windows, starting one above
    // 1000.
    EXPECT_EQ(GetWindowLongPtrW(windowOf(first.get()), GWLP_ID), 1001);
    EXPECT_EQ(GetWindowLongPtrW(windowOf(second.get()), GWLP_ID), 1002);
    EXPECT_EQ(GetParent(windowOf(first.get())), windowOf(frame.get()));
}

TEST_F(CoreWindow, takesOverTheFrontsState)
{
    const P<testsupport::CTestWindow> child = testsupport::makeWindow<testsupport::CTestWindow>("child");
    // The state is set while the front has no core yet, so ensureCore has to carry the text, the
    // disabled state and the tool tip over to the new window.
    child->setText(korvo::String::fromLatin1Literal("Hello"));
    child->setEnabled(false);
    child->setToolTipText(korvo::String::fromLatin1Literal("tip"));
    frame->addChild(child.get(), nullptr);
    child->ensureCore();
    const HWND window = windowOf(child.get());
    EXPECT_EQ(testsupport::utf8(coreOf(child.get())->getText()), "Hello");
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_NE(coreOf(child.get())->getToolTipWindow(), nullptr);
    // The way back from a bare window handle to its core has to work as soon as the core exists.
    EXPECT_EQ(CCoreWindow::fromWindow(window), coreOf(child.get()));
}

TEST_F(CoreWindow, aHandlerThatConsumesPaintKeepsItFromTheRest)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    // Consumes WM_PAINT alone; the 42 is an arbitrary answer that can be recognised in what
    // SendMessageW returns.
    const P<CMessageHook> hook = adopt(new CMessageHook([](UINT message, LRESULT& result) {
        if (message != WM_PAINT)
            return false;
        result = 42;
        return true;
    }));
    coreOf(child.get())->addMessageHandler(hook.get());
    classProcedureMessages().clear();
    EXPECT_EQ(SendMessageW(windowOf(child.get()), WM_PAINT, 0, 0), 42);
    EXPECT_TRUE(classProcedureMessages().empty());
    // The counter-check: a message the hook lets through does reach the class procedure, so the
    // empty record above means that WM_PAINT was stopped and not that nothing is recorded.
    SendMessageW(windowOf(child.get()), WM_NULL, 0, 0);
    EXPECT_EQ(classProcedureMessages(), (std::vector<UINT>{WM_NULL}));
    EXPECT_TRUE(coreOf(child.get())->removeMessageHandler(hook.get()));
}

TEST_F(CoreWindow, handlersAreAskedNewestFirst)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    std::vector<int> asked;
    // Both handlers answer false, because a handler that consumed WM_APP would keep the other from
    // being asked. The filter keeps unrelated messages out of `asked`.
    const P<CMessageHook> older = adopt(new CMessageHook([&](UINT message, LRESULT&) {
        if (message == WM_APP)
            asked.push_back(1);
        return false;
    }));
    const P<CMessageHook> newer = adopt(new CMessageHook([&](UINT message, LRESULT&) {
        if (message == WM_APP)
            asked.push_back(2);
        return false;
    }));
    coreOf(child.get())->addMessageHandlerFrail(older.get());
    coreOf(child.get())->addMessageHandlerFrail(newer.get());
    SendMessageW(windowOf(child.get()), WM_APP, 0, 0);
    // The handler added last is asked first, so a later addition can take a message away from an
    // earlier one.
    EXPECT_EQ(asked, (std::vector<int>{2, 1}));
    // Both are taken out while the window still lives, so no later message of the child meets a
    // handler whose captured `asked` is gone.
    coreOf(child.get())->removeMessageHandler(older.get());
    coreOf(child.get())->removeMessageHandler(newer.get());
}

TEST_F(CoreWindow, aWindowWithoutThePropertyGoesToTheDefaultProcedure)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    const HWND window = windowOf(child.get());
    // This hook swallows everything it is asked about, so any effect of a message shows that it
    // was not asked.
    const P<CMessageHook> hook = adopt(new CMessageHook([](UINT, LRESULT&) { return true; }));
    coreOf(child.get())->addMessageHandler(hook.get());
    // The property leads from the window to its core. Without it the message can reach neither the
    // core's handlers nor the replaced procedure through the core, and the default procedure has
    // to do the work: it stores "plain", hence the length 5.
    RemovePropW(window, CCoreWindow::propertyName);
    classProcedureMessages().clear();
    SetWindowTextW(window, u"plain");
    EXPECT_EQ(GetWindowTextLengthW(window), 5);
    EXPECT_TRUE(classProcedureMessages().empty());
    // Put back so that the messages of the teardown find the core again. The hook has to go right
    // after, since with the property in place it would swallow those messages.
    SetPropW(window, CCoreWindow::propertyName, coreOf(child.get()));
    coreOf(child.get())->removeMessageHandler(hook.get());
}

std::u16string toolTipText(HWND toolTip, HWND tool)
{
    char16_t buffer[64]{};
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    // With this flag uId holds a window handle and not a number, so tool and owner are the same
    // window here. Flag and id must match the way the tool was added, or the tool tip finds no
    // such tool.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = buffer;
    // 64 is the room in `buffer`, terminator included. The buffer starts zeroed, so a query that
    // fails gives an empty string.
    SendMessageW(toolTip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
    return buffer;
}

TEST_F(CoreWindow, theToolTipComesGoesAndComesAgain)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    CCoreWindow* core = coreOf(child.get());
    // The tool tip control wants "\r\n" for a line break, so the single "\n" has to arrive
    // converted.
    child->setToolTipText(korvo::String::fromLatin1Literal("two\nlines"));
    const HWND first = core->getToolTipWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(toolTipText(first, windowOf(child.get())), u"two\r\nlines");
    child->setToolTipText(korvo::String::fromLatin1Literal("changed"));
    // A changed text goes into the existing tool tip window; a new one is not made for it.
    EXPECT_EQ(core->getToolTipWindow(), first);
    EXPECT_EQ(toolTipText(first, windowOf(child.get())), u"changed");

    // The empty text is what removes a tool tip: the core forgets the window and also destroys it.
    child->setToolTipText(korvo::String::fromLatin1Literal(""));
    EXPECT_EQ(core->getToolTipWindow(), nullptr);
    EXPECT_FALSE(IsWindow(first));

    child->setToolTipText(korvo::String::fromLatin1Literal("again"));
    ASSERT_NE(core->getToolTipWindow(), nullptr);
    // The new window may get the handle value of the destroyed one, so the test asks whether it
    // lives and not whether it differs from `first`.
    EXPECT_TRUE(IsWindow(core->getToolTipWindow()));
    EXPECT_EQ(toolTipText(core->getToolTipWindow(), windowOf(child.get())), u"again");
}

TEST_F(CoreWindow, removingTheLastCrossListenerLeavesTheHoverListAndAddingRejoinsOnce)
{
    struct CCross : korvo::CObject, korvo::gui::IMouseCrossListener {
        void mouseCrossed(korvo::gui::IMouseCrossEvent*) override { ++count; }
        int count = 0;
    };
    const P<testsupport::CTestWindow> child = addChild("child");
    child->setRect(korvo::CRect{0, 0, 50, 50});
    const P<CCross> first = adopt(new CCross);
    const P<CCross> second = adopt(new CCross);
    // Two listeners join and leave again. When the second goes, the child has to leave the list
    // that windowSystem->work() looks through.
    child->addMouseCrossListener(first.get());
    child->addMouseCrossListener(second.get());
    child->removeMouseCrossListener(first.get());
    child->removeMouseCrossListener(second.get());
    // Well inside the 50 by 50 child, so a child still on the list would report the crossing in
    // the next work().
    setCursorInClient(windowOf(child.get()), POINT{5, 5});
    windowSystem->work();
    EXPECT_EQ(first->count + second->count, 0);

    // The cursor already rests on the child, so rejoining is enough for the next work() to report
    // an entry, without a move in between.
    child->addMouseCrossListener(first.get());
    windowSystem->work();
    EXPECT_EQ(first->count, 1);
    // Registered once: a second pass outside tells it once more.
    setCursor(POINT{-5000, -5000});
    windowSystem->work();
    EXPECT_EQ(first->count, 2);
    child->removeMouseCrossListener(first.get());
}

TEST_F(CoreWindow, setSizeBeyondTheMessageLimitIsKept)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    // 40000 is more than a signed 16-bit message half can hold: read that way it becomes 40000 -
    // 65536 = -25536. Both the window and the core's own rectangle must therefore keep the full
    // number.
    coreOf(child.get())->setSize(korvo::CSize{100, 40000});
    RECT rect{};
    GetWindowRect(windowOf(child.get()), &rect);
    EXPECT_EQ(rect.bottom - rect.top, 40000);
    EXPECT_EQ(coreOf(child.get())->getRect(), (korvo::CRect{0, 0, 100, 40000}));
}

TEST_F(CoreWindow, aMinimizedFrameMovedIsRestoredAtTheAskedRectangle)
{
    CCoreWindow* core = coreOf(frame.get());
    const HWND window = windowOf(frame.get());
    const korvo::CRect before = core->getRect();
    EXPECT_EQ(before, (korvo::CRect{100, 100, 400, 300}));
    ShowWindow(window, SW_MINIMIZE);
    // Part of the change of state may arrive as posted messages, so the queue is worked off before
    // the state is looked at, here and after the restore.
    pumpPosted();
    EXPECT_TRUE(IsIconic(window));
    // Minimized, it reports the rectangle it had.
    EXPECT_EQ(core->getRect(), before);

    // On a minimized window this changes the place it will be restored to. It must neither bring
    // the window back nor move the icon, while the core already reports the new rectangle.
    core->setRect(korvo::CRect{300, 200, 500, 350});
    EXPECT_TRUE(IsIconic(window));
    RECT iconRect{};
    GetWindowRect(window, &iconRect);
    EXPECT_NE(iconRect.left, 300);
    EXPECT_EQ(core->getRect(), (korvo::CRect{300, 200, 500, 350}));

    ShowWindow(window, SW_RESTORE);
    pumpPosted();
    RECT restored{};
    GetWindowRect(window, &restored);
    // A korvo::CRect holds position and size, a RECT holds edges: x 300 with width 500 has its
    // right edge at 800, hence the differences below.
    EXPECT_EQ(restored.left, 300);
    EXPECT_EQ(restored.top, 200);
    EXPECT_EQ(restored.right - restored.left, 500);
    EXPECT_EQ(restored.bottom - restored.top, 350);
}

TEST_F(CoreWindow, rectangleListenersHearOfMovesNotMadeByTheCore)
{
    struct CRectCount : korvo::CObject, korvo::gui::IWindowRectListener {
        void rectChanged(korvo::gui::IWindow*) override { ++count; }
        int count = 0;
    };
    const P<testsupport::CTestWindow> child = addChild("child");
    const P<CRectCount> listener = adopt(new CRectCount);
    child->addRectListener(listener.get());
    coreOf(child.get())->setRect(korvo::CRect{5, 5, 60, 60});
    // A move through the core stays silent, since whoever asked for it already knows the
    // rectangle.
    EXPECT_EQ(listener->count, 0);
    MoveWindow(windowOf(child.get()), 10, 10, 70, 70, TRUE);
    // Greater than zero and not exactly one, because a single MoveWindow that changes place and
    // size may be reported more than once.
    EXPECT_GT(listener->count, 0);

    const int before = listener->count;
    // From here on, moves between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE are held back. The move to
    // 12, 12 leaves the count alone, and the exit message adds exactly one report for the whole
    // drag.
    coreOf(child.get())->setNotifyAfterSizeMove(true);
    SendMessageW(windowOf(child.get()), WM_ENTERSIZEMOVE, 0, 0);
    MoveWindow(windowOf(child.get()), 12, 12, 70, 70, TRUE);
    EXPECT_EQ(listener->count, before);
    SendMessageW(windowOf(child.get()), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(listener->count, before + 1);
    child->removeRectListener(listener.get());
}

// Regression: a core whose last reference went between WM_DESTROY and
// WM_NCDESTROY left its window property pointing at freed memory.
TEST_F(CoreWindow, aCoreDroppedDuringWmDestroyLeavesNoPropertyBehind)
{
    // The window and its core are made by hand, not through the front's ensureCore, so that the
    // test's own `core` pointer can be the one that lets the core go.
    const HWND window = CreateWindowExW(0, testWindowClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                        windowOf(frame.get()), nullptr, nullptr, nullptr);
    const P<testsupport::CTestWindow> front = testsupport::makeWindow<testsupport::CTestWindow>("front");
    P<CCoreWindow> core = adopt(new CCoreWindow(window, front.get(), windowSystem.get()));
    bool sawNcDestroy = false;
    const P<CMessageHook> hook = adopt(new CMessageHook([&](UINT message, LRESULT&) {
        if (message == WM_DESTROY)
            core.reset();
        if (message == WM_NCDESTROY)
            sawNcDestroy = true;
        return false;
    }));
    core->addMessageHandler(hook.get());
    classProcedureMessages().clear();
    DestroyWindow(window);
    EXPECT_FALSE(core);
    // The hook is no longer asked after the core has gone, although `hook` itself still lives.
    EXPECT_FALSE(sawNcDestroy);
    // Both messages still reached the replaced procedure.
    std::vector<UINT> destruction;
    // Other messages accompany a destruction, so only these two are kept. The comparison then
    // demands each of them exactly once and in this order.
    std::copy_if(classProcedureMessages().begin(), classProcedureMessages().end(), std::back_inserter(destruction),
                 [](UINT message) { return message == WM_DESTROY || message == WM_NCDESTROY; });
    EXPECT_EQ(destruction, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(CoreWindow, aWindowDestroyedFromOutsideDetachesTheFront)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    ASSERT_TRUE(child->hasCore());
    // Destroyed by handle, behind the front's back. The front must drop its core, or it would go
    // on using a window that no longer exists.
    DestroyWindow(windowOf(child.get()));
    EXPECT_FALSE(child->hasCore());
}

class ColourMessages : public NativeWindowTest {
protected:
    // A null colour pointer means that the colour is not set on the front at all, which is
    // different from setting black. The colours are set before ensureCore, so the core finds them
    // from the start.
    P<testsupport::CTestWindow> child(const char* id, const korvo::CColor* back, const korvo::CColor* text)
    {
        const P<testsupport::CTestWindow> made = testsupport::makeWindow<testsupport::CTestWindow>(id);
        if (back)
            made->setBackColor(*back);
        if (text)
            made->setTextColor(*text);
        frame->addChild(made.get(), nullptr);
        made->ensureCore();
        return made;
    }
};

// SetBkColor answers the colour it replaces.
COLORREF backgroundOf(HDC dc)
{
    // The 0 is in place only between the two calls; the second puts the old colour back, so asking
    // leaves the device context as it was.
    const COLORREF colour = SetBkColor(dc, 0);
    SetBkColor(dc, colour);
    return colour;
}

COLORREF brushColour(LRESULT brush)
{
    // Zeroed first, so a handle that is no brush reads as colour 0.
    LOGBRUSH description{};
    GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof description, &description);
    return description.lbColor;
}

TEST_F(ColourMessages, areAnsweredByTheChildsCoreWithABrushAndColours)
{
    const korvo::CColor red(0x0000FF);
    const korvo::CColor blue(0xFF0000);
    // Either colour alone is enough for an answer. Without a background colour, brush and
    // background both fall back to the system's COLOR_3DFACE; with neither colour the message is
    // left to the default handling.
    const struct {
        const char* id;
        const korvo::CColor* back;
        const korvo::CColor* text;
        bool handled;
        COLORREF brush;
        COLORREF bkColour;
    } cases[] = {
        {"both", &red, &blue, true, 0x0000FF, 0x0000FF},
        {"background", &red, nullptr, true, 0x0000FF, 0x0000FF},
        {"text", nullptr, &blue, true, GetSysColor(COLOR_3DFACE) & 0xFFFFFFu, GetSysColor(COLOR_3DFACE)},
        {"neither", nullptr, nullptr, false, 0, 0},
    };
    const HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& each : cases) {
        const P<testsupport::CTestWindow> control = child(each.id, each.back, each.text);
        // Set anew for each row. These two values appear in no expectation for a changed colour,
        // so finding them afterwards means that the context was not touched.
        SetBkColor(dc, 0x123456);
        SetTextColor(dc, 0x654321);
        // Sent to the frame, as a control would send it to its parent, with the control's window
        // in lParam. The frame has to find the child's core from that handle.
        const LRESULT result = SendMessageW(windowOf(frame.get()), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(windowOf(control.get())));
        if (!each.handled) {
            // Without colours of its own the child leaves the context alone. What the default
            // handling answers is not checked.
            EXPECT_EQ(backgroundOf(dc), 0x123456u) << each.id;
            continue;
        }
        ASSERT_NE(result, 0) << each.id;
        EXPECT_EQ(brushColour(result), each.brush) << each.id;
        EXPECT_EQ(backgroundOf(dc), each.bkColour) << each.id;
        // The text colour changes only if the front has one: the "background" row must still show
        // 0x654321.
        EXPECT_EQ(GetTextColor(dc), each.text ? 0xFF0000u : 0x654321u) << each.id;
    }
    DeleteDC(dc);
}

TEST_F(ColourMessages, theBackgroundIsErasedWithTheSharedBrush)
{
    const korvo::CColor green(0x00FF00);
    const P<testsupport::CTestWindow> control = child("control", &green, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    // The answer 1 tells Windows that the background is already erased, so the class brush is not
    // used on top of it.
    EXPECT_EQ(SendMessageW(windowOf(control.get()), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    DeleteDC(dc);
    const P<korvo::gui::win32::IWin32Brush> shared = windowSystem->getBrush(green);
    // No device context is passed, because only the brush in the answer matters here. It must be
    // the very handle that getBrush gives for the same colour, not an equal brush made for this
    // control.
    const LRESULT answered =
        SendMessageW(windowOf(frame.get()), WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(windowOf(control.get())));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(answered), shared->getHBrush());
}

class CDropRecorder : public korvo::CObject, public virtual korvo::gui::IFileDropListener {
public:
    void filesDropped(korvo::gui::IFileDropEvent* event) override
    {
        // One entry per event goes into `positions` and one into `drops`, so the same index in
        // both belongs to the same event.
        positions.push_back(event->getPosition());
        std::vector<std::string> uris;
        const P<korvo::IEnum> all = event->enumURIs();
        while (all->hasMoreElements()) {
            const P<korvo::IBase> uri = all->nextElement();
            uris.push_back(testsupport::textOf(korvo::cast<korvo::IURI>(uri.get())));
        }
        drops.push_back(uris);
    }
    std::vector<korvo::CPoint> positions;
    std::vector<std::vector<std::string>> drops;
};

using DroppedFiles = NativeWindowTest;

TEST_F(DroppedFiles, giveOneEventWithEveryFile)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    const P<CDropRecorder> recorder = adopt(new CDropRecorder);
    child->addFileDropListener(recorder.get());
    child->setAcceptFiles(true);
    // Accepting files shows as an extended style on the window, which is what makes Windows
    // deliver WM_DROPFILES to it.
    EXPECT_TRUE(GetWindowLongPtrW(windowOf(child.get()), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    const HDROP drop = winapi::makeDropHandle({u"/tmp/one.png", u"/tmp/two files.jpg"}, POINT{7, 8}, false);
    // Both names arrive in a single event, the one with a blank included, and the message is
    // answered with 0.
    EXPECT_EQ(SendMessageW(windowOf(child.get()), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0), 0);
    ASSERT_EQ(recorder->drops.size(), 1u);
    EXPECT_EQ(recorder->drops[0].size(), 2u);
    EXPECT_EQ(recorder->positions[0], (korvo::CPoint{7, 8}));
    // A size of 0 means that the memory behind the handle is gone: whoever handles the message has
    // to free the list, and does so here.
    EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(drop)), 0u);

    // The same point, but with the last argument true the event carries -1, -1 in place of 7, 8.
    const HDROP outside = winapi::makeDropHandle({u"/tmp/one.png"}, POINT{7, 8}, true);
    SendMessageW(windowOf(child.get()), WM_DROPFILES, reinterpret_cast<WPARAM>(outside), 0);
    ASSERT_EQ(recorder->positions.size(), 2u);
    EXPECT_EQ(recorder->positions[1], (korvo::CPoint{-1, -1}));
    child->removeFileDropListener(recorder.get());
}

TEST_F(DroppedFiles, onAWindowThatTakesNoneAreFinishedUnreported)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    const P<CDropRecorder> recorder = adopt(new CDropRecorder);
    child->addFileDropListener(recorder.get());
    // setAcceptFiles was never called, yet the message can still be sent. The list has to be freed
    // even though the listener hears nothing.
    const HDROP drop = winapi::makeDropHandle({u"/tmp/one.png"}, POINT{1, 1}, false);
    SendMessageW(windowOf(child.get()), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_TRUE(recorder->drops.empty());
    EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(drop)), 0u);
    child->removeFileDropListener(recorder.get());
}

// Regression: a name that made no URI left the drop list unfinished.
TEST_F(DroppedFiles, aNameWithoutURIStillFinishesTheList)
{
    const P<testsupport::CTestWindow> child = addChild("child");
    child->setAcceptFiles(true);
    const HDROP drop = winapi::makeDropHandle({u"/tmp/unconvertible"}, POINT{1, 1}, false);
    // The error travels through SendMessageW to the sender, and the list must be freed on that way
    // out too. No listener is added, so the names are converted whether or not anyone listens.
    EXPECT_THROW(SendMessageW(windowOf(child.get()), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0),
                 korvo::CError);
    EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(drop)), 0u);
}

TEST_F(CoreWindow, aFailedDropRegistrationKeepsNoTarget)
{
    struct CTarget : korvo::CObject, korvo::gui::IDragDropTarget {
        int32_t getAcceptedEffects(korvo::gui::IDragDropTargetEvent*) override { return 7; }
        void dragEnter(korvo::gui::IDragDropTargetEvent*) override {}
        void dragOver(korvo::gui::IDragDropTargetEvent*) override {}
        void dragLeave(korvo::gui::IDragDropTargetEvent*) override {}
        void drop(korvo::gui::IDragDropTargetEvent*) override {}
    };
    const P<testsupport::CTestWindow> child = addChild("child");
    const P<CTarget> target = adopt(new CTarget);
    // The reference counts below are all relative to this one, because they show who holds the
    // target at each point.
    const int before = target->getReferenceCount();
    // A window that has a drop target already refuses a second one.
    const P<korvo::gui::win32::CDropTarget> first =
        adopt(new korvo::gui::win32::CDropTarget(child.get(), windowOf(child.get()), target.get(), false));
    ASSERT_EQ(RegisterDragDrop(windowOf(child.get()), first.get()), S_OK);
    // The front takes its reference, which makes before + 1. Had the core kept a drop target of
    // its own after the refusal, the count would be before + 2.
    child->setOwnedDragDropTarget(target.get());
    // The registration failed: the core holds no drop target on it.
    EXPECT_EQ(target->getReferenceCount(), before + 1);
    child->setOwnedDragDropTarget(nullptr);
    EXPECT_EQ(target->getReferenceCount(), before);
    // `first` is still registered: clearing the front's target must not revoke a registration that
    // the core did not make.
    EXPECT_EQ(RevokeDragDrop(windowOf(child.get())), S_OK);

    // Registered, the drop target holds the owned target until released.
    child->setOwnedDragDropTarget(target.get());
    EXPECT_EQ(target->getReferenceCount(), before + 2);
    child->setOwnedDragDropTarget(nullptr);
    EXPECT_EQ(target->getReferenceCount(), before);
    // This time the registration was the core's own, and it was already revoked when the target
    // was cleared, so nothing is left to revoke.
    EXPECT_EQ(RevokeDragDrop(windowOf(child.get())), DRAGDROP_E_NOTREGISTERED);
}

}
