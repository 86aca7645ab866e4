/*
 * Plays input on the host window and checks which child virtual window hears of it, in which order
 * and in whose coordinates. The table sends sequences of moves, presses and drags to five fixed
 * children, and the hover child and the drag's child carry over from one input to the next.
 * Further tests cover the hover timer, file drops, focus, keys, redraw requests, text measuring
 * and painting. What the children hear is read with takeCalls() and what the host is asked with
 * hostCalls(); each read empties its log, so a check covers only what happened since the last one.
 */
#include "VirtualWindowParentFixture.h"
#include "support/CaseName.h"

#include "korvo/URI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

class VirtualWindowParentRouting : public VirtualWindowParentTest {};

// One input on the host, played through its core, and what the children
// hear of it.
struct SInput {
    // The drag kinds belong together: dragMove and dragEnd reuse the start point that the last
    // dragStart left behind.
    enum EKind { move, press, leaveHost, dragStart, dragMove, dragEnd } kind;
    // In host coordinates. A leaveHost input does not use it, so the table leaves it empty there.
    CPoint position;
    // The exact calls of this one input; an empty list demands that no child hears anything.
    Calls expected;
};

struct SRoutingCase {
    const char* name;
    std::vector<SInput> inputs;
};

// A at 10,10 and B at 50,10 (both 30x20, all mouse input); C over B's right
// half, on top, taking moves only; D hidden over A; E at 10,50 taking
// drags only.
class VirtualWindowParentRoutingTable : public VirtualWindowParentTest,
                                        public testing::WithParamInterface<SRoutingCase> {};

TEST_P(VirtualWindowParentRoutingTable, routesTheHostsInputToTheChildren)
{
    addChild("A", {10, 10, 30, 20}, mouseInput);
    addChild("B", {50, 10, 30, 20}, mouseInput);
    // Covers x from 65 to 94, so it shares 65 to 79 with B and lies above it.
    addChild("C", {65, 10, 30, 20}, virtualEventMouseMove);
    // Hidden only after it was registered, so its record stays on top of A and routing has to pass
    // over it by its visibility.
    addChild("D", {10, 10, 30, 20}, mouseInput).window->setVisible(false);
    addChild("E", {10, 50, 30, 20}, virtualEventMouseDrag);
    // Kept outside the loop because each later phase of a drag reports the start point again along
    // with the current one.
    CPoint dragStart;
    for (const SInput& input : GetParam().inputs) {
        if (input.kind == SInput::move)
            host().fireMouseMove(input.position);
        else if (input.kind == SInput::press)
            host().fireMouseButton(mouseButtonLeft, mouseButtonDown, input.position);
        else if (input.kind == SInput::leaveHost)
            host().fireMouseCross(mouseLeft);
        else if (input.kind == SInput::dragStart) {
            dragStart = input.position;
            host().fireDrag(EDragPhase::started, dragStart, input.position, mouseButtonLeft);
        } else {
            host().fireDrag(input.kind == SInput::dragMove ? EDragPhase::moved : EDragPhase::ended, dragStart,
                            input.position, mouseButtonLeft);
        }
        // Checked after every input, so a call that comes one input too early or too late fails at
        // its own position.
        EXPECT_EQ(takeCalls(), input.expected) << "at " << input.position.x << "," << input.position.y;
    }
}

// Children hear positions relative to their own corner: 12,15 on the host is 2,5 in A at 10,10.
// The topmost visible child decides alone, so a press at 70,15 is lost, because C takes no buttons
// and B below it is not asked. A drag keeps its child even outside it, which gives coordinates
// beyond its size or below zero: 55,15 becomes 45,-35 for E at 10,50.
const SRoutingCase routingCases[] = {
    {"movesAreChildRelative", {{SInput::move, {12, 15}, {"A enter", "A move 2,5"}}}},
    {"theHiddenChildOnTopIsSkipped", {{SInput::move, {39, 29}, {"A enter", "A move 29,19"}}}},
    {"fromOneChildToAnotherLeavesFirst",
     {{SInput::move, {12, 15}, {"A enter", "A move 2,5"}},
      {SInput::move, {14, 15}, {"A move 4,5"}},
      {SInput::move, {55, 15}, {"A leave", "B enter", "B move 5,5"}},
      {SInput::move, {150, 80}, {"B leave"}}}},
    {"theTopChildTakesTheInputEvenWhenItTakesLess",
     {{SInput::move, {70, 15}, {"C move 5,5"}}, {SInput::press, {70, 15}, {}}}},
    {"theTopChildLeavesNoHoverWithoutCrossing",
     {{SInput::move, {55, 15}, {"B enter", "B move 5,5"}},
      {SInput::move, {70, 15}, {"B leave", "C move 5,5"}},
      {SInput::move, {55, 15}, {"B enter", "B move 5,5"}}}},
    {"buttonsGoToTheChildUnderThePointer",
     {{SInput::press, {12, 15}, {"A button 0 0 2,5"}}, {SInput::press, {150, 80}, {}}}},
    {"leavingTheHostLeavesTheHoverChild",
     {{SInput::move, {12, 15}, {"A enter", "A move 2,5"}},
      {SInput::leaveHost, {}, {"A leave"}},
      {SInput::leaveHost, {}, {}}}},
    {"aDragStaysWithItsChildUntilItEnds",
     {{SInput::dragStart, {12, 55}, {"E dragStarted 2,5 2,5 0"}},
      {SInput::dragMove, {150, 80}, {"E dragMoved 2,5 140,30 0"}},
      {SInput::dragEnd, {55, 15}, {"E dragEnded 2,5 45,-35 0"}},
      {SInput::dragMove, {12, 55}, {}}}},
    {"aDragStartedOnAChildWithoutDragsGoesNowhere",
     {{SInput::dragStart, {12, 15}, {}}, {SInput::dragMove, {12, 55}, {}}, {SInput::dragEnd, {12, 55}, {}}}},
};

INSTANTIATE_TEST_SUITE_P(Table, VirtualWindowParentRoutingTable, testing::ValuesIn(routingCases), SCaseName());

TEST_F(VirtualWindowParentRouting, theHigherOfTwoOverlappingChildrenGetsTheClick)
{
    addChild("A", {10, 10, 30, 20}, virtualEventMouseButton);
    addChild("B", {20, 15, 30, 20}, virtualEventMouseButton);
    // 25,20 lies in both children, and B, added later, is on top: it hears 5,5. The next point,
    // 15,12, lies in A alone.
    host().fireMouseButton(mouseButtonRight, mouseButtonUp, {25, 20});
    host().fireMouseButton(mouseButtonRight, mouseButtonUp, {15, 12});
    EXPECT_EQ(takeCalls(), (Calls{"B button 1 1 5,5", "A button 1 1 5,2"}));
}

TEST_F(VirtualWindowParentRouting, theHoverTimerRunsWhileThePointerIsInACrossingChild)
{
    addChild("A", {10, 10, 30, 20}, virtualEventMouseCross);
    addChild("B", {50, 10, 30, 20}, virtualEventMouseMove);
    host().fireMouseMove({12, 15});
    // Stops the test here if there is no timer, since the next line reads the first entry.
    ASSERT_EQ(timers.manager->timers.size(), 1U);
    CFakeTimer& timer = *timers.manager->timers[0];
    EXPECT_EQ(timer.getInterval(), 500);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_TRUE(timer.repeating);
    // Another move inside the same child must not start a second timer.
    host().fireMouseMove({14, 15});
    EXPECT_EQ(timers.manager->timers.size(), 1U);
    // B takes moves but no crossing, so going there ends the timer altogether instead of passing
    // it on.
    host().fireMouseMove({55, 15});
    EXPECT_TRUE(timers.manager->timers.empty());
    host().fireMouseMove({12, 15});
    ASSERT_EQ(timers.manager->timers.size(), 1U);
    // Leaving the host ends the hover just as moving to another child does.
    host().fireMouseCross(mouseLeft);
    EXPECT_TRUE(timers.manager->timers.empty());
}

TEST_F(VirtualWindowParentRouting, theHoverTimerReplaysThePointerInHostCoordinates)
{
    // The host's client area starts at 100+3, 50+20 on screen.
    frame->setRect({100, 50, 200, 100});
    host().frameInset = {3, 20};
    // The frame takes 6 by 23 off the window's 200 by 100, which leaves a client area of 194 by
    // 77.
    host().frameExtent = {6, 23};
    addChild("A", {10, 10, 30, 20}, virtualEventMouseCross | virtualEventMouseMove);
    addChild("B", {50, 10, 30, 20}, virtualEventMouseCross);
    host().fireMouseMove({12, 15});
    takeCalls();
    ASSERT_EQ(timers.manager->timers.size(), 1U);
    // The pointer rests while B came under it.
    native->cursorPosition = {103 + 55, 70 + 15};
    timers.manager->timers[0]->fire();
    // B gets no move, because its mask asks for crossing only.
    EXPECT_EQ(takeCalls(), (Calls{"A leave", "B enter"}));
    // Outside the client area (below it, inside the window's frame) nothing happens.
    native->cursorPosition = {103 + 55, 70 + 77};
    ASSERT_EQ(timers.manager->timers.size(), 1U);
    timers.manager->timers[0]->fire();
    EXPECT_TRUE(takeCalls().empty());
    native->cursorPosition = {103 + 12, 70 + 15};
    timers.manager->timers[0]->fire();
    // B is left only now, so the tick outside the client area had kept it as the hover child. A
    // also takes moves and therefore gets the replayed position as one.
    EXPECT_EQ(takeCalls(), (Calls{"B leave", "A enter", "A move 2,5"}));
}

TEST_F(VirtualWindowParentRouting, fileDropsGoChildRelativeWithTheSameFiles)
{
    addChild("A", {10, 10, 30, 20}, virtualEventFileDrop);
    addChild("B", {50, 10, 30, 20}, virtualEventMouseButton);
    const std::vector<P<IURI>> files{createURI(String::fromLatin1Literal("file:///a.png")),
                                     createURI(String::fromLatin1Literal("file:///b.png"))};
    host().fireFilesDropped({12, 15}, files);
    // Falls on B, which takes no file drops, so nobody hears of it.
    host().fireFilesDropped({55, 15}, files);
    EXPECT_EQ(takeCalls(), (Calls{"A drop 2,5 file:///a.png file:///b.png"}));
}

// The drag-end's cancelled flag is handed on as the host's caller gave it.
TEST_F(VirtualWindowParentRouting, dragEndedPassesTheCancelledFlagOn)
{
    addChild("A", {10, 10, 30, 20}, virtualEventMouseDrag);
    // Both rounds use the same parent, so the second one also shows that a finished drag leaves
    // the next one free to start.
    for (const bool cancelled : {false, true}) {
        const auto started = adopt(new CMouseDragEvent(frame.get(), {12, 15}, {12, 15}, mouseButtonRight));
        parent->dragStarted(started.get());
        const auto ended = adopt(new CMouseDragEvent(frame.get(), {12, 15}, {20, 20}, mouseButtonRight));
        // Called on the parent directly, because the flag is an argument of dragEnded and not part
        // of the event.
        parent->dragEnded(ended.get(), cancelled);
    }
    EXPECT_EQ(takeCalls(),
              (Calls{"A dragStarted 2,5 2,5 1", "A dragEnded 2,5 10,10 1", "A dragStarted 2,5 2,5 1",
                     "A dragEnded 2,5 10,10 1 cancelled"}));
}

TEST_F(VirtualWindowParentRouting, focusGoesToTheHostFirstThenFromChildToChild)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, virtualEventFocus);
    CRecordingVirtualWindow& b = addChild("B", {50, 10, 30, 20}, virtualEventFocus);
    // Can become the focus child but has not asked to hear of focus changes.
    CRecordingVirtualWindow& c = addChild("C", {90, 10, 30, 20}, virtualEventMouseButton);
    hostCalls();
    // No child has the focus yet, so the host has to take it before A is told.
    parent->setFocusChild(&a);
    EXPECT_EQ(hostCalls(), (Calls{"frame setFocus"}));
    EXPECT_EQ(takeCalls(), (Calls{"A focused true"}));
    // A is already the focus child, so this changes nothing and A is not told again.
    parent->setFocusChild(&a);
    parent->setFocusChild(&b);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_EQ(takeCalls(), (Calls{"A focused false", "B focused true"}));
    // A child without focus changes is not told.
    parent->setFocusChild(&c);
    EXPECT_EQ(takeCalls(), (Calls{"B focused false"}));
    parent->setFocusChild(&b);
    EXPECT_EQ(takeCalls(), (Calls{"B focused true"}));
    // When the host loses the focus, its focus child hears of it and is then forgotten.
    host().fireFocus(false);
    EXPECT_EQ(takeCalls(), (Calls{"B focused false"}));
    // With no focused child the host is asked again.
    parent->setFocusChild(&a);
    // Holds every host call since the last check. There is just one, so going from B to C and back
    // did not ask the host: C counted as the focus child although it was not told.
    EXPECT_EQ(hostCalls(), (Calls{"frame setFocus"}));
    EXPECT_EQ(takeCalls(), (Calls{"A focused true"}));
}

TEST_F(VirtualWindowParentRouting, keysGoToTheTopmostChildWhoseWindowHasTheFocus)
{
    // The masks are 0 throughout, since keys follow the focus of the child's window and not the
    // event mask.
    addChild("A", {10, 10, 30, 20}, 0);
    CRecordingVirtualWindow& b = addChild("B", {50, 10, 30, 20}, 0);
    CRecordingVirtualWindow& c = addChild("C", {90, 10, 30, 20}, 0);
    const auto key = adopt(new CKeyEvent(frame.get(), keyDown, 9));
    // False tells the caller that no child took the key.
    EXPECT_FALSE(parent->forwardToFocusedChild(key.get()));
    b.window->setHasFocus(true);
    EXPECT_TRUE(parent->forwardToFocusedChild(key.get()));
    // Now two windows claim the focus, and C, being on top, wins over B.
    c.window->setHasFocus(true);
    EXPECT_TRUE(parent->forwardToFocusedChild(key.get()));
    EXPECT_EQ(takeCalls(), (Calls{"B key 0 9", "C key 0 9"}));
}

TEST_F(VirtualWindowParentRouting, redrawsAreAskedOfTheHostInItsCoordinates)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 20, 30, 40}, 0);
    CRecordingVirtualWindow& unregistered = addChild("U", {0, 0, 5, 5}, 0, false);
    hostCalls();
    // Relative to the child. With A at 10,20 it becomes 11,22 on the host and keeps its size of 3
    // by 4.
    const CRect part{1, 2, 3, 4};
    parent->redrawChild(&a, &part);
    // A null part stands for the whole child, here 10,20,30,40.
    parent->redrawChild(&a, nullptr);
    parent->invalidateChild(&a, &part);
    parent->invalidateChild(&a, nullptr);
    parent->updateChild(&a);
    // These two rectangles reach the host unshifted although A lies at 10,20, so the caller must
    // give them in host coordinates.
    parent->invalidateRects(&a, {1, 1, 2, 2}, {5, 5, 6, 6});
    // A virtual window without a record asks nothing.
    parent->redrawChild(&unregistered, &part);
    parent->invalidateChild(&unregistered, nullptr);
    parent->updateChild(&unregistered);
    parent->raiseChild(&unregistered);
    parent->invalidateRects(&unregistered, {1, 1, 2, 2}, {5, 5, 6, 6});
    // Asks neither for the host's focus nor tells the virtual window anything, as the two checks
    // below show.
    parent->setFocusChild(&unregistered);
    EXPECT_EQ(hostCalls(),
              (Calls{"frame redraw 11,22,3,4 false", "frame redraw 10,20,30,40 false",
                     "frame invalidate 11,22,3,4 false", "frame invalidate 10,20,30,40 false", "frame update",
                     "frame invalidate 1,1,2,2 false", "frame invalidate 5,5,6,6 false"}));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(VirtualWindowParentRouting, textIsMeasuredByTheHostElseByTheOwner)
{
    const String text = String::fromLatin1Literal("abc");
    EXPECT_EQ(parent->getTextExtent(text, PFrail<IFont>(), 0), (CSize{21, 13}));
    const P<CTestWindow> ownerWindow = makeWindow("owner");
    const P<CRecordingVirtualWindow> owner = adopt(new CRecordingVirtualWindow("O", ownerWindow.get(), calls));
    owner->textExtent = {40, 9};
    // With a null host the question goes to the owner, which answers with the size set above.
    const P<CVirtualWindowParent> owned = adopt(new CVirtualWindowParent(nullptr, owner.get()));
    EXPECT_EQ(owned->getTextExtent(text, PFrail<IFont>(), 0), (CSize{40, 9}));
    const P<CVirtualWindowParent> alone = adopt(new CVirtualWindowParent(nullptr));
#ifdef NDEBUG
    // Without assertions the answer is an empty size; with them, the call ends the process with
    // the message below, which the death test runs in a process of its own.
    EXPECT_EQ(alone->getTextExtent(text, PFrail<IFont>(), 0), (CSize{}));
#else
    EXPECT_DEATH(alone->getTextExtent(text, PFrail<IFont>(), 0), "neither host nor owner");
#endif
}

TEST_F(VirtualWindowParentRouting, paintsVisibleChildrenInTheClipBottomUpEachInItsOwnCoordinates)
{
    addChild("A", {10, 10, 30, 20}, 0);
    addChild("B", {20, 15, 30, 20}, 0);
    addChild("C", {100, 10, 30, 20}, 0);
    addChild("D", {10, 10, 30, 20}, 0).window->setVisible(false);
    addChild("E", {60, 10, 30, 20}, 0);
    const P<CRecordingDraw> draw = adopt(new CRecordingDraw);
    // E touches the clip's right edge from outside: no overlap.
    draw->clipRect = {0, 0, 60, 50};
    parent->paintChildren(draw.get());
    // One saved state is restored after each child, which undoes its clip and its shift. Without
    // that, B would be drawn at 30,25, the sum of both corners, instead of 20,15.
    EXPECT_EQ(draw->calls,
              (Calls{"saveState state#1", "pushClipRect 10,10,30,20", "translate 10,10", "fillRect 0,0,30,20",
                     "restoreState state#1", "pushClipRect 20,15,30,20", "translate 20,15", "fillRect 0,0,30,20",
                     "restoreState state#1"}));
    EXPECT_EQ(takeCalls(), (Calls{"A paint", "B paint"}));
}

}
