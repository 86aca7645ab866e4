/*
 * Checks select fields that exclude each other like radio buttons. Selecting one walks the window
 * sequence set as its group, deselects the selected fields found there, and only then selects the
 * field and runs its callbacks. The fixture puts three fields into the frame and builds a ring of
 * them, but a field uses the ring only after setSelectGroup. Core calls and callback lines share
 * one log, so their order can be compared, and a counting wrapper round the ring shows how far a
 * walk went.
 */
#include "ButtonFamilyFixture.h"

#include "korvo/Array.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "support/gui/RecordingChoiceCores.h"
#include "support/gui/TestWindows.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace korvo;
using namespace korvo::gui;
using namespace buttontest;
using testsupport::CRecordingSelectFieldCore;

namespace {

// A ring of windows that counts the steps taken through it; past a limit
// it answers null, so that a walk that never ends shows as too many steps.
class CCountingSequence : public CObject, public virtual IWindowSequence {
public:
    // Far above the three windows of the largest group used here, so a walk that ends after one
    // round cannot reach it.
    static constexpr int stepLimit = 1000;

    // The ring takes its members from an enumeration, so the windows are first gathered in an
    // array. They keep the order of the list, and that order decides which field is deselected
    // first.
    explicit CCountingSequence(std::initializer_list<IWindow*> windows)
    {
        const P<CArray> members = adopt(new CArray);
        for (IWindow* window : windows)
            members->add(P<IBase>(window));
        m_ring->addWindows(members->getEnum().get());
    }

    // Counts getNext calls only; the const and backward steps pass through uncounted. Tests may
    // set it back to 0 to measure a single call.
    int steps = 0;

    P<IWindow> getFirst() override { return m_ring->getFirst(); }
    PC<IWindow> getNextConst(const IWindow* window) const override { return m_ring->getNextConst(window); }
    P<IWindow> getNext(IWindow* window) override
    {
        // The count goes up before the test, so the call after the thousandth is the first to
        // answer null.
        return ++steps > stepLimit ? P<IWindow>() : m_ring->getNext(window);
    }
    PC<IWindow> getPreviousConst(const IWindow* window) const override { return m_ring->getPreviousConst(window); }
    P<IWindow> getPrevious(IWindow* window) override { return m_ring->getPrevious(window); }
    bool contains(const IWindow* window) const override { return m_ring->contains(window); }

private:
    const P<CCycleWindowSequence> m_ring = createCycleWindowSequence();
};

// A callback target that drops the field it holds when called.
class CReleasingCallback : public CObject {
public:
    // When this is the last reference, the field is released in the middle of whatever call led
    // here.
    void called(IBase*) { held = nullptr; }

    P<CSelectField> held;
};

class SelectField : public ButtonFamilyTest {
protected:
    // The fields a, b and c in the frame, each with a logging callback, in
    // one cycling group.
    SelectField()
    {
        for (const P<CSelectField>& field : {a, b, c}) {
            frame->addChild(field.get(), nullptr);
            // This logging callback is the oldest in each field's list, so one added by a test
            // runs before it.
            addCallback(field->getCallbacks(), callbackOf(field.get())->record());
        }
        // This only builds the ring. Until a test sets it, each field has no group and can be
        // selected independently.
        group = adopt(new CCountingSequence({a.get(), b.get(), c.get()}));
        log().take();
    }

    CRecordingSelectFieldCore* fieldCoreOf(IWindow* window) { return kindCoreOf<CRecordingSelectFieldCore>(window); }
    // Takes a field other than a and b to be c, so it must be given one of the fixture's three.
    CLoggingCallback* callbackOf(CSelectField* field)
    {
        return field == a.get() ? aCallback.get() : field == b.get() ? bCallback.get() : cCallback.get();
    }
    void joinAll()
    {
        for (const P<CSelectField>& field : {a, b, c})
            field->setSelectGroup(group.get());
    }

    const P<CSelectField> a = make<CSelectField>("a");
    const P<CSelectField> b = make<CSelectField>("b");
    const P<CSelectField> c = make<CSelectField>("c");
    const P<CLoggingCallback> aCallback = callback("a");
    const P<CLoggingCallback> bCallback = callback("b");
    const P<CLoggingCallback> cCallback = callback("c");
    P<CCountingSequence> group;
};

TEST_F(SelectField, selectingDeselectsTheSelectedOthersInGroupOrderBeforeItsOwnCallbacks)
{
    // Both were selected before they had a group.
    c->setSelected(true);
    // c was selected before b, yet the log below has b first: the ring's order counts, not the
    // order of selection.
    b->setSelected(true);
    // Set on a alone, which is not selected yet, so joining deselects nothing. The later walk
    // needs only a's group; b and c have none of their own.
    a->setSelectGroup(group.get());
    log().take();

    a->setSelected(true);
    EXPECT_EQ(log().take(),
              (Lines{"b setSelected false", "callback b called by b", "c setSelected false",
                     "callback c called by c", "a setSelected true", "callback a called by a"}));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(c->isSelected());
}

TEST_F(SelectField, theCallbacksRunNewestFirst)
{
    const P<CLoggingCallback> newer = callback("newer");
    addCallback(a->getCallbacks(), newer->record());
    a->setSelected(true);
    // The filter keeps the lines that begin with "callback" and so leaves out the core's
    // setSelected line.
    EXPECT_EQ(log().take("callback"), (Lines{"callback newer called by a", "callback a called by a"}));
}

TEST_F(SelectField, selectingASelectedFieldCallsNothing)
{
    joinAll();
    a->setSelected(true);
    log().take();
    // Joining and the first selection may have walked the ring, so the count starts afresh for the
    // repeated call.
    group->steps = 0;
    a->setSelected(true);
    EXPECT_EQ(log().take(), Lines{});
    // No step at all means that the unchanged state is noticed before the walk, not after it.
    EXPECT_EQ(group->steps, 0);
}

// A group may end up with nothing selected: deselecting its selected field does not pick another
// in its place.
TEST_F(SelectField, deselectingClearsOnlyThisField)
{
    joinAll();
    a->setSelected(true);
    log().take();
    a->setSelected(false);
    EXPECT_EQ(log().take(), (Lines{"a setSelected false", "callback a called by a"}));
    for (const P<CSelectField>& field : {a, b, c})
        EXPECT_FALSE(field->isSelected());
}

TEST_F(SelectField, aSelectedFieldJoiningAGroupDeselectsItsOthersWithoutItsOwnCallbacks)
{
    // Each selected while on its own.
    b->setSelected(true);
    c->setSelected(true);
    a->setSelected(true);
    log().take();

    // Joining runs the same walk as selecting. The state of a does not change, so neither its core
    // nor its callbacks hear of it.
    a->setSelectGroup(group.get());
    EXPECT_EQ(a->getSelectGroup(), P<IWindowSequence>(group.get()));
    EXPECT_EQ(a->getSelectGroupConst(), P<IWindowSequence>(group.get()));
    EXPECT_EQ(
        log().take(),
        (Lines{"b setSelected false", "callback b called by b", "c setSelected false", "callback c called by c"}));
    EXPECT_TRUE(a->isSelected());
}

// Only a selected field clears its group on joining. Otherwise adding an unselected field would
// lose the user's choice.
TEST_F(SelectField, anUnselectedFieldJoiningAGroupChangesNothing)
{
    b->setSelected(true);
    log().take();
    a->setSelectGroup(group.get());
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_TRUE(b->isSelected());
}

TEST_F(SelectField, aFieldWithoutAGroupIsAnIndependentToggle)
{
    a->setSelected(true);
    b->setSelected(true);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    a->setSelected(false);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(a->getSelectGroup(), nullptr);
}

TEST_F(SelectField, aFieldOutsideItsGroupStillDeselectsTheGroupsFields)
{
    // a is not a member here, so the walk cannot rely on meeting the field it started from in
    // order to end.
    const P<CCountingSequence> others = adopt(new CCountingSequence({b.get(), c.get()}));
    b->setSelected(true);
    a->setSelectGroup(others.get());
    log().take();

    a->setSelected(true);
    EXPECT_EQ(
        log().take(),
        (Lines{"b setSelected false", "callback b called by b", "a setSelected true", "callback a called by a"}));
}

TEST_F(SelectField, aClickSelectsTheFieldThroughTheFront)
{
    joinAll();
    a->setSelected(true);
    log().take();

    // The core reports the click to the front, which then does the same as for setSelected. The
    // cores of both fields are told of the result, so their state matches the front's afterwards.
    fieldCoreOf(b.get())->click();
    EXPECT_EQ(log().take(),
              (Lines{"b click", "a setSelected false", "callback a called by a", "b setSelected true",
                     "callback b called by b"}));
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(fieldCoreOf(b.get())->selected);
    EXPECT_FALSE(fieldCoreOf(a.get())->selected);
}

TEST_F(SelectField, aFieldSelectedWithoutACoreIsShownSelectedByTheLaterCore)
{
    const P<CSelectField> lone = make<CSelectField>("lone");
    lone->setSelected(true);
    frame->addChild(lone.get(), nullptr);
    ASSERT_NE(fieldCoreOf(lone.get()), nullptr);
    EXPECT_TRUE(fieldCoreOf(lone.get())->selected);
    // The core took the state when it was created, so no separate setSelected call may appear.
    EXPECT_EQ(log().take("lone setSelected"), Lines{});
}

TEST_F(SelectField, theGetterAnswersFromTheFrontAndNotFromTheCore)
{
    a->setSelected(true);
    // Puts the core out of step on purpose. The front must still answer true, as its own state is
    // the one that counts.
    fieldCoreOf(a.get())->selected = false;
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(fieldCoreOf(a.get())->queries["isSelected"], 0);
}

TEST_F(SelectField, theSecondConstructorSetsTheTextAndJoinsTheParent)
{
    const P<CSelectField> field =
        adopt(new CSelectField(String("Large"), frame.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(field->getParent(), P<IWindow>(frame.get()));
    ASSERT_NE(fieldCoreOf(field.get()), nullptr);
    // The text has reached the core although nothing was set after construction.
    EXPECT_EQ(testsupport::utf8(fieldCoreOf(field.get())->text), "Large");
}

// Guards the deselection walk running forever in a cycling group that holds
// no select field.
TEST_F(SelectField, aCyclingGroupWithoutSelectFieldsIsWalkedOnce)
{
    const P<testsupport::CTestWindow> first = testsupport::makeWindow("first");
    const P<testsupport::CTestWindow> second = testsupport::makeWindow("second");
    const P<testsupport::CTestWindow> third = testsupport::makeWindow("third");
    const P<CCountingSequence> plain = adopt(new CCountingSequence({first.get(), second.get(), third.get()}));
    // a is not selected yet, so this takes no walk, and the steps counted below come from the
    // selection alone.
    a->setSelectGroup(plain.get());

    a->setSelected(true);
    EXPECT_TRUE(a->isSelected());
    // Three steps lead once round a ring of three, so more would mean a second round.
    EXPECT_LE(plain->steps, 3);
}

TEST_F(SelectField, aWalkEndsWhereItComesBackEvenWhenTheGroupStartsWithAnotherWindow)
{
    // A plain window at the head of the ring, so a walk that uses the first select field as its
    // mark for the end has to cope with a start that is none.
    const P<testsupport::CTestWindow> label = testsupport::makeWindow("label");
    const P<CCountingSequence> mixed = adopt(new CCountingSequence({label.get(), b.get(), c.get()}));
    c->setSelected(true);
    a->setSelectGroup(mixed.get());
    log().take();

    a->setSelected(true);
    // c is the last member, so this also shows that the walk does not stop early at the label or
    // at b, which is not selected.
    EXPECT_EQ(log().take("c "), Lines{"c setSelected false"});
    EXPECT_LE(mixed->steps, 3);
}

// Guards the fault that a field whose last reference a group member's
// callback dropped went on selecting itself after it was freed.
TEST_F(SelectField, aFieldReleasedByAGroupMembersCallbackStillFinishesSelecting)
{
    P<CSelectField> lone = make<CSelectField>("lone");
    const P<CCountingSequence> pair = adopt(new CCountingSequence({lone.get(), b.get()}));
    b->setSelected(true);
    lone->setSelectGroup(pair.get());
    const P<CReleasingCallback> releasing = adopt(new CReleasingCallback);
    // Placed on b, so it runs while the other field is still in its walk and has yet to select
    // itself.
    addCallback(b->getCallbacks(), makeMethodCallback(releasing.get(), &CReleasingCallback::called));
    // A plain pointer, because the move below empties lone and leaves the releasing callback with
    // the reference.
    CSelectField* const field = lone.get();
    releasing->held = std::move(lone);
    log().take();

    // The walk deselects b, whose callback drops the field's reference during this very call. The
    // field therefore has to keep itself alive until it returns, and the test must not touch it
    // afterwards.
    field->setSelected(true);
    // Shows that the callback did run and let go; without that the test would prove nothing.
    EXPECT_EQ(releasing->held, nullptr);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(log().take("b "), Lines{"b setSelected false"});
}

}
