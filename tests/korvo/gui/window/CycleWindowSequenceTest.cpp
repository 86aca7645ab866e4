/*
 * Exercises the ring of windows made by createCycleWindowSequence: stepping both ways with
 * wrap-around, inserting, and closing up when a member is destroyed. Most tests fill the ring
 * through addWindows, which takes an enumeration, so raw pointers are first packed into an array
 * by enumOf. The lifetime tests rest on one rule: members hold the sequence, but the sequence
 * holds no counted reference to a member. Setting a test's P to null therefore destroys the
 * window, and the ring is then read again to see that it has closed over the gap.
 */
#include "korvo/gui/window/CCycleWindowSequence.h"

#include "korvo/Array.h"
#include "korvo/Errors.h"
#include "support/gui/TestWindows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvo;
using namespace korvo::gui;
using testsupport::CTestWindow;
using testsupport::makeWindow;

namespace {

// The array holds a counted reference to each object, and callers use the enumeration as a
// temporary, so these references end with the addWindows statement. A reference that lived longer
// would keep a window alive after its test sets the P to null. Duplicates are passed through as
// given.
P<IEnum> enumOf(const std::vector<IBase*>& objects)
{
    const P<CArray> array = adopt(new CArray);
    for (IBase* object : objects)
        array->add(P<IBase>(object));
    return array->getEnum();
}

// Goes by way of IWindow, so the result is the IBase reached through that interface, whatever
// other bases the window class has.
IBase* base(IWindow* window)
{
    return window;
}

TEST(CycleWindowSequence, anEmptySequenceHasNoMembers)
{
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
    const P<CTestWindow> stranger = makeWindow("stranger");
    EXPECT_FALSE(sequence->getFirst());
    EXPECT_FALSE(sequence->contains(stranger.get()));
    EXPECT_FALSE(sequence->getNext(stranger.get()));
}

TEST(CycleWindowSequence, aSingleMemberIsItsOwnNeighbour)
{
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
    const P<CTestWindow> only = makeWindow("only");
    sequence->addWindows(enumOf({base(only.get())}).get());
    // With one member both links lead back to it, so stepping gives the member itself and not
    // null.
    EXPECT_EQ(sequence->getNext(only.get()).get(), only.get());
    EXPECT_EQ(sequence->getPreviousConst(only.get()).get(), only.get());
}

TEST(CycleWindowSequence, theEndsWrapAround)
{
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
    const P<CTestWindow> a = makeWindow("a");
    const P<CTestWindow> b = makeWindow("b");
    const P<CTestWindow> c = makeWindow("c");
    const P<CTestWindow> stranger = makeWindow("stranger");
    sequence->addWindows(enumOf({base(a.get()), base(b.get()), base(c.get())}).get());
    EXPECT_EQ(sequence->getFirst().get(), a.get());
    EXPECT_EQ(sequence->getNext(a.get()).get(), b.get());
    // c is last, so the step on from it lands on a; the step back from a lands on c in the same
    // way.
    EXPECT_EQ(sequence->getNextConst(c.get()).get(), a.get());
    EXPECT_EQ(sequence->getPrevious(a.get()).get(), c.get());
    EXPECT_EQ(sequence->getPrevious(b.get()).get(), a.get());
    // A window outside the ring has no place to step from, so the answer is null and not the first
    // member.
    EXPECT_FALSE(sequence->getNext(stranger.get()));
    EXPECT_FALSE(sequence->getPreviousConst(stranger.get()));
    EXPECT_TRUE(sequence->contains(b.get()));
}

// A window inserted before a member comes just before it; before nothing
// or a stranger, at the end. An inserted window leaves the ring when it goes.
TEST(CycleWindowSequence, anInsertedWindowJoinsTheRingBeforeTheMemberNamed)
{
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
    const P<CTestWindow> a = makeWindow("a");
    const P<CTestWindow> c = makeWindow("c");
    P<CTestWindow> b = makeWindow("b");
    const P<CTestWindow> d = makeWindow("d");
    const P<CTestWindow> e = makeWindow("e");
    const P<CTestWindow> stranger = makeWindow("stranger");
    sequence->addWindows(enumOf({base(a.get()), base(c.get())}).get());
    // The ring grows from a, c to a, b, c, then d goes to the end because the anchor is null, and
    // e goes after d because stranger is not in the ring.
    sequence->insertWindow(b.get(), c.get());
    sequence->insertWindow(d.get(), nullptr);
    sequence->insertWindow(e.get(), stranger.get());
    std::vector<IWindow*> order{sequence->getFirst().get()};
    // A ring has no end to stop at, so the walk is bounded by count: five members and a sixth
    // entry that must be a again.
    while (order.size() < 6)
        order.push_back(sequence->getNext(order.back()).get());
    EXPECT_EQ(order, (std::vector<IWindow*>{a.get(), b.get(), c.get(), d.get(), e.get(), a.get()}));
    // This was the last reference to b. It came in through insertWindow, so the step from a to c
    // shows that inserted windows are watched for destruction just as added ones are.
    b = nullptr;
    EXPECT_EQ(sequence->getNext(a.get()).get(), c.get());
}

TEST(CycleWindowSequence, aDestroyedMemberLeavesTheRing)
{
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
    const P<CTestWindow> a = makeWindow("a");
    P<CTestWindow> b = makeWindow("b");
    const P<CTestWindow> c = makeWindow("c");
    sequence->addWindows(enumOf({base(a.get()), base(b.get()), base(c.get())}).get());
    b = nullptr;
    EXPECT_EQ(sequence->getNext(a.get()).get(), c.get());
    EXPECT_EQ(sequence->getPrevious(c.get()).get(), a.get());
}

// Guards the fault that only the first copy of a window added twice left
// the ring when the window went, the other one pointing at freed memory.
TEST(CycleWindowSequence, aMemberAddedTwiceLeavesWithEveryCopy)
{
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
    P<CTestWindow> a = makeWindow("a");
    const P<CTestWindow> c = makeWindow("c");
    // The ring is a, c, a, with the same window at both ends.
    sequence->addWindows(enumOf({base(a.get()), base(c.get()), base(a.get())}).get());
    EXPECT_EQ(sequence->getNext(c.get()).get(), a.get());
    // Both copies of a must go at once, which leaves c as first member and as its own neighbour on
    // either side.
    a = nullptr;
    EXPECT_EQ(sequence->getFirst().get(), c.get());
    EXPECT_EQ(sequence->getNext(c.get()).get(), c.get());
    EXPECT_EQ(sequence->getPrevious(c.get()).get(), c.get());
}

TEST(CycleWindowSequence, membersKeepTheSequenceAliveAndItKeepsNoMember)
{
    P<CTestWindow> a = makeWindow("a");
    P<CTestWindow> b = makeWindow("b");
    // A raw pointer, so that once the block below ends the test owns no reference and only the
    // members keep the sequence alive.
    IWindowSequence* sequence = nullptr;
    {
        const P<CCycleWindowSequence> made = createCycleWindowSequence();
        made->addWindows(enumOf({base(a.get()), base(b.get())}).get());
        sequence = made.get();
    }
    EXPECT_EQ(sequence->getNext(a.get()).get(), b.get());
    // The one reference is the test's own P; the ring has added none.
    EXPECT_EQ(a->getReferenceCount(), 1);
    // a gives up its hold on the sequence here, but b still has one, so the pointer may be used
    // once more below. After b goes it must not be.
    a = nullptr;
    EXPECT_EQ(sequence->getFirst().get(), b.get());
    // The last member holds the last reference: leaving the ring releases it.
    b = nullptr;
}

// Guards the fault that the sequence went on working after releasing itself
// through its own objectDestroyed.
TEST(CycleWindowSequence, survivesBeingReleasedByItsOwnDestructCall)
{
    P<CTestWindow> member = makeWindow("member");
    {
        const P<CCycleWindowSequence> made = createCycleWindowSequence();
        made->addWindows(enumOf({base(member.get())}).get());
    }
    // The member now has the only hold on the sequence, so being told of the disposal makes the
    // sequence drop its own last reference during the call. The test's P keeps the member itself,
    // hence the count of 1 afterwards.
    member->dispose();
    EXPECT_EQ(member->getReferenceCount(), 1);
}

TEST(CycleWindowSequence, anObjectThatIsNoWindowThrowsAndKeepsTheMembersBefore)
{
    const P<CCycleWindowSequence> sequence = createCycleWindowSequence();
    const P<CTestWindow> a = makeWindow("a");
    const P<CArray> notAWindow = adopt(new CArray);
    // The objects are taken in order: a is added, then the array fails the cast to a window.
    // Nothing is rolled back, so a stays a member.
    EXPECT_THROW(sequence->addWindows(enumOf({base(a.get()), notAWindow.get()}).get()), CCastError);
    EXPECT_TRUE(sequence->contains(a.get()));
}

}
