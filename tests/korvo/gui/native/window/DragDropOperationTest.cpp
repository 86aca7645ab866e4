// A drag from start to end: the operation runs the layer's drag loop over a
// window whose front has a drag-and-drop target, with the mouse and key
// messages posted before it starts.
#include "NativeWindowFixture.h"

#include "korvo/MultiFormatData.h"
#include "korvo/gui/native/DragDropOperation.h"

#include "winapi/linux.h"

#include <string>
#include <vector>

namespace {

using korvo::adopt;
using korvo::P;
using korvo::gui::IDragDropOperation;
using korvo::gui::IDragDropTargetEvent;

// Answers with one fixed effect mask and logs the calls in the order they arrive. The event is
// read inside the callback, so an entry keeps the mode and position of that moment even if the
// drag changes them later.
class CRecordingDropTarget : public korvo::CObject, public virtual korvo::gui::IDragDropTarget {
public:
    explicit CRecordingDropTarget(int32_t accepted) : m_accepted(accepted) {}

    int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return m_accepted; }
    void dragEnter(IDragDropTargetEvent* event) override { record("enter", event); }
    void dragOver(IDragDropTargetEvent* event) override { record("over", event); }
    void dragLeave(IDragDropTargetEvent* event) override { record("leave", event); }
    void drop(IDragDropTargetEvent* event) override { record("drop", event); }

    std::vector<std::string> calls;

private:
    // Turns a call into one comparable string: an enter with mode 2 at x 20, y 30 becomes "enter 2
    // (20,30)".
    void record(const char* call, IDragDropTargetEvent* event)
    {
        calls.push_back(std::string(call) + " " + std::to_string(event->getMode()) + " ("
                        + std::to_string(event->getPosition().x) + "," + std::to_string(event->getPosition().y)
                        + ")");
    }

    int32_t m_accepted;
};

// Samples the operation while it is notifying, not afterwards. finishedFlag therefore shows that
// hasFinished() is already true when dragFinished arrives.
class CRecordingListener : public korvo::CObject, public virtual korvo::gui::IDragDropListener {
public:
    void dragFeedback(IDragDropOperation* operation) override { feedback.push_back(operation->getResultEffect()); }
    void dragFinished(IDragDropOperation* operation) override
    {
        finished.push_back(operation->getResultEffect());
        finishedFlag = operation->hasFinished();
    }

    std::vector<int32_t> feedback;
    std::vector<int32_t> finished;
    bool finishedFlag = false;
};

// Source spans x 0 to 100 and target 150 to 250, so they never overlap. The cursor starts over the
// source, which gets no drop target, and the posted mouse move is what brings the drag to the
// target.
class DragDropOperation : public nativetest::NativeWindowTest {
protected:
    // The body runs after the member initializers at the end of the class, so both windows and the
    // data already exist here.
    DragDropOperation()
    {
        data->setData(korvo::String::fromLatin1Literal("string"),
                      adopt<korvo::IBase>(new korvo::CMultiFormatData(korvo::String::fromLatin1Literal("inner"))));
        SetWindowPos(windowOf(source.get()), nullptr, 0, 0, 100, 100, SWP_NOZORDER);
        SetWindowPos(windowOf(target.get()), nullptr, 150, 0, 100, 100, SWP_NOZORDER);
        setCursorInClient(windowOf(source.get()), POINT{10, 10});
    }
    // The key state is set through a free function and not kept in the fixture, so a button left
    // down would carry over into the next test. startsOnlyOnce depends on none being held.
    ~DragDropOperation() override
    {
        for (int key : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
            winapi::setKeyDown(key, false);
    }

    // A drag with the button held, over the target with the keys, released
    // there with the same keys.
    P<IDragDropOperation> dragOntoTarget(int32_t button, int32_t allowed, WPARAM keys)
    {
        // The three arrays run in parallel and are indexed by button without a range check, so
        // button must be 0, 1 or 2. Button 1 gives VK_RBUTTON, MK_RBUTTON and WM_RBUTTONUP.
        const int vk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
        const WPARAM held[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
        const UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        // Must come before start(): a drag that finds its button up ends at once.
        winapi::setKeyDown(vk[button], true);
        const HWND over = windowOf(target.get());
        // Posted, not sent, so both messages wait in the queue until the loop inside start() takes
        // them. The move carries the button's flag and the release does not, as in real input. The
        // x values 20 and 25 differ so that a logged position tells which message it came from.
        PostMessageW(over, WM_MOUSEMOVE, held[button] | keys, MAKELPARAM(20, 30));
        PostMessageW(over, up[button], keys, MAKELPARAM(25, 30));
        P<IDragDropOperation> operation = windowSystem->createDragDropOperation(data.get(), button, allowed);
        // Registered before start(), because by the time start() returns the drag is over and its
        // notifications have been given.
        operation->addListenerFrail(listener.get());
        operation->start();
        return operation;
    }

    P<testsupport::CTestWindow> source = addChild("source");
    P<testsupport::CTestWindow> target = addChild("target");
    P<korvo::CMultiFormatData> data = adopt(new korvo::CMultiFormatData(korvo::String::fromLatin1Literal("test")));
    P<CRecordingListener> listener = adopt(new CRecordingListener);
};

TEST_F(DragDropOperation, theEffectFollowsTheKeysTheSourceAndTheTarget)
{
    constexpr int32_t copy = 1;
    constexpr int32_t move = 2;
    constexpr int32_t link = 4;
    struct Case {
        const char* name;
        int32_t allowed;
        int32_t accepted;
        WPARAM keys;
        int32_t effect;
    };
    // The usable effects are the bits in both masks, and the keys choose among them. With no key,
    // 7 & 3 leaves 3 and move (2) wins. Ctrl+Shift asks for link (4), which 3 lacks, so copy (1)
    // is taken. Ctrl over a move-only target leaves 2, so the result is move despite the key. A
    // link source over a copy target gives 4 & 1 = 0, no effect.
    const Case cases[] = {
        {"no key", copy | move | link, copy | move, 0, move},
        {"Ctrl", copy | move | link, copy | move, MK_CONTROL, copy},
        {"Ctrl+Shift without link at the target", copy | move | link, copy | move, MK_CONTROL | MK_SHIFT, copy},
        {"Ctrl+Shift", copy | move | link, copy | move | link, MK_CONTROL | MK_SHIFT, link},
        {"Ctrl over a move-only target", copy | move | link, move, MK_CONTROL, move},
        {"link source, copy target", link, copy, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target per case starts with an empty call log. The listener belongs to the fixture
        // and is shared, so its lists have to be cleared by hand.
        const P<CRecordingDropTarget> dropTarget = adopt(new CRecordingDropTarget(c.accepted));
        target->setDragDropTarget(dropTarget.get());
        listener->feedback.clear();
        listener->finished.clear();
        const P<IDragDropOperation> operation = dragOntoTarget(0, c.allowed, c.keys);
        EXPECT_TRUE(operation->hasFinished());
        EXPECT_EQ(operation->getResultEffect(), c.effect);
        EXPECT_EQ(listener->finished, (std::vector<int32_t>{c.effect}));
        EXPECT_TRUE(listener->finishedFlag);
        // Nothing under the cursor at the start, then the target's offer.
        EXPECT_EQ(listener->feedback, (std::vector<int32_t>{0, c.effect}));
        const std::string mode = std::to_string(c.effect);
        EXPECT_EQ(dropTarget->calls.front(), "enter " + mode + " (20,30)");
        // With effect 0 the release must not drop: the target gets a leave instead, still at the
        // last move's position (20,30) and not at the release's (25,30). Just the first and last
        // calls are compared, which leaves the number of overs between them open.
        EXPECT_EQ(dropTarget->calls.back(), c.effect ? "drop " + mode + " (25,30)" : "leave " + mode + " (20,30)");
        target->setDragDropTarget(nullptr);
    }
}

// Source mask 7 and target mask 2 settle on move, so there is a real effect for Escape to cancel.
// Two listeners, added through the two different methods, must each hear exactly one finish.
TEST_F(DragDropOperation, escapeEndsTheDragWithNoEffectAndOneFinish)
{
    const P<CRecordingDropTarget> dropTarget = adopt(new CRecordingDropTarget(2));
    target->setDragDropTarget(dropTarget.get());
    winapi::setKeyDown(VK_LBUTTON, true);
    const HWND over = windowOf(target.get());
    PostMessageW(over, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 30));
    // Queued behind the move, so the drag has entered the target before the key is read and the
    // target is owed a leave.
    PostMessageW(over, WM_KEYDOWN, VK_ESCAPE, 0);
    const P<IDragDropOperation> operation = windowSystem->createDragDropOperation(data.get(), 0, 7);
    const P<CRecordingListener> second = adopt(new CRecordingListener);
    operation->addListenerFrail(listener.get());
    operation->addListener(second.get());
    operation->start();
    EXPECT_EQ(operation->getResultEffect(), 0);
    EXPECT_EQ(listener->finished, (std::vector<int32_t>{0}));
    EXPECT_EQ(second->finished, (std::vector<int32_t>{0}));
    // The leave still reports mode 2, the effect in force over the target, although the
    // operation's own result is 0.
    EXPECT_EQ(dropTarget->calls, (std::vector<std::string>{"enter 2 (20,30)", "leave 2 (20,30)"}));
    // The key is spent by the drag; the window never sees it.
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, over, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    target->setDragDropTarget(nullptr);
}

TEST_F(DragDropOperation, theRightButtonHoldsADragThatItsReleaseDrops)
{
    const P<CRecordingDropTarget> dropTarget = adopt(new CRecordingDropTarget(1));
    target->setDragDropTarget(dropTarget.get());
    // Stays down for both cases, so the key flags in the posted move are all that differs between
    // them.
    winapi::setKeyDown(VK_RBUTTON, true);
    const HWND over = windowOf(target.get());
    // The left button alone does not hold a right-button drag.
    struct Case {
        const char* name;
        WPARAM moveKeys;
        std::vector<std::string> calls;
    };
    // In the first case masks 1 and 1 give copy, and the release drops at (25,30). In the second
    // the move lacks MK_RBUTTON, so the drag ends before the target is entered: no calls and
    // result 0.
    const Case cases[] = {
        {"right held until its release", MK_RBUTTON, {"enter 1 (20,30)", "drop 1 (25,30)"}},
        {"only the left held", MK_LBUTTON, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropTarget->calls.clear();
        PostMessageW(over, WM_MOUSEMOVE, c.moveKeys, MAKELPARAM(20, 30));
        PostMessageW(over, WM_RBUTTONUP, 0, MAKELPARAM(25, 30));
        const P<IDragDropOperation> operation = windowSystem->createDragDropOperation(data.get(), 1, 1);
        operation->start();
        EXPECT_EQ(operation->getResultEffect(), c.calls.empty() ? 0 : 1);
        EXPECT_EQ(dropTarget->calls, c.calls);
        // Drains what a drag left in the queue, such as a release it never reached, so that the
        // next case begins with its own messages.
        pumpPosted();
    }
    target->setDragDropTarget(nullptr);
}

TEST_F(DragDropOperation, startsOnlyOnce)
{
    // No button is held: the drag ends at once.
    const P<IDragDropOperation> operation = windowSystem->createDragDropOperation(data.get(), 0, 2);
    EXPECT_FALSE(operation->hasStarted());
    EXPECT_FALSE(operation->hasFinished());
    operation->addListenerFrail(listener.get());
    operation->start();
    EXPECT_TRUE(operation->hasStarted());
    // ADD_FAILURE is reached only if the second start() does not throw. The single finish checked
    // below shows that the refused start notified nobody again.
    try {
        operation->start();
        ADD_FAILURE() << "a second start went through";
    } catch (const korvo::CError& error) {
        EXPECT_EQ(testsupport::utf8(error.getDescription()), "The drag & drop operation has already begun.");
    }
    EXPECT_EQ(listener->finished.size(), 1u);
    EXPECT_EQ(operation->getAllowedEffects(), 2);
    // Compares identity, not content: the operation must hand back the very object it was given.
    // The cast brings both sides to the same interface pointer type.
    EXPECT_EQ(operation->getData().get(), static_cast<korvo::IMultiFormatData*>(data.get()));
    // The result tells whether the listener was registered, so removing it a second time returns
    // false and does not fail.
    EXPECT_TRUE(operation->removeListener(listener.get()));
    EXPECT_FALSE(operation->removeListener(listener.get()));
}

// Calls a static function and needs no window, hence a plain TEST without the fixture. A value
// survives only if it is exactly 1, 2 or 4. The combination 3 becomes 0 instead of being reduced
// to copy or move, a scroll flag beside move also gives 0, and so does 8, a single bit outside the
// three.
TEST(DragDropOperationEffects, onlySingleEffectsCount)
{
    using korvo::gui::win32::CDragDropOperation;
    const struct {
        DWORD reported;
        int32_t stored;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {0, 0}, {3, 0}, {2 | DROPEFFECT_SCROLL, 0}, {8, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDragDropOperation::normalizedEffect(c.reported), c.stored) << c.reported;
}

}
