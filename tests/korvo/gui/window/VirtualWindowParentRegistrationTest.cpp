/*
 * Checks which listeners a virtual-window parent puts on its host window as children come, go and
 * change their event masks, and where in its own order it places each child's record. Add,
 * setFlags and remove steps from a table run on two children, and only the host calls of the last
 * step are compared. The single tests cover the accept-files flag, destruction, reset, bad
 * arguments and record order, which is read back through the order of the paint calls. Reading a
 * log with hostCalls() or takeCalls() empties it, so a test drains the setup's calls before the
 * step it judges.
 */
#include "VirtualWindowParentFixture.h"
#include "support/CaseName.h"

#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

// The single tests need a suite apart from the table's, since googletest wants one fixture class
// per suite and the table's fixture takes a parameter.
class VirtualWindowParentRegistration : public VirtualWindowParentTest {};

// One step on children "A" and "B" (both made beforehand, unregistered).
struct SStep {
    // The test handles remove as the final else, so a further kind needs a branch of its own
    // there.
    enum EKind { add, setFlags, remove } kind;
    // 'A' picks the first child and every other letter falls through to "B".
    char child;
    // The whole new mask, not a difference to the old one. A remove step ignores it, so the table
    // writes 0.
    uint32_t mask;
};

struct SRegistrationCase {
    const char* name;
    // Run in order on one parent, so the registrations of earlier steps still stand when the last
    // one runs.
    std::vector<SStep> steps;
    // The host's calls after the last step only.
    std::vector<std::string> expectedLastStep;
};

class VirtualWindowParentRegistrationTable : public VirtualWindowParentTest,
                                             public testing::WithParamInterface<SRegistrationCase> {};

TEST_P(VirtualWindowParentRegistrationTable, registersOnTheHostPerKind)
{
    // The final false leaves the child unregistered, so the first add step of a case is what
    // registers it. A is made first and therefore lies below B.
    CRecordingVirtualWindow& a = addChild("A", {0, 0, 10, 10}, 0, false);
    CRecordingVirtualWindow& b = addChild("B", {20, 0, 10, 10}, 0, false);
    for (const SStep& step : GetParam().steps) {
        // Drops the calls of the setup and of the step before. With add A, add B, remove A, only
        // what removing A caused is left at the end.
        hostCalls();
        CRecordingVirtualWindow& child = step.child == 'A' ? a : b;
        if (step.kind == SStep::add)
            parent->addChild(child.window, &child, step.mask);
        else if (step.kind == SStep::setFlags)
            parent->setChildFlags(&child, step.mask);
        else
            parent->removeChild(&child);
    }
    // The order of the calls counts too, and an empty list means the step asked nothing of the
    // host.
    EXPECT_EQ(hostCalls(), GetParam().expectedLastStep);
}

// The host carries a listener while at least one registered child wants its kind, so calls appear
// only when the first such child comes or the last one goes. Crossing also needs moves, and both
// kinds share one move listener. With A on moves and B on crossing, removing A changes nothing,
// since B still needs the moves; removing B as well then drops the cross and the move listener
// together.
const SRegistrationCase registrationCases[] = {
    {"moves", {{SStep::add, 'A', virtualEventMouseMove}}, {"frame addMouseMoveListener"}},
    {"buttons", {{SStep::add, 'A', virtualEventMouseButton}}, {"frame addMouseButtonListener"}},
    {"crossingAlsoListensToMoves",
     {{SStep::add, 'A', virtualEventMouseCross}},
     {"frame addMouseCrossListener", "frame addMouseMoveListener"}},
    {"drags", {{SStep::add, 'A', virtualEventMouseDrag}}, {"frame addMouseDragListener"}},
    {"fileDropsMakeTheHostAcceptFiles",
     {{SStep::add, 'A', virtualEventFileDrop}},
     {"frame setAcceptFiles true", "frame addFileDropListener"}},
    {"focus", {{SStep::add, 'A', virtualEventFocus}}, {"frame addFocusListener"}},
    {"movesAndCrossingShareOneMoveListener",
     {{SStep::add, 'A', virtualEventMouseMove | virtualEventMouseCross}},
     {"frame addMouseMoveListener", "frame addMouseCrossListener"}},
    {"crossingAfterMovesAddsOnlyTheCrossListener",
     {{SStep::add, 'A', virtualEventMouseMove}, {SStep::add, 'B', virtualEventMouseCross}},
     {"frame addMouseCrossListener"}},
    {"aSecondChildOfAKindRegistersNothing",
     {{SStep::add, 'A', virtualEventMouseButton}, {SStep::add, 'B', virtualEventMouseButton}},
     {}},
    {"removingOneOfTwoChildrenOfAKindKeepsTheRegistration",
     {{SStep::add, 'A', virtualEventMouseButton},
      {SStep::add, 'B', virtualEventMouseButton},
      {SStep::remove, 'A', 0}},
     {}},
    {"removingTheLastChildOfAKindUnregisters",
     {{SStep::add, 'A', virtualEventMouseButton}, {SStep::remove, 'A', 0}},
     {"frame removeMouseButtonListener"}},
    {"removingTheLastMoverKeepsTheMoveListenerForCrossing",
     {{SStep::add, 'A', virtualEventMouseMove}, {SStep::add, 'B', virtualEventMouseCross}, {SStep::remove, 'A', 0}},
     {}},
    {"removingTheLastCrosserDropsBothListeners",
     {{SStep::add, 'A', virtualEventMouseMove},
      {SStep::add, 'B', virtualEventMouseCross},
      {SStep::remove, 'A', 0},
      {SStep::remove, 'B', 0}},
     {"frame removeMouseCrossListener", "frame removeMouseMoveListener"}},
    {"removingTheCrosserKeepsTheMoveListenerForMoves",
     {{SStep::add, 'A', virtualEventMouseMove}, {SStep::add, 'B', virtualEventMouseCross}, {SStep::remove, 'B', 0}},
     {"frame removeMouseCrossListener"}},
    {"theLastFileDropRestoresTheAcceptFlag",
     {{SStep::add, 'A', virtualEventFileDrop},
      {SStep::add, 'B', virtualEventFileDrop},
      {SStep::remove, 'A', 0},
      {SStep::remove, 'B', 0}},
     {"frame removeFileDropListener", "frame setAcceptFiles false"}},
    {"setChildFlagsChangesOnlyTheBitsThatChange",
     {{SStep::add, 'A', virtualEventMouseButton | virtualEventFocus},
      {SStep::setFlags, 'A', virtualEventMouseDrag | virtualEventFocus}},
     {"frame removeMouseButtonListener", "frame addMouseDragListener"}},
    {"reAddingWithAnotherMaskActsAsSetChildFlags",
     {{SStep::add, 'A', virtualEventMouseButton | virtualEventFocus},
      {SStep::add, 'A', virtualEventMouseDrag | virtualEventFocus}},
     {"frame removeMouseButtonListener", "frame addMouseDragListener"}},
    {"setChildFlagsOfAnUnknownChildDoesNothing", {{SStep::setFlags, 'A', virtualEventMouseButton}}, {}},
    {"removingAnUnknownChildDoesNothing", {{SStep::remove, 'A', 0}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, VirtualWindowParentRegistrationTable, testing::ValuesIn(registrationCases),
                         SCaseName());

// The parent goes back to the flag it found, not simply to false. The table's file-drop case
// starts from an unset flag and could not tell the two apart.
TEST_F(VirtualWindowParentRegistration, restoresAnAcceptFlagThatWasSet)
{
    // Has to come before the file-drop child, so that there is an earlier true to return to.
    frame->setAcceptFiles(true);
    CRecordingVirtualWindow& a = addChild("A", {0, 0, 10, 10}, virtualEventFileDrop);
    parent->removeChild(&a);
    EXPECT_TRUE(frame->getAcceptFiles());
}

TEST_F(VirtualWindowParentRegistration, destructionUnregistersEveryKindAndRestoresTheAcceptFlag)
{
    // Six bits are set, and the list below has one listener removal for each kind the table uses,
    // plus the accept flag going back.
    addChild("A", {0, 0, 10, 10}, 0x3F);
    hostCalls();
    // Gives up the fixture's reference, which destroys the parent; the unregistering has to happen
    // in that moment, because the host lives on.
    parent.reset();
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"frame removeMouseButtonListener", "frame removeMouseCrossListener",
                                        "frame removeMouseMoveListener", "frame removeMouseDragListener",
                                        "frame removeFileDropListener", "frame setAcceptFiles false",
                                        "frame removeFocusListener"}));
    // Input after the parent went reaches nothing.
    host().fireMouseMove({5, 5});
    // A listener left on the host would still pass this move to A, whose rectangle contains 5,5.
    EXPECT_TRUE(calls.empty());
}

TEST_F(VirtualWindowParentRegistration, resetRoutingForgetsMasksWithoutTouchingTheHost)
{
    CRecordingVirtualWindow& a = addChild("A", {0, 0, 10, 10}, virtualEventMouseButton | virtualEventMouseCross);
    // Makes A the hover child and starts the hover timer, so that the reset has something to
    // forget.
    host().fireMouseMove({5, 5});
    takeCalls();
    hostCalls();
    parent->resetRouting();
    // The timer must go with the hover child, or a later tick would go on routing the pointer.
    EXPECT_TRUE(timers.manager->timers.empty());
    // The hover child is forgotten: moving off tells nobody.
    host().fireMouseMove({100, 50});
    EXPECT_TRUE(takeCalls().empty());
    // Removing and re-adding register anew, once.
    parent->removeChild(&a);
    // Covers the reset as well as the removal. With A's mask forgotten, removing A finds no kind
    // to take off the host.
    EXPECT_TRUE(hostCalls().empty());
    parent->addChild(a.window, &a, virtualEventMouseButton);
    // The add call shows that the count began again at none; had the old button registration still
    // counted, nothing would be asked here.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"frame addMouseButtonListener"}));
}

TEST_F(VirtualWindowParentRegistration, aHostThatIsNoWindowIsACastError)
{
    // It is built on a real window but is not one itself, so the constructor's cast of its host
    // argument has to fail.
    const P<CRecordingVirtualWindow> notAWindow = adopt(new CRecordingVirtualWindow("X", frame.get(), calls));
    EXPECT_THROW(CVirtualWindowParent(notAWindow.get()), CCastError);
}

TEST_F(VirtualWindowParentRegistration, addingANullChildIsAnArgumentError)
{
    CRecordingVirtualWindow& a = addChild("A", {0, 0, 10, 10}, 0, false);
    // The window and the virtual window are checked separately, so each is passed as null once
    // beside a valid partner.
    EXPECT_THROW(parent->addChild(nullptr, &a, 0), CInvalidArgError);
    EXPECT_THROW(parent->addChild(a.window, nullptr, 0), CInvalidArgError);
}

// Paint order shows the order of the records.
std::vector<std::string> paintedChildren(CVirtualWindowParent& parent, std::vector<std::string>& calls)
{
    // Hidden children and children outside the clip are not painted and would be missing from the
    // result, so callers use visible ones.
    const P<CRecordingDraw> draw = adopt(new CRecordingDraw);
    calls.clear();
    parent.paintChildren(draw.get());
    // Hands the lines over and leaves the shared log empty for the caller's next check.
    return std::exchange(calls, {});
}

TEST_F(VirtualWindowParentRegistration, aNewChildGoesBelowTheNearestRegisteredChildAboveIt)
{
    // The host stacks A, B, C, D from the bottom up; registered in the order
    // D, A, C, B.
    CRecordingVirtualWindow& a = addChild("A", {0, 0, 10, 10}, 0, false);
    CRecordingVirtualWindow& b = addChild("B", {0, 0, 10, 10}, 0, false);
    CRecordingVirtualWindow& c = addChild("C", {0, 0, 10, 10}, 0, false);
    CRecordingVirtualWindow& d = addChild("D", {0, 0, 10, 10}, 0, false);
    // D comes first and stands alone. A finds D above it and goes below; C goes below D and so
    // above A; B finds C as its nearest registered neighbour and lands between A and C.
    for (CRecordingVirtualWindow* child : {&d, &a, &c, &b})
        parent->addChild(child->window, child, 0);
    EXPECT_EQ(paintedChildren(*parent, calls),
              (std::vector<std::string>{"A paint", "B paint", "C paint", "D paint"}));
}

// Every registered child is passed on the walk down the host's stacking
// order, so the record goes below all of them.
TEST_F(VirtualWindowParentRegistration, aWindowTheHostDoesNotStackGoesToTheBottom)
{
    CRecordingVirtualWindow& a = addChild("A", {0, 0, 10, 10}, 0);
    // Never added to the host, so walking the host's stacking order does not find it.
    const P<CTestWindow> elsewhere = makeWindow("elsewhere");
    elsewhere->setRect({0, 0, 10, 10});
    const P<CRecordingVirtualWindow> e = adopt(new CRecordingVirtualWindow("E", elsewhere.get(), calls));
    CRecordingVirtualWindow& b = addChild("B", {0, 0, 10, 10}, 0, false);
    parent->addChild(b.window, &b, 0);
    parent->addChild(elsewhere.get(), e.get(), 0);
    EXPECT_EQ(paintedChildren(*parent, calls), (std::vector<std::string>{"E paint", "A paint", "B paint"}));
    // The virtual window E and its window are locals of this test, so their record is taken out
    // while both still exist.
    parent->removeChild(&a);
    parent->removeChild(e.get());
}

TEST_F(VirtualWindowParentRegistration, reAddingWithAnotherWindowMovesTheRecordToThatWindowsPlace)
{
    // Only A's window matters here; its own virtual window stays unregistered and so never paints.
    CRecordingVirtualWindow& a = addChild("A", {0, 0, 10, 10}, 0, false);
    addChild("B", {0, 0, 10, 10}, 0);
    CRecordingVirtualWindow& c = addChild("C", {0, 0, 10, 10}, 0);
    // C's virtual window now shows A's window, the bottom one.
    parent->addChild(a.window, &c, 0);
    // C was above B before. It appears once, so its record was moved and no second one was added.
    EXPECT_EQ(paintedChildren(*parent, calls), (std::vector<std::string>{"C paint", "B paint"}));
}

TEST_F(VirtualWindowParentRegistration, raiseChildPutsItOnTopAndInvalidatesIt)
{
    CRecordingVirtualWindow& a = addChild("A", {5, 6, 10, 10}, 0);
    addChild("B", {0, 0, 10, 10}, 0);
    hostCalls();
    parent->raiseChild(&a);
    EXPECT_EQ(paintedChildren(*parent, calls), (std::vector<std::string>{"B paint", "A paint"}));
    // Painting asks nothing of the host, so the log still holds just the call from raiseChild,
    // with A's rectangle in host coordinates.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"frame invalidate 5,6,10,10 false"}));
}

}
