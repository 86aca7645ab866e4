/*
 * Checks the image display as a front that keeps picture, scaling and fixed size itself and hands
 * them to a recording core. The core is made when the display joins a parent, by a factory looked
 * up in the window system, and it reads its starting values from the front; later setter calls are
 * passed on to it one by one. The tests follow a display through this life: values before the
 * core, setters and getters with it, its release and renewal, and a factory that is missing or of
 * the wrong kind. The last two tests look at the layout, where scaling and fixed size decide which
 * sizes the display asks for and accepts.
 */
#include "korvo/gui/widgets/CImageDisplay.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/PlainObject.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingImageDisplayCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

class ImageDisplay : public FakeWindowSystemTest {
protected:
    static P<IRGBAImage> pictureOf(CSize size)
    {
        return newRGBAImage(size, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    }
    // A display named "display" without a parent.
    static P<CImageDisplay> newDisplay(IImage* image, IWindowSystem* windowSystem = nullptr)
    {
        // The parent is left null so that a test can set values first and choose the moment the
        // core is made. A test that needs its own set of factories passes a window system.
        const P<CImageDisplay> display =
            adopt(new CImageDisplay(image, nullptr, nullptr, nullptr, nullptr, windowSystem));
        display->setID(String::fromLatin1Literal("display"));
        return display;
    }
    // Gives null when the window's core is of another kind, which the tests check before using it
    // where the core itself is in question.
    static CRecordingImageDisplayCore* displayCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingImageDisplayCore*>(CRecordingCoreWindow::of(window));
    }

    // GoogleTest builds the fixture anew for each test, so every test has its own picture. The
    // tests compare it by address, not by content.
    const P<IRGBAImage> picture = pictureOf({200, 100});
};

TEST_F(ImageDisplay, aNewDisplayShowsItsPictureUnscaledAtAFixedSize)
{
    const P<CImageDisplay> display = newDisplay(picture.get());
    EXPECT_EQ(display->getImage().get(), static_cast<IImage*>(picture.get()));
    EXPECT_FALSE(display->isScaleToFit());
    // Fixed size is on from the start, so tests of the flexible behaviour have to switch it off
    // first.
    EXPECT_TRUE(display->isFixedSize());
    EXPECT_FALSE(display->hasCore());
    EXPECT_EQ(utf8(display->getText()), "");
}

TEST_F(ImageDisplay, aParentGivenToTheConstructorTakesTheDisplayAndItsCoreShowsThePicture)
{
    const P<CImageDisplay> display =
        adopt(new CImageDisplay(picture.get(), frame.get(), nullptr, nullptr, nullptr, nullptr));
    // The cast gives both sides the same pointer type, so the comparison is about one and the same
    // object.
    EXPECT_EQ(display->getParent().get(), static_cast<IWindow*>(frame.get()));
    CRecordingImageDisplayCore* core = displayCoreOf(display.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->image.get(), static_cast<IImage*>(picture.get()));
}

TEST_F(ImageDisplay, valuesSetBeforeTheCoreAreTakenByIt)
{
    const P<CImageDisplay> display = newDisplay(nullptr);
    display->setImage(picture.get());
    display->setScaleToFit(true);
    display->setFixedSize(false);
    // The core is made here and has to find all three values in the front.
    frame->addChild(display.get(), nullptr);

    CRecordingImageDisplayCore* core = displayCoreOf(display.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->image.get(), static_cast<IImage*>(picture.get()));
    EXPECT_TRUE(core->scaleToFit);
    EXPECT_FALSE(core->fixedSize);
    EXPECT_EQ(log().take("display set"), Lines{}) << "nothing is pushed into a new core";
}

TEST_F(ImageDisplay, settersReachTheCoreAndGettersAnswerFromTheFront)
{
    const P<CImageDisplay> display = newDisplay(nullptr);
    frame->addChild(display.get(), nullptr);
    // Drops what joining the frame has logged, so that the list below holds the setter calls
    // alone.
    log().take();

    display->setImage(picture.get());
    display->setScaleToFit(true);
    display->setFixedSize(false);
    // Sets the value it already has, which must give a second line in the log.
    display->setScaleToFit(true);
    display->setImage(nullptr);
    EXPECT_EQ(log().take(),
              (Lines{"display setImage set", "display setScaleToFit true", "display setFixedSize false",
                     "display setScaleToFit true", "display setImage null"}))
        << "no setter compares with the stored value";

    CRecordingImageDisplayCore* core = displayCoreOf(display.get());
    // Makes the core disagree with the front, so that the getters below show which of the two they
    // ask.
    core->image = picture;
    core->scaleToFit = false;
    EXPECT_EQ(display->getImage().get(), nullptr);
    EXPECT_TRUE(display->isScaleToFit());
    EXPECT_FALSE(display->isFixedSize());
    // The right answer alone could still hide a call to the core, so the core's count of queries
    // is checked as well.
    EXPECT_EQ(core->queries["getImage"], 0);
}

TEST_F(ImageDisplay, statesAndTextSurviveTheCoresRelease)
{
    const P<CImageDisplay> display = newDisplay(picture.get());
    frame->addChild(display.get(), nullptr);
    display->setScaleToFit(true);
    // Puts the text straight into the core, past the front, so the front can only learn of it from
    // the core.
    displayCoreOf(display.get())->text = String::fromLatin1Literal("typed");

    display->releaseCore();
    EXPECT_FALSE(display->hasCore());
    EXPECT_EQ(utf8(display->getText()), "typed");
    EXPECT_EQ(display->getImage().get(), static_cast<IImage*>(picture.get()));
    EXPECT_TRUE(display->isScaleToFit());

    // Set while there is no core, so nothing can be passed on; the next core has to pick the value
    // up from the front.
    display->setFixedSize(false);
    display->ensureCore();
    CRecordingImageDisplayCore* core = displayCoreOf(display.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->image.get(), static_cast<IImage*>(picture.get()));
    EXPECT_TRUE(core->scaleToFit);
    EXPECT_FALSE(core->fixedSize);
    EXPECT_EQ(utf8(core->text), "typed");
}

TEST_F(ImageDisplay, aFactoryOfAnotherKindIsACastErrorAndLeavesNoCore)
{
    const P<CFakeWindowSystem> odd = adopt(new CFakeWindowSystem("odd"));
    const String key = String::fromLatin1Literal(coreImageDisplayFactoryKey);
    // The removal wants the registered factory along with the key, so it is looked up first. It
    // has to go before the foreign one is added under the same key.
    odd->removeCoreWindowFactory(key, odd->findCoreWindowFactory(key).get());
    // Registering a factory of the wrong kind raises no error here; the kind matters only once a
    // core is to be made.
    odd->addCoreWindowFactory(key, adopt<IBase>(new CForeignFactory));
    // The display gets this window system itself, so the factory is looked up there although the
    // frame comes from the fixture.
    const P<CImageDisplay> display = newDisplay(picture.get(), odd.get());

    // The error passes out of addChild to the caller, and the display is left without a half-made
    // core.
    EXPECT_THROW(frame->addChild(display.get(), nullptr), CCastError);
    EXPECT_FALSE(display->hasCore());
    display->setScaleToFit(true);
    EXPECT_TRUE(display->isScaleToFit()) << "the front works on without a core";
}

TEST_F(ImageDisplay, aMissingFactoryIsNoSuchObject)
{
    const P<CFakeWindowSystem> bare = adopt(new CFakeWindowSystem("bare"));
    const String key = String::fromLatin1Literal(coreImageDisplayFactoryKey);
    // Leaves nothing under the key, which sets this case apart from the foreign factory: there is
    // no object to cast, so another error type is expected.
    bare->removeCoreWindowFactory(key, bare->findCoreWindowFactory(key).get());
    const P<CImageDisplay> display = newDisplay(picture.get(), bare.get());

    EXPECT_THROW(frame->addChild(display.get(), nullptr), CNoSuchObjectError);
    EXPECT_FALSE(display->hasCore());
}

TEST_F(ImageDisplay, asksTheLayoutForThePicturesSizeUnlessItScales)
{
    const P<CImageDisplay> display = newDisplay(picture.get());
    frame->addChild(display.get(), nullptr);
    EXPECT_EQ(display->getSizeLimit(sizeTypeMinimum), (SLayoutSize{200, 100, true, true}));
    EXPECT_EQ(display->getSizeLimit(sizeTypePreferred), (SLayoutSize{200, 100, true, true}));

    // Scaling drops both limits to zero, so a layout is free to make the display smaller than its
    // picture.
    display->setScaleToFit(true);
    EXPECT_EQ(display->getSizeLimit(sizeTypeMinimum), (SLayoutSize{0, 0, true, true}));
    EXPECT_EQ(display->getSizeLimit(sizeTypePreferred), (SLayoutSize{0, 0, true, true}));

    // Scaling is switched off again so that the zeros below come from the missing picture and not
    // from scaling.
    display->setScaleToFit(false);
    display->setImage(nullptr);
    EXPECT_EQ(display->getSizeLimit(sizeTypePreferred), (SLayoutSize{0, 0, true, true}));
}

TEST_F(ImageDisplay, onlyAFlexibleDisplayFitsAnOfferedSizeToItsPicture)
{
    const P<CImageDisplay> display = newDisplay(picture.get());
    // Scaling is on, yet the first offer must stay as it is, because the display still has its
    // fixed size.
    display->setScaleToFit(true);
    frame->addChild(display.get(), nullptr);
    EXPECT_FALSE(display->isFlexible());
    SLayoutSize fixedOffer{100, 100, true, true};
    display->fitSize(fixedOffer);
    EXPECT_EQ(fixedOffer, (SLayoutSize{100, 100, true, true}));

    display->setFixedSize(false);
    EXPECT_TRUE(display->isFlexible());
    SLayoutSize offer{100, 100, true, true};
    display->fitSize(offer);
    // The 200x100 picture in 100x100 is limited by the width: the factor is 0.5, which leaves a
    // height of 50.
    EXPECT_EQ(offer, (SLayoutSize{100, 50, true, true}));

    display->setImage(nullptr);
    SLayoutSize emptyOffer{100, 100, true, true};
    display->fitSize(emptyOffer);
    EXPECT_EQ(emptyOffer, (SLayoutSize{0, 0, true, true}));
}

}
