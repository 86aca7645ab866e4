// DoDragDrop's own loop, fed with posted mouse and key messages: what the
// source and the registered targets hear, and how the drag ends.
#include "winapi/linux.h"
#include "winapi/ole32.h"
#include "winapi/user32.h"
#include "winapi/windowing/ThreadInput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string pointText(POINTL point)
{
    return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}

// Answers the allowed effects it accepts; records every call.
class RecordingTarget final : public IDropTarget {
public:
    // The log is shared by reference, so the calls of several targets appear in one list in the
    // order they came; the name tells them apart.
    RecordingTarget(std::string name, DWORD accepted, Log& log)
        : m_name(std::move(name))
        , m_accepted(accepted)
        , m_log(log)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    // Reaching zero deletes nothing, because the tests keep their targets on the stack.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keyState, POINTL point, DWORD* effect) override
    {
        return answer("enter", keyState, point, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override
    {
        return answer("over", keyState, point, effect);
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        m_log.push_back(m_name + " leave");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD keyState, POINTL point, DWORD* effect) override
    {
        return answer("drop", keyState, point, effect);
    }

    // Counts just the references taken by others: 1 while registered, and 0 again once everything
    // has been given back.
    int references = 0;

private:
    // Enter, over and drop share this answer. On entry the effect holds what the source allows,
    // and the mask leaves what the target accepts too: copy or move (3) against copy or link (5)
    // leaves copy (1). The log line keeps the key state as a number and the point in screen
    // coordinates.
    HRESULT answer(const char* call, DWORD keyState, POINTL point, DWORD* effect)
    {
        m_log.push_back(m_name + " " + call + " " + std::to_string(keyState) + " " + pointText(point));
        *effect &= m_accepted;
        return S_OK;
    }

    std::string m_name;
    DWORD m_accepted;
    Log& m_log;
};

// Goes on while the left button is held, cancels on Escape.
class LeftButtonSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        // Escape is tested first, so it cancels even while the button is held. After that S_OK
        // goes on with the drag, and a released left button asks for the drop.
        if (escapePressed)
            return DRAGDROP_S_CANCEL;
        return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override
    {
        // Keeps each effect the loop reports, in order, so a test can see what the user would be
        // shown. The answer leaves the cursors to the loop.
        feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

    std::vector<DWORD> feedback;
};

// A data object the loop only hands on.
class NoData final : public IDataObject {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is fixed because the object lives on the stack of drag() and outlasts the loop.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // No format is offered. That is enough here, as RecordingTarget ignores the data object it is
    // given.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// A registration for the scope.
class Registered {
public:
    Registered(HWND window, IDropTarget* target) : m_window(window)
    {
        EXPECT_EQ(RegisterDragDrop(window, target), S_OK);
    }
    // Tests declare the target before its registration, so this runs while the target still exists
    // and can take its Release.
    ~Registered() { RevokeDragDrop(m_window); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

private:
    HWND m_window;
};

constexpr UINT appMessage = 0x8001u;

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The counter's address is in the window's user data, which the fixture sets for the source
    // window alone. Send appMessage to no other window of this class, since the pointer there
    // would be null.
    if (message == appMessage)
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return DefWindowProcW(window, message, wParam, lParam);
}

// Windows on a screen of their own: the source at (100, 100), target A at
// (300, 100) with an unregistered child, target B at (500, 100), all
// 100 by 100. The thread's cursor starts on the source with the left
// button down.
class DragDropLoop : public testing::Test {
protected:
    DragDropLoop()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = countingProcedure;
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
        source = makeWindow(100, nullptr);
        targetA = makeWindow(300, nullptr);
        // Placed at (50, 50) within A, so it covers the screen from (350, 150) to (390, 190).
        childOfA = CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, targetA, nullptr,
                                   nullptr, nullptr);
        targetB = makeWindow(500, nullptr);
        SetWindowLongPtrW(source, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&appMessages));
        // The middle of the source window. The drag thus begins over a window without a target,
        // and the first feedback is DROPEFFECT_NONE.
        winapi::threadInput().cursorPosition = POINT{150, 150};
        winapi::threadInput().cursorPositionKnown = true;
        winapi::setKeyDown(VK_LBUTTON, true);
    }
    ~DragDropLoop() override
    {
        // The key state and cursor are the thread's and outlive the fixture, so they are put back
        // for the next test.
        winapi::setKeyDown(VK_LBUTTON, false);
        winapi::threadInput().cursorPositionKnown = false;
        // The child needs no call of its own, as it goes with targetA.
        for (HWND window : {source, targetA, targetB})
            DestroyWindow(window);
        // A class can be unregistered only when none of its windows is left, hence after the loop
        // above.
        UnregisterClassW(className, nullptr);
        MSG message{};
        // Empties the thread's queue, so that a message one test leaves behind, such as a button
        // release, cannot end the drag of the next.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND makeWindow(int left, HWND parent) const
    {
        // A plain popup has no frame, so client coordinates are the screen coordinates less the
        // window's corner: (210, 20) in the source is (310, 120) on the screen.
        return CreateWindowExW(0, className, u"", WS_POPUP | WS_VISIBLE, left, 100, 100, 100, parent, nullptr,
                               nullptr, nullptr);
    }
    static void post(HWND window, UINT message, WPARAM wParam, int x = 0, int y = 0)
    {
        // x and y are client coordinates of the window posted to, even when they lie outside it.
        PostMessageW(window, message, wParam, MAKELPARAM(x, y));
    }
    HRESULT drag(DWORD allowed, DWORD& effect)
    {
        NoData data;
        // A value no test expects, so a result can come only from the call itself. DoDragDrop
        // returns when the drag is over, so every message that ends it must be posted before.
        effect = 0xFFu;
        return DoDragDrop(&data, &dragSource, allowed, &effect);
    }

    static constexpr const char16_t* className = u"Test.DragDropLoop";
    HWND source = nullptr;
    HWND targetA = nullptr;
    HWND childOfA = nullptr;
    HWND targetB = nullptr;
    int appMessages = 0;
    Log log;
    LeftButtonSource dragSource;
};

TEST_F(DragDropLoop, dropsWithTheKeysOfTheReleaseAndTheTargetsEffect)
{
    RecordingTarget a("A", DROPEFFECT_COPY | DROPEFFECT_LINK, log);
    const Registered registeredA(targetA, &a);
    // Posted to the source but pointing into A, as happens while the source holds the mouse. The
    // target is found by the screen point, not by the window the message names.
    post(source, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 210, 20);
    // A change of keys without a mouse move still reaches the target, as a DragOver at the last
    // point. The left button (1) and Ctrl (8) give 9, and Shift (4) makes it 13.
    post(targetA, WM_KEYDOWN, VK_SHIFT);
    // The release brings its own point and keys: Ctrl and Shift without the left button give 12,
    // and (15, 25) in A is (315, 125).
    post(targetA, WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, 15, 25);
    DWORD effect = 0;
    EXPECT_EQ(drag(DROPEFFECT_COPY | DROPEFFECT_MOVE, effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(log, (Log{"A enter 9 (310,120)", "A over 13 (310,120)", "A drop 12 (315,125)"}));
    // The first entry is for the start over the source, the others for the enter and the over. The
    // drop adds none.
    EXPECT_EQ(dragSource.feedback, (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_COPY}));
    // What remains is the registration's reference; the loop has given back any it took.
    EXPECT_EQ(a.references, 1);
}

TEST_F(DragDropLoop, escapeCancelsAndLeavesTheTarget)
{
    RecordingTarget a("A", DROPEFFECT_MOVE, log);
    const Registered registeredA(targetA, &a);
    post(source, WM_MOUSEMOVE, MK_LBUTTON, 210, 20);
    post(targetA, WM_KEYDOWN, VK_ESCAPE);
    // Stays in the queue, because Escape ends the loop before this message is read.
    post(targetA, WM_LBUTTONUP, 0, 15, 25);
    DWORD effect = 0;
    EXPECT_EQ(drag(DROPEFFECT_MOVE, effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(log, (Log{"A enter 1 (310,120)", "A leave"}));
    // The release after the cancel is no longer the drag's.
    MSG left{};
    EXPECT_TRUE(PeekMessageW(&left, targetA, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
}

TEST_F(DragDropLoop, aDropWithoutAnOfferedEffectReachesNoTarget)
{
    RecordingTarget a("A", DROPEFFECT_NONE, log);
    // B is never under the cursor, so any line from it in the log would be an error.
    RecordingTarget b("B", DROPEFFECT_MOVE, log);
    const Registered registeredA(targetA, &a);
    const Registered registeredB(targetB, &b);
    struct Case {
        const char* name;
        HWND releaseOn;
        int x;
        Log expected;
    };
    // In the first case the target answers no effect, so the release turns into a leave. In the
    // second the cursor has already left A. Both still return DRAGDROP_S_DROP, so a source must
    // look at the effect to learn that nothing was dropped.
    const Case cases[] = {
        {"on a target that offers nothing", targetA, 10, Log{"A enter 1 (310,110)", "A leave"}},
        {"outside every target", source, 10, Log{"A enter 1 (310,110)", "A leave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        post(source, WM_MOUSEMOVE, MK_LBUTTON, 210, 10);
        if (c.releaseOn == source)
            post(source, WM_MOUSEMOVE, MK_LBUTTON, 10, 10);
        post(c.releaseOn, WM_LBUTTONUP, 0, c.x, 10);
        DWORD effect = 0;
        EXPECT_EQ(drag(DROPEFFECT_MOVE | DROPEFFECT_COPY, effect), DRAGDROP_S_DROP);
        EXPECT_EQ(effect, DROPEFFECT_NONE);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(DragDropLoop, aChildUsesItsParentsTargetAndTargetsChangeOnTheWay)
{
    RecordingTarget a("A", DROPEFFECT_MOVE, log);
    RecordingTarget b("B", DROPEFFECT_MOVE, log);
    const Registered registeredA(targetA, &a);
    const Registered registeredB(targetB, &b);
    // (5, 5) in the child is (355, 155) on the screen. The child has no registration, so the
    // search goes up to its parent A.
    post(childOfA, WM_MOUSEMOVE, MK_LBUTTON, 5, 5);
    // From the child to A itself the target stays the same, so A hears an over and no leave or
    // enter.
    post(targetA, WM_MOUSEMOVE, MK_LBUTTON, 10, 10);
    // A must hear its leave before B hears its enter.
    post(targetB, WM_MOUSEMOVE, MK_LBUTTON, 10, 10);
    post(targetB, WM_LBUTTONUP, 0, 20, 10);
    DWORD effect = 0;
    EXPECT_EQ(drag(DROPEFFECT_MOVE, effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_EQ(
        log,
        (Log{"A enter 1 (355,155)", "A over 1 (310,110)", "A leave", "B enter 1 (510,110)", "B drop 0 (520,110)"}));
}

TEST_F(DragDropLoop, otherMessagesAreDispatchedAndQuitCancels)
{
    RecordingTarget a("A", DROPEFFECT_MOVE, log);
    const Registered registeredA(targetA, &a);
    post(source, WM_MOUSEMOVE, MK_LBUTTON, 210, 20);
    // The loop has to dispatch messages that are not its own, or the source's window would stand
    // still during a drag.
    PostMessageW(source, appMessage, 0, 0);
    PostQuitMessage(3);
    DWORD effect = 0;
    EXPECT_EQ(drag(DROPEFFECT_MOVE, effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(appMessages, 1);
    EXPECT_EQ(log, (Log{"A enter 1 (310,120)", "A leave"}));
    MSG quit{};
    // The loop puts the quit message back with its exit code, so that the program's outer message
    // loop ends as well.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(quit.wParam, 3u);
}

TEST_F(DragDropLoop, registrationHoldsOneReferenceUntilRevoked)
{
    RecordingTarget a("A", DROPEFFECT_MOVE, log);
    EXPECT_EQ(RevokeDragDrop(targetA), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(RegisterDragDrop(targetA, &a), S_OK);
    // A second registration is refused and takes no further reference, as the count of 1 shows.
    EXPECT_EQ(RegisterDragDrop(targetA, &a), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(a.references, 1);
    EXPECT_EQ(RevokeDragDrop(targetA), S_OK);
    EXPECT_EQ(a.references, 0);
    EXPECT_EQ(RevokeDragDrop(targetA), DRAGDROP_E_NOTREGISTERED);
    // A value that is no window's handle.
    EXPECT_EQ(RegisterDragDrop(reinterpret_cast<HWND>(uintptr_t{4}), &a), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(RegisterDragDrop(targetA, nullptr), E_INVALIDARG);
    NoData data;
    DWORD effect = 0;
    EXPECT_EQ(DoDragDrop(&data, nullptr, DROPEFFECT_MOVE, &effect), E_INVALIDARG);
}

}
