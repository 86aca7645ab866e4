/*
 * Checks the button and image button fronts against recording cores from a fake window system. A
 * front keeps its text, image and registrations itself and hands them to the core it gets on
 * joining the frame; a press then runs from the core to the listeners and callbacks. All of them
 * write into one log, so an expected list also fixes the order of calls. Tests empty the log with
 * take() after their setup, and take() with a prefix returns only the lines that start with it.
 */
#include "ButtonFamilyFixture.h"
#include "korvo/gui/image/ImageTestSupport.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CImageButton.h"
#include "support/gui/RecordingButtonCores.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace buttontest;
using testsupport::CRecordingButtonCore;
using testsupport::CRecordingImageButtonCore;
using testsupport::utf8;

namespace {

using Button = ButtonFamilyTest;

TEST_F(Button, aListenerRegisteredBeforeTheCoreIsCalledByTheLaterCore)
{
    const P<CButton> button = make<CButton>("ok");
    const P<CLoggingListener> early = listener("early");
    // There is no core yet, so only the front can remember the listener until addChild makes one.
    button->addButtonListener(early.get());
    frame->addChild(button.get(), nullptr);
    log().take();

    kindCoreOf<CRecordingButtonCore>(button.get())->press();
    EXPECT_EQ(log().take(), (Lines{"ok press", "listener early pressed ok"}));
}

TEST_F(Button, registrationsGoToTheCoreAndToTheFrontsList)
{
    const P<CButton> button = shown<CButton>("ok");
    const P<CLoggingListener> frail = listener("frail");
    const P<CLoggingListener> kept = listener("kept");
    button->addButtonListener(frail.get());
    button->addKeptButtonListener(kept.get());
    EXPECT_EQ(log().take(), (Lines{"ok addButtonListener", "ok addKeptButtonListener"}));

    const P<IFrailEnum> entries = button->getButtonListeners();
    // The two next() calls below need two entries, so a wrong count ends the test here.
    ASSERT_EQ(entries->getCount(), 2);
    const PFrail<IBase> first = entries->next();
    const PFrail<IBase> second = entries->next();
    // The entries come in the order of registration, oldest first, while a press calls the newest
    // first. Both sides are compared as IBase pointers.
    EXPECT_EQ(first.get(), static_cast<IBase*>(frail.get()));
    // An ordinary registration does not keep its listener alive, so the caller must; a kept one
    // holds a reference, as the second entry shows.
    EXPECT_FALSE(first.holdsReference());
    EXPECT_EQ(second.get(), static_cast<IBase*>(kept.get()));
    EXPECT_TRUE(second.holdsReference());
}

TEST_F(Button, aRemovedListenerIsNoLongerCalledAndTheAnswerComesFromTheFront)
{
    const P<CButton> button = shown<CButton>("ok");
    const P<CLoggingListener> gone = listener("gone");
    const P<CLoggingListener> stays = listener("stays");
    button->addButtonListener(gone.get());
    button->addButtonListener(stays.get());
    EXPECT_TRUE(button->removeButtonListener(gone.get()));
    // The second removal finds nothing and answers false.
    EXPECT_FALSE(button->removeButtonListener(gone.get()));
    log().take();

    kindCoreOf<CRecordingButtonCore>(button.get())->press();
    EXPECT_EQ(log().take(), (Lines{"ok press", "listener stays pressed ok"}));
    EXPECT_EQ(button->getButtonListeners()->getCount(), 1);
}

TEST_F(Button, aPressCallsTheListenersNewestFirstThenTheCallbacksNewestFirst)
{
    const P<CButton> button = shown<CButton>("ok");
    const P<CLoggingListener> first = listener("first");
    const P<CLoggingListener> second = listener("second");
    const P<CLoggingCallback> older = callback("older");
    const P<CLoggingCallback> newer = callback("newer");
    // Callbacks and listeners are registered in turn, older, first, newer, second. The expected
    // order thus shows that a press finishes all listeners before any callback, and does not
    // follow one common order of registration.
    addCallback(button->getCallbacks(), older->record());
    button->addButtonListener(first.get());
    addCallback(button->getCallbacks(), newer->record());
    button->addButtonListener(second.get());
    log().take();

    kindCoreOf<CRecordingButtonCore>(button.get())->press();
    EXPECT_EQ(log().take(),
              (Lines{"ok press", "listener second pressed ok", "listener first pressed ok",
                     "callback newer called by ok", "callback older called by ok"}));
}

TEST_F(Button, theSecondConstructorSetsTheTextAndJoinsTheParent)
{
    // The frame already has a window system, so naming it as the parent gives the button its core
    // within the constructor.
    const P<CButton> button = adopt(new CButton(String("Cancel"), frame.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(button->getParent(), P<IWindow>(frame.get()));
    ASSERT_NE(kindCoreOf<CRecordingButtonCore>(button.get()), nullptr);
    EXPECT_EQ(utf8(kindCoreOf<CRecordingButtonCore>(button.get())->text), "Cancel");
}

TEST_F(Button, theFrontNeverCallsItsListenersOrCallbacksItself)
{
    const P<CButton> button = make<CButton>("ok");
    const P<CLoggingListener> watcher = listener("watcher");
    const P<CLoggingCallback> target = callback("target");
    button->addButtonListener(watcher.get());
    addCallback(button->getCallbacks(), target->record());
    // Joining, a text change and losing the core are all steps in which the front talks to its
    // core, and none of them may count as a press.
    frame->addChild(button.get(), nullptr);
    button->setText(String("Again"));
    button->releaseCore();
    // The prefix leaves out the core's own lines, which these steps may well have written.
    EXPECT_EQ(log().take("listener"), Lines{});
    EXPECT_EQ(log().take("callback"), Lines{});
}

// The program presses a button in the user's place through its core, and
// only while the button is enabled.
TEST_F(Button, pressGoesThroughTheCoreWhileTheButtonIsEnabled)
{
    const P<CButton> button = make<CButton>("ok");
    const P<CLoggingListener> watcher = listener("watcher");
    button->addButtonListener(watcher.get());
    // Without a core there is nothing to press: the call does nothing and is not made up for when
    // the core arrives.
    button->press();
    EXPECT_EQ(log().take("listener"), Lines{});

    frame->addChild(button.get(), nullptr);
    log().take();
    button->press();
    EXPECT_EQ(log().take(), (Lines{"ok press", "listener watcher pressed ok"}));

    button->setEnabled(false);
    // Emptied again so that the list below speaks of the press alone and not of the disabling.
    log().take();
    button->press();
    // Not even "ok press" appears, so nothing of a press is recorded while the button is disabled.
    EXPECT_EQ(log().take(), Lines{});
}

// A picture whose end the test can see.
class CWatchedImage : public CRGBAImage {
public:
    explicit CWatchedImage(bool& gone) : CRGBAImage(*imagetest::workingFormat(), CSize{1, 1}), m_gone(gone) {}
    ~CWatchedImage() override { m_gone = true; }
    // A copy would set the same flag at its own end and report the picture gone too early.
    CWatchedImage(const CWatchedImage&) = delete;
    CWatchedImage& operator=(const CWatchedImage&) = delete;

private:
    // Belongs to the test and is written by the destructor, so it must outlive every reference to
    // the image.
    bool& m_gone;
};

// Adds image button helpers and a 4 x 3 picture to the shared fixture.
class ImageButton : public ButtonFamilyTest {
protected:
    P<CImageButton> newImageButton(const char* id, IImage* image, IWindow* parent)
    {
        // Made without a parent even if one is given: the ID is set before the button joins, so
        // the core's log lines begin with that ID.
        const P<CImageButton> button =
            adopt(new CImageButton(String("Open"), image, nullptr, nullptr, nullptr, nullptr, nullptr));
        button->setID(String::fromLatin1(id));
        if (parent)
            parent->addChild(button.get(), nullptr);
        return button;
    }
    // Null if the window has no core or one of another kind.
    CRecordingImageButtonCore* imageCoreOf(IWindow* window) { return kindCoreOf<CRecordingImageButtonCore>(window); }

    const P<IImage> picture = newRGBAImage(CSize{4, 3}, *imagetest::workingFormat());
};

TEST_F(ImageButton, anImageSetWithoutACoreIsAnsweredAndTakenByTheLaterCore)
{
    const P<CImageButton> button = newImageButton("open", nullptr, nullptr);
    button->setImage(picture.get());
    EXPECT_EQ(button->getImage(), picture);
    frame->addChild(button.get(), nullptr);
    ASSERT_NE(imageCoreOf(button.get()), nullptr);
    EXPECT_EQ(imageCoreOf(button.get())->image, picture);
    // The core has the picture although no setImage was logged, so it took it while being made and
    // not through a later call.
    EXPECT_EQ(log().take("open setImage"), Lines{});
}

TEST_F(ImageButton, theConstructorJoinsTheParentFirstAndThenSetsTheImage)
{
    const P<CImageButton> button = newImageButton("open", picture.get(), nullptr);
    EXPECT_EQ(utf8(button->getText()), "Open");
    EXPECT_EQ(button->getImage(), picture);

    // The parent goes in through the constructor, before any ID can be set, and so the log calls
    // this one "window".
    const P<CImageButton> joined =
        adopt(new CImageButton(String("Save"), picture.get(), frame.get(), nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(imageCoreOf(joined.get()), nullptr);
    // Creation comes before the image: the core is made on joining and then receives the picture
    // through a logged setImage.
    EXPECT_EQ(log().take("window"), (Lines{"window create by native", "window setImage set"}));
    EXPECT_EQ(utf8(imageCoreOf(joined.get())->text), "Save");
}

TEST_F(ImageButton, setImagePassesTheImageToTheCoreAndNullReleasesTheHeldOne)
{
    // Declared before the button so that it is destroyed after it, as the image may write to it to
    // the very end.
    bool gone = false;
    const P<CImageButton> button = newImageButton("open", nullptr, frame.get());
    // The test's own reference ends with this statement. From here on only the button's side keeps
    // the image alive, which is why the flag can tell when the last reference goes.
    button->setImage(adopt(new CWatchedImage(gone)).get());
    EXPECT_EQ(log().take("open setImage"), Lines{"open setImage set"});
    EXPECT_FALSE(gone);

    button->setImage(nullptr);
    EXPECT_EQ(log().take("open setImage"), Lines{"open setImage null"});
    EXPECT_EQ(button->getImage(), nullptr);
    // The image ends only if neither the front nor the core still holds it after the null.
    EXPECT_TRUE(gone);
}

TEST_F(ImageButton, theSetupOverloadSetsTextParentAndImage)
{
    const P<CImageButton> button = newImageButton("open", nullptr, nullptr);
    // Unlike the helper, this sets up a button that already exists and has its ID but no parent;
    // joining the frame here also makes its core.
    button->setup(String("Print"), picture.get(), frame.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(button->getParent(), P<IWindow>(frame.get()));
    EXPECT_EQ(button->getImage(), picture);
    ASSERT_NE(imageCoreOf(button.get()), nullptr);
    EXPECT_EQ(utf8(imageCoreOf(button.get())->text), "Print");
    EXPECT_EQ(imageCoreOf(button.get())->image, picture);
}

TEST_F(ImageButton, itIsAButtonWhoseOneCoreServesBothKinds)
{
    const P<CImageButton> button = newImageButton("open", picture.get(), nullptr);
    const P<CLoggingListener> watcher = listener("watcher");
    const P<CLoggingCallback> target = callback("target");
    button->addButtonListener(watcher.get());
    addCallback(button->getCallbacks(), target->record());
    frame->addChild(button.get(), nullptr);
    const P<CLoggingListener> later = listener("later");
    // One listener was registered before the core existed and one after it; the press treats them
    // as a single list, newest first, with the callback last.
    button->addButtonListener(later.get());
    log().take();

    imageCoreOf(button.get())->press();
    EXPECT_EQ(log().take(),
              (Lines{"open press", "listener later pressed open", "listener watcher pressed open",
                     "callback target called by open"}));
}

TEST_F(ImageButton, droppingTheCoreReleasesItsBothReferences)
{
    const P<CImageButton> button = newImageButton("open", picture.get(), frame.get());
    log().take();
    button->releaseCore();
    // The front refers to its one core both as a button core and as an image button core. The
    // destroy line appears only once both references are gone; a forgotten one would keep the core
    // alive.
    EXPECT_EQ(log().take(), Lines{"open destroy"});
    EXPECT_FALSE(button->hasCore());
    button->setImage(nullptr);
    // With the core gone, these calls change the front alone and log nothing. The listener's
    // temporary pointer ends here, and the kept registration holds on to it.
    button->addKeptButtonListener(listener("late").get());
    EXPECT_EQ(log().take(), Lines{});
}

}
