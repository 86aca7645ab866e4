/*
 * Checks how a slider's front stores its settings and shares them with a platform core. Without a
 * core the front keeps what it is given, and a core created later reads it from there. While a
 * core exists, setters store and pass the value on, and the position is asked of the core, since
 * the user moves the slider there. The front also keeps the user's moves, so they survive the loss
 * of the core, and only such moves run the callbacks.
 */
#include "korvo/gui/widgets/CSliderBar.h"

#include "korvo/Errors.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/PlainObject.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingSliderBarCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

// Writes "<name> <position>" for each call, reading the slider it is given.
class CMoveRecorder : public CObject {
public:
    CMoveRecorder(const char* name, Lines& heard) : m_name(name), m_heard(heard) {}

    // Notes the position that the slider answers during the call, so a line also shows that the
    // move had taken effect before the callbacks ran.
    void moved(IBase* sender)
    {
        const auto* slider = dynamic_cast<ISliderBar*>(sender);
        // std::to_string writes a double with six decimals, so 0.5 is heard as "0.500000". A
        // sender of another type gives a readable failure instead of a call through null.
        m_heard.push_back(m_name + " " + (slider ? std::to_string(slider->getSliderPosition()) : "not a slider"));
    }

private:
    std::string m_name;
    Lines& m_heard;
};

class SliderBar : public FakeWindowSystemTest {
protected:
    P<CSliderBar> newSlider()
    {
        P<CSliderBar> slider = adopt(new CSliderBar(nullptr, nullptr));
        slider->setID(String::fromLatin1Literal("slider"));
        return slider;
    }
    // Gives null for a window without a core or with one of another type. The pointer is not an
    // owner and ends with the core, so it is fetched again after a core has been replaced.
    static CRecordingSliderBarCore* sliderCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingSliderBarCore*>(window->getPlatformCore().get());
    }
    void addCallback(CSliderBar& slider, CMoveRecorder& recorder)
    {
        // The namespace has to be named, because this member hides the free function of the same
        // name.
        korvo::addCallback(slider.getCallbacks(), makeMethodCallback(&recorder, &CMoveRecorder::moved));
    }
};

TEST_F(SliderBar, aNewSliderIsHorizontalAtZeroOfOne)
{
    const P<CSliderBar> slider = newSlider();
    EXPECT_EQ(slider->getOrientation(), sliderHorizontal);
    EXPECT_EQ(slider->getSliderPosition(), 0.0);
    // The range starts at 0 and ends here, so with the default maximum a position reads as a
    // fraction.
    EXPECT_EQ(slider->getMaxPosition(), 1.0);
    EXPECT_EQ(slider->getBarHeightFactor(), 1.0);
    EXPECT_EQ(slider->getStepSize(), 0.0);
    EXPECT_EQ(slider->getTickMarkDelta(), 0.0);
    EXPECT_EQ(slider->getCallbacks(), nullptr);
    EXPECT_FALSE(slider->hasCore());
}

TEST_F(SliderBar, settingsMadeWithoutACoreAreKeptAndReadByTheNewCore)
{
    const P<CSliderBar> slider = newSlider();
    slider->setOrientation(sliderVertical);
    slider->setBarHeightFactor(1.5);
    // A maximum below zero and a position beyond it are accepted. The front checks neither against
    // the other, so the setters can be called in any order.
    slider->setMaxPosition(-10.0);
    slider->setSliderPosition(42.0);
    slider->setStepSize(0.0);
    slider->setTickMarkDelta(1e9);
    EXPECT_EQ(slider->getSliderPosition(), 42.0) << "stored, even beyond the maximum";
    EXPECT_EQ(slider->getMaxPosition(), -10.0);

    // Joining the frame creates the core, which has to find all six values in the front.
    frame->addChild(slider.get(), nullptr);
    const CRecordingSliderBarCore* core = sliderCoreOf(slider.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->orientation, sliderVertical);
    EXPECT_EQ(core->barHeightFactor, 1.5);
    EXPECT_EQ(core->maxPosition, -10.0);
    EXPECT_EQ(core->position, 42.0);
    EXPECT_EQ(core->stepSize, 0.0);
    EXPECT_EQ(core->tickMarkDelta, 1e9);
    EXPECT_EQ(log().take("slider"), (Lines{"slider create by native"})) << "nothing is pushed into the new core";
}

TEST_F(SliderBar, settersReachTheCoreEvenWithAnUnchangedValue)
{
    const P<CSliderBar> slider = newSlider();
    frame->addChild(slider.get(), nullptr);
    log().take();
    // This is already the orientation of a new slider, and the call must reach the core all the
    // same.
    slider->setOrientation(sliderHorizontal);
    slider->setBarHeightFactor(2.0);
    slider->setMaxPosition(100.0);
    slider->setStepSize(5.0);
    slider->setTickMarkDelta(10.0);
    slider->setSliderPosition(25.0);
    EXPECT_EQ(log().take("slider"),
              (Lines{"slider setOrientation 0", "slider setBarHeightFactor 2", "slider setMaxPosition 100",
                     "slider setStepSize 5", "slider setTickMarkDelta 10", "slider setSliderPosition 25"}));
    EXPECT_EQ(slider->getOrientation(), sliderHorizontal);
    EXPECT_EQ(slider->getBarHeightFactor(), 2.0);
    EXPECT_EQ(slider->getMaxPosition(), 100.0);
    EXPECT_EQ(slider->getStepSize(), 5.0);
    EXPECT_EQ(slider->getTickMarkDelta(), 10.0);
}

TEST_F(SliderBar, thePositionIsTheCoresWhileThereIsOne)
{
    const P<CSliderBar> slider = newSlider();
    slider->setSliderPosition(0.25);
    frame->addChild(slider.get(), nullptr);
    CRecordingSliderBarCore* core = sliderCoreOf(slider.get());
    // Changes the core behind the front's back. The front still stores 0.25, so an answer of 0.75
    // can only have come from the core.
    core->position = 0.75;
    EXPECT_EQ(slider->getSliderPosition(), 0.75);
    EXPECT_EQ(core->queries["getSliderPosition"], 1);
}

TEST_F(SliderBar, theUsersMoveIsKeptAfterTheCoreIsGone)
{
    const P<CSliderBar> slider = newSlider();
    frame->addChild(slider.get(), nullptr);
    // Plays the part of the user: the core moves first and then reports to the front, which has to
    // store the position for the time after the core.
    sliderCoreOf(slider.get())->userMoveTo(0.5);
    EXPECT_EQ(slider->getSliderPosition(), 0.5);
    EXPECT_EQ(log().take("slider setSliderPosition"), Lines{}) << "the core ignores the position it shows";

    slider->releaseCore();
    ASSERT_FALSE(slider->hasCore());
    // With no core to ask, this is the front's stored value. Had the move not been stored, the
    // answer would be the initial 0.
    EXPECT_EQ(slider->getSliderPosition(), 0.5);

    slider->ensureCore();
    EXPECT_EQ(sliderCoreOf(slider.get())->position, 0.5) << "a new core starts from the stored position";
}

TEST_F(SliderBar, callbacksRunNewestFirstOncePerMoveOfTheUser)
{
    const P<CSliderBar> slider = newSlider();
    Lines heard;
    const P<CMoveRecorder> first = adopt(new CMoveRecorder("first", heard));
    const P<CMoveRecorder> second = adopt(new CMoveRecorder("second", heard));
    addCallback(*slider, *first);
    addCallback(*slider, *second);
    // The callbacks were added before there was a core, so they belong to the front and need no
    // core to be registered.
    frame->addChild(slider.get(), nullptr);

    sliderCoreOf(slider.get())->userMoveTo(0.5);
    EXPECT_EQ(heard, (Lines{"second 0.500000", "first 0.500000"}));

    // Forgets the user's move, so that the list below can only hold lines from the program's own.
    heard.clear();
    slider->setSliderPosition(0.25);
    EXPECT_EQ(heard, Lines{}) << "the program's own moves run no callback";
}

TEST_F(SliderBar, aFactoryOfAnotherKindLeavesTheSliderWithoutACore)
{
    const P<CFakeWindowSystem> odd = adopt(new CFakeWindowSystem("odd"));
    const String key = String::fromLatin1Literal(coreSliderBarFactoryKey);
    // Clears the key first, so that the object added next is the one found under it.
    odd->removeCoreWindowFactory(key, odd->findCoreWindowFactory(key).get());
    odd->addCoreWindowFactory(key, adopt<IBase>(new CPlainObject));
    // The window system is given to the constructor, so the slider looks for its factory there and
    // not in the frame's.
    const P<CSliderBar> slider = adopt(new CSliderBar(nullptr, odd.get()));
    slider->setMaxPosition(7.0);
    EXPECT_THROW(frame->addChild(slider.get(), nullptr), CCastError);
    EXPECT_FALSE(slider->hasCore());
    // The failure costs the slider its core but not its settings: the maximum set before the throw
    // is still there.
    EXPECT_EQ(slider->getMaxPosition(), 7.0);
}

}
