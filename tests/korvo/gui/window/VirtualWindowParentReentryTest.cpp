// Children that act on the parent from inside the parent's calls to them.
#include "VirtualWindowParentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

class VirtualWindowParentReentry : public VirtualWindowParentTest {
protected:
    // The child removes `removed` from the parent when it gets the call.
    void removeOn(CRecordingVirtualWindow& child, const std::string& call, CRecordingVirtualWindow& removed)
    {
        CVirtualWindowParent* from = parent.get();
        child.reaction = [from, call, &removed](const std::string& made) {
            if (made == call)
                from->removeChild(&removed);
        };
    }
};

// Guards the fault that a child removing itself on enter left the parent
// using the freed record for the move and as the hover child.
TEST_F(VirtualWindowParentReentry, aChildRemovingItselfOnEnterGetsNothingMore)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, mouseInput);
    removeOn(a, "enter", a);
    host().fireMouseMove({12, 15});
    host().fireMouseMove({150, 80});
    host().fireMouseCross(mouseLeft);
    EXPECT_EQ(takeCalls(), (Calls{"A enter"}));
    EXPECT_TRUE(timers.manager->timers.empty());
}

// Guards the fault that the old hover child's leave handler could free the
// record of the child the pointer moved into.
TEST_F(VirtualWindowParentReentry, aLeavingChildMayRemoveTheOneEntered)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, mouseInput);
    CRecordingVirtualWindow& b = addChild("B", {50, 10, 30, 20}, mouseInput);
    host().fireMouseMove({12, 15});
    removeOn(a, "leave", b);
    host().fireMouseMove({55, 15});
    host().fireMouseMove({150, 80});
    EXPECT_EQ(takeCalls(), (Calls{"A enter", "A move 2,5", "A leave"}));
}

// Guards the fault that a child removing itself on a move stayed the hover
// child after its record was freed.
TEST_F(VirtualWindowParentReentry, aChildRemovingItselfOnAMoveIsNoLongerHovered)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, mouseInput);
    addChild("B", {50, 10, 30, 20}, mouseInput);
    removeOn(a, "move", a);
    host().fireMouseMove({12, 15});
    host().fireMouseMove({55, 15});
    EXPECT_EQ(takeCalls(), (Calls{"A enter", "A move 2,5", "B enter", "B move 5,5"}));
}

// Guards the fault that the drag child, removed by its own dragStarted,
// still got the rest of the drag through a freed record.
TEST_F(VirtualWindowParentReentry, aChildRemovingItselfOnDragStartGetsNoMoreOfTheDrag)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, virtualEventMouseDrag);
    // B keeps the parent listening to drags.
    addChild("B", {50, 10, 30, 20}, virtualEventMouseDrag);
    removeOn(a, "dragStarted", a);
    host().fireDrag(EDragPhase::started, {12, 15}, {12, 15}, mouseButtonLeft);
    host().fireDrag(EDragPhase::moved, {12, 15}, {20, 15}, mouseButtonLeft);
    host().fireDrag(EDragPhase::ended, {12, 15}, {30, 15}, mouseButtonLeft);
    EXPECT_EQ(takeCalls(), (Calls{"A dragStarted 2,5 2,5 0"}));
}

// Guards the fault that a child losing the focus could free the record of
// the child that was getting it.
TEST_F(VirtualWindowParentReentry, aChildLosingTheFocusMayRemoveTheOneGettingIt)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, virtualEventFocus);
    CRecordingVirtualWindow& b = addChild("B", {50, 10, 30, 20}, virtualEventFocus);
    parent->setFocusChild(&a);
    removeOn(a, "focused", b);
    parent->setFocusChild(&b);
    host().fireFocus(false);
    EXPECT_EQ(takeCalls(), (Calls{"A focused true", "A focused false"}));
}

// Guards the fault that a child painting itself away left the walk on a
// freed record and skipped the next child.
TEST_F(VirtualWindowParentReentry, aChildRemovingItselfWhilePaintingLetsTheOthersPaint)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, 0);
    addChild("B", {50, 10, 30, 20}, 0);
    addChild("C", {90, 10, 30, 20}, 0);
    removeOn(a, "paint", a);
    const P<CRecordingDraw> draw = adopt(new CRecordingDraw);
    parent->paintChildren(draw.get());
    EXPECT_EQ(takeCalls(), (Calls{"A paint", "B paint", "C paint"}));
}

TEST_F(VirtualWindowParentReentry, aChildRemovedWhileOthersPaintIsNotPainted)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, 0);
    CRecordingVirtualWindow& b = addChild("B", {50, 10, 30, 20}, 0);
    addChild("C", {90, 10, 30, 20}, 0);
    removeOn(a, "paint", b);
    const P<CRecordingDraw> draw = adopt(new CRecordingDraw);
    parent->paintChildren(draw.get());
    EXPECT_EQ(takeCalls(), (Calls{"A paint", "C paint"}));
}

// Guards the fault that a child whose handler dropped the parent's last
// reference, during a call the host's core makes, left the parent running
// on freed memory.
TEST_F(VirtualWindowParentReentry, aChildMayDropTheParentsLastReference)
{
    CRecordingVirtualWindow& a = addChild("A", {10, 10, 30, 20}, mouseInput);
    addChild("B", {50, 10, 30, 20}, mouseInput);
    a.reaction = [this](const std::string& made) {
        if (made == "paint")
            parent.reset();
    };
    const P<CRecordingDraw> draw = adopt(new CRecordingDraw);
    hostCalls();
    parent->paintChildren(draw.get());
    EXPECT_EQ(takeCalls(), (Calls{"A paint", "B paint"}));
    EXPECT_FALSE(parent);
    // The parent went when the paint was over, and left the host.
    EXPECT_EQ(hostCalls(),
              (Calls{"frame removeMouseButtonListener", "frame removeMouseCrossListener",
                     "frame removeMouseMoveListener"}));
    host().fireMouseMove({12, 15});
    EXPECT_TRUE(takeCalls().empty());
}

}
