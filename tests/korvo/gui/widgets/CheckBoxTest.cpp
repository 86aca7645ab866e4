/*
 * Exercises a check box that stores its checked state itself and treats its core as a display. A
 * change is stored, passed to the core and then told to the listeners, newest first; a click in
 * the core takes the same path. Boxes from make() have no core until they join the frame, while
 * those from shown() already have one. Core and listeners write into one log, so a single
 * comparison checks the order between them. The last tests change the listener list, or drop the
 * box, while the listeners are being called.
 */
#include "ButtonFamilyFixture.h"

#include "korvo/gui/widgets/CCheckBox.h"
#include "support/gui/RecordingChoiceCores.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace buttontest;
using testsupport::CRecordingCheckBoxCore;

namespace {

class CheckBox : public ButtonFamilyTest {
protected:
    CRecordingCheckBoxCore* boxCoreOf(IWindow* window) { return kindCoreOf<CRecordingCheckBoxCore>(window); }
};

TEST_F(CheckBox, aNewBoxIsUncheckedWithOrWithoutACore)
{
    const P<CCheckBox> box = make<CCheckBox>("box");
    EXPECT_FALSE(box->isChecked());
    frame->addChild(box.get(), nullptr);
    EXPECT_FALSE(box->isChecked());
    // The core is created by addChild(), so it can be asked for only after that call.
    ASSERT_NE(boxCoreOf(box.get()), nullptr);
    EXPECT_FALSE(boxCoreOf(box.get())->checked);
}

// Plain and kept listeners share one order. The kept one was added last and is therefore called
// first, and both come after the core.
TEST_F(CheckBox, aChangeGoesToTheCoreThenToTheListenersNewestFirst)
{
    const P<CCheckBox> box = shown<CCheckBox>("box");
    const P<CLoggingListener> first = listener("first");
    const P<CLoggingListener> second = listener("second");
    box->addStateListener(first.get());
    box->addKeptStateListener(second.get());
    log().take();

    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(log().take(),
              (Lines{"box setChecked true", "listener second changed box to checked",
                     "listener first changed box to checked"}));
}

// Only a real change has an effect. The first call moves the box off its initial unchecked state
// and its lines are drained; of the four calls in all, two do something.
TEST_F(CheckBox, settingTheStoredStateCallsNeitherTheCoreNorAListener)
{
    const P<CCheckBox> box = shown<CCheckBox>("box");
    const P<CLoggingListener> watcher = listener("watcher");
    box->addStateListener(watcher.get());
    box->setChecked(true);
    log().take();

    box->setChecked(true);
    EXPECT_EQ(log().take(), Lines{});
    box->setChecked(false);
    box->setChecked(false);
    EXPECT_EQ(log().take(), (Lines{"box setChecked false", "listener watcher changed box to unchecked"}));
}

// The click goes through the box, which is why the core, although it was the source, is told
// setChecked before the listener hears of it.
TEST_F(CheckBox, aClickReachesTheListenersExactlyAsTheProgramsChange)
{
    const P<CCheckBox> box = shown<CCheckBox>("box");
    const P<CLoggingListener> watcher = listener("watcher");
    box->addStateListener(watcher.get());
    log().take();

    boxCoreOf(box.get())->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(log().take(), (Lines{"box click", "box setChecked true", "listener watcher changed box to checked"}));
    boxCoreOf(box.get())->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(log().take("listener"), Lines{"listener watcher changed box to unchecked"});
}

// The listener hears of the change when it is made, with no core around. The later core reads the
// state as it is created, so there is neither a setChecked line nor a second notice.
TEST_F(CheckBox, aBoxCheckedWithoutACoreIsShownCheckedWithoutANewNotice)
{
    const P<CCheckBox> box = make<CCheckBox>("box");
    const P<CLoggingListener> watcher = listener("watcher");
    box->addStateListener(watcher.get());
    box->setChecked(true);
    EXPECT_EQ(log().take(), Lines{"listener watcher changed box to checked"});

    frame->addChild(box.get(), nullptr);
    ASSERT_NE(boxCoreOf(box.get()), nullptr);
    EXPECT_TRUE(boxCoreOf(box.get())->checked);
    EXPECT_EQ(log().take("listener"), Lines{});
    EXPECT_EQ(log().take("box setChecked"), Lines{});
}

// Adding the same listener twice makes two entries, and each removal takes out one: 2, 1, 0. The
// third call finds none and returns false, yet the core is told of it too.
TEST_F(CheckBox, registrationsAreToldToTheCoreAndTheRemovalAnswerComesFromTheFront)
{
    const P<CCheckBox> box = shown<CCheckBox>("box");
    const P<CLoggingListener> watcher = listener("watcher");
    box->addStateListener(watcher.get());
    box->addKeptStateListener(watcher.get());
    EXPECT_EQ(box->getStateListeners()->getCount(), 2);
    // The recording core answers false to every removal.
    EXPECT_TRUE(box->removeStateListener(watcher.get()));
    EXPECT_TRUE(box->removeStateListener(watcher.get()));
    EXPECT_FALSE(box->removeStateListener(watcher.get()));
    EXPECT_EQ(log().take(),
              (Lines{"box addStateListener", "box addKeptStateListener", "box removeStateListener",
                     "box removeStateListener", "box removeStateListener"}));
    EXPECT_EQ(box->getStateListeners()->getCount(), 0);
}

TEST_F(CheckBox, theGetterAnswersFromTheFrontAndNotFromTheCore)
{
    const P<CCheckBox> box = shown<CCheckBox>("box");
    box->setChecked(true);
    // Changes the core's copy behind the box's back. A getter that asked the core would now answer
    // false.
    boxCoreOf(box.get())->checked = false;
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(boxCoreOf(box.get())->queries["isChecked"], 0);
}

// Guards the listener walk running an index past a list that a listener
// shortened during the walk.
TEST_F(CheckBox, aListenerRemovingOthersDuringTheWalkEndsItWithinTheList)
{
    // The boxes in this and the next two tests have no core, so the log contains listener lines
    // alone.
    const P<CCheckBox> box = make<CCheckBox>("box");
    const P<CLoggingListener> oldest = listener("oldest");
    const P<CLoggingListener> middle = listener("middle");
    const P<CLoggingListener> newest = listener("newest");
    box->addStateListener(oldest.get());
    box->addStateListener(middle.get());
    box->addStateListener(newest.get());
    // Runs while the listeners are being called. The newest stands at index 2, and when its action
    // returns the list is empty, so going on to index 1 would read past the end.
    newest->action = [&] {
        box->removeStateListener(middle.get());
        box->removeStateListener(oldest.get());
        box->removeStateListener(newest.get());
    };

    box->setChecked(true);
    EXPECT_EQ(log().take(), Lines{"listener newest changed box to checked"});
    EXPECT_EQ(box->getStateListeners()->getCount(), 0);
}

TEST_F(CheckBox, aListenerRemovingItselfSkipsNoOther)
{
    const P<CCheckBox> box = make<CCheckBox>("box");
    const P<CLoggingListener> oldest = listener("oldest");
    const P<CLoggingListener> middle = listener("middle");
    const P<CLoggingListener> newest = listener("newest");
    for (CLoggingListener* each : {oldest.get(), middle.get(), newest.get()})
        box->addStateListener(each);
    // The middle listener is at index 1. Taking it out leaves the oldest at index 0, where a walk
    // from newest to oldest still finds it. The second change shows that the removal lasted.
    middle->action = [&] { box->removeStateListener(middle.get()); };

    box->setChecked(true);
    EXPECT_EQ(log().take(),
              (Lines{"listener newest changed box to checked", "listener middle changed box to checked",
                     "listener oldest changed box to checked"}));
    box->setChecked(false);
    EXPECT_EQ(log().take(),
              (Lines{"listener newest changed box to unchecked", "listener oldest changed box to unchecked"}));
}

// The box has to stay alive until its listener walk is over, even if a listener gives up the last
// outside reference.
TEST_F(CheckBox, aListenerMayDropTheLastReferenceToTheBox)
{
    P<CCheckBox> box = make<CCheckBox>("box");
    const P<CLoggingListener> dropper = listener("dropper");
    const P<CLoggingListener> older = listener("older");
    // The dropper is added after the other listener so that it is called first. One more call is
    // then due after the reference is gone, and that call still needs the box.
    box->addStateListener(older.get());
    box->addStateListener(dropper.get());
    dropper->action = [&] { box = nullptr; };
    // The action sets the test's own pointer to null during the call, so the call is made through
    // a plain pointer. It must not be used once setChecked() has returned.
    CCheckBox* const raw = box.get();
    raw->setChecked(true);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(log().take(),
              (Lines{"listener dropper changed box to checked", "listener older changed box to checked"}));
}

}
