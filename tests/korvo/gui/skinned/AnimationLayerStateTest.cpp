// Playing a picture layer: the one-shot timer armed for each next frame,
// the end of an animation, the timer's life, and where and how the frame is
// drawn in the content rectangle.
#include "LayerTestSupport.h"
#include "SkinTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/skinned/LayerStates.h"
#include "support/FakeTimerManager.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;

namespace {

using Lines = std::vector<std::string>;

// Fails every picture it is asked to draw.
class CFailingDraw : public testsupport::CRecordingDraw {
public:
    // The call is recorded before the throw, so the log shows how far painting got.
    void drawImage(CPoint topLeft, IImage* image, const CRect* source) override
    {
        CRecordingDraw::drawImage(topLeft, image, source);
        throw CError(String::fromLatin1Literal("drawing failed"), String());
    }
};

// Each test sets up the layer, creates a state through stateFor, then fires the fake timer or
// paints into a recorder. No real time passes.
class AnimationLayerState : public testing::Test {
protected:
    // Each delay is the wait before one further frame, so an empty list makes a still picture and
    // {40, 70} arms the timer twice. The animation is replaced on each call, and the layer's
    // settings must be in place beforehand.
    P<ILayerState> stateFor(CSize frame, std::vector<int64_t> delays, CSize size = {20, 20})
    {
        animation = adopt(new skintest::CScriptedAnimation(frame, std::move(delays)));
        // Gives the still picture an identity of its own, so a log can tell whether the playing
        // frame or the still was drawn.
        animation->separateStill();
        layer->picture = animation;
        return layer->createState(*window, nullptr, size);
    }
    static const CAnimationLayerState& played(const P<ILayerState>& state)
    {
        // Casting to a reference throws when the state is of another class, so a test cannot go on
        // with a null pointer.
        return dynamic_cast<const CAnimationLayerState&>(*state);
    }
    // These are plain pointers and keep nothing alive. A timer leaves the list when its last
    // holder lets go, which the replay test relies on.
    std::vector<testsupport::CFakeTimer*>& timers() { return timerManager.manager->timers; }
    // A new recorder for each call means that the returned lines belong to this one paint.
    Lines painted(ILayerState& state)
    {
        const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
        draw->name(animation->image(), "frame");
        draw->name(animation->still(), "still");
        state.paint(*draw);
        return draw->calls;
    }

    // Declared first, so the timer manager is in place before the window and layer are made and is
    // taken down after them.
    testsupport::ScopedTimerManager timerManager;
    P<skintest::CLayerTestWindow> window = adopt(new skintest::CLayerTestWindow);
    P<CAnimationLayer> layer = adopt(new CAnimationLayer(0));
    P<skintest::CScriptedAnimation> animation;
};

TEST_F(AnimationLayerState, aSingleFramePictureArmsNoTimerAndIsEndedAtOnce)
{
    const P<ILayerState> state = stateFor({20, 20}, {});

    EXPECT_TRUE(played(state).isEnded());
    // The loop accepts either no timer at all or one that was made but never started.
    for (const testsupport::CFakeTimer* timer : timers())
        EXPECT_FALSE(const_cast<testsupport::CFakeTimer*>(timer)->isRunning());
}

TEST_F(AnimationLayerState, armsAOneShotTimerWithEachFramesDelayUntilTheLastFrame)
{
    // The margins are left 1, top 2, right 3 and bottom 4. In a 20 by 20 control they leave 20-1-3
    // = 16 by 20-2-4 = 14 at 1,2, the rectangle expected in the redraws.
    layer->contentMargins = {1, 2, 3, 4};
    const P<ILayerState> state = stateFor({20, 20}, {40, 70});
    ASSERT_EQ(timers().size(), 1u);
    testsupport::CFakeTimer& timer = *timers().front();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_FALSE(timer.repeating);
    EXPECT_EQ(timer.getInterval(), 40);
    EXPECT_FALSE(played(state).isEnded());

    // The one-shot timer has run out at this point, so the state has to arm it again, now with the
    // second delay.
    timer.fire();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_FALSE(timer.repeating);
    EXPECT_EQ(timer.getInterval(), 70);
    EXPECT_EQ(window->redraws, (Lines{"1,2,16,14"}));

    // This brings up the last frame: it is redrawn like the others, but no further wait follows.
    timer.fire();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_TRUE(played(state).isEnded());
    EXPECT_EQ(window->redraws, (Lines{"1,2,16,14", "1,2,16,14"}));

    // A late tick after the end must neither restart the timer nor ask for another redraw.
    timer.fire();
    EXPECT_TRUE(played(state).isEnded());
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(window->redraws.size(), 2u);
}

// 2^40 does not fit an int32_t, whose largest value is 2147483647. Plain narrowing would keep the
// low 32 bits, which are all 0, and turn a very long wait into none.
TEST_F(AnimationLayerState, aDelayBeyondTheTimersRangeWaitsAsLongAsATimerCan)
{
    const P<ILayerState> state = stateFor({20, 20}, {int64_t{1} << 40});

    ASSERT_EQ(timers().size(), 1u);
    EXPECT_EQ(timers().front()->getInterval(), std::numeric_limits<int32_t>::max());
}

// The timer's callback must not keep the state, nor the state outlive its
// holders with a timer that still fires into it.
TEST_F(AnimationLayerState, releasingTheStateReleasesItsTimerAndPlayback)
{
    P<ILayerState> state = stateFor({20, 20}, {40, 70});
    ASSERT_EQ(timers().size(), 1u);
    // The test's pointer is the only counted reference. If the timer's callback held one too, the
    // state could never be released.
    EXPECT_EQ(dynamic_cast<CObject&>(*state).getReferenceCount(), 1);
    // An own reference keeps the timer alive after the state is gone, so it can still be examined
    // and fired.
    const P<testsupport::CFakeTimer> timer(timers().front());

    state = nullptr;

    EXPECT_FALSE(timer->isRunning());
    timer->fire();
    EXPECT_TRUE(window->redraws.empty());
    // The two remaining holders are the fixture and the layer's picture; the playback has let go
    // of its reference.
    EXPECT_EQ(animation->getReferenceCount(), 2);
}

TEST_F(AnimationLayerState, showingTheLayerAgainPlaysFromTheStart)
{
    P<ILayerState> state = stateFor({20, 20}, {40, 70});
    timers().front()->fire();
    state = nullptr;
    ASSERT_TRUE(timers().empty());

    // The state is created on the layer directly, because stateFor would bring a new animation and
    // its count of states would start over.
    state = layer->createState(*window, nullptr, {20, 20});

    EXPECT_EQ(animation->statesMade, 2);
    ASSERT_EQ(timers().size(), 1u);
    // 40 is the first delay again; a playback that carried on from before would wait 70.
    EXPECT_EQ(timers().front()->getInterval(), 40);
}

TEST_F(AnimationLayerState, drawsTheFrameUnscaledWhenItFitsOrScalingIsOffElseStretched)
{
    struct SCase {
        const char* name;
        CSize frame;
        bool scaled;
        double horizontal;
        double vertical;
        Lines drawn;
    };
    // Content rectangle 5,5,20,20 in a 30 x 30 control.
    const SCase cases[] = {
        {"frame as large as the rectangle", {20, 20}, true, 0.5, 0.5, {"drawImage 5,5 frame"}},
        {"smaller, not scaled, aligned", {10, 6}, false, 0.5, 1.0, {"drawImage 10,19 frame"}},
        {"larger, not scaled, partly outside", {40, 30}, false, 0.5, 1.0, {"drawImage -5,-5 frame"}},
        {"a third, truncated", {10, 10}, false, 1.0 / 3.0, 0.0, {"drawImage 8,5 frame"}},
    };
    // Unscaled frames are placed by the free space times the alignment. For 10 by 6 in the 20 by
    // 20 rectangle that is 5+10*0.5 = 10 and 5+14*1 = 19. For 40 by 30 the free space is negative:
    // 5-20*0.5 = -5 and 5-10*1 = -5. A third of 10 is 3.33, cut to 3, which gives 8.
    layer->contentMargins = {5, 5, 5, 5};
    layer->opacity = 0.25;
    for (const SCase& c : cases) {
        layer->scaled = c.scaled;
        layer->horizontalAlignment = c.horizontal;
        layer->verticalAlignment = c.vertical;
        const P<ILayerState> state = stateFor(c.frame, {}, {30, 30});
        Lines expected{"setOpacity 0.25"};
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        // Each paint ends by putting the opacity back to 1, so later drawing is not affected by
        // the layer's value.
        expected.push_back("setOpacity 1");
        EXPECT_EQ(painted(*state), expected) << c.name;
    }
}

// A 10 by 10 frame has to fill the content rectangle of 30 by 20, so it is stretched, and it is
// the still picture that gets drawn.
TEST_F(AnimationLayerState, stretchesAFrameOfAnotherSizeByTheScaleMargins)
{
    layer->contentMargins = {5, 5, 5, 5};
    layer->scaleMargins = {2, 3, 4, 1};
    const P<ILayerState> state = stateFor({10, 10}, {}, {40, 30});

    const P<testsupport::CRecordingDraw> expected = adopt(new testsupport::CRecordingDraw);
    expected->name(animation->still(), "still");
    expected->setOpacity(1.0);
    // The expected calls come from running the painter itself with the same rectangle and margins,
    // so the test does not depend on how the picture is cut up.
    CImagePainter().paintBordered(*expected, {5, 5, 30, 20}, *animation->still(), SInsets{2, 3, 4, 1});
    expected->setOpacity(1.0);

    const Lines drawn = painted(*state);
    EXPECT_EQ(drawn, expected->calls);
    // Two of the lines set the opacity, so more than three means that the picture was drawn in
    // several pieces.
    EXPECT_GT(drawn.size(), 3u);
}

// A failing draw must not leave the opacity changed.
TEST_F(AnimationLayerState, restoresTheOpacityWhenDrawingFails)
{
    layer->opacity = 0.5;
    const P<ILayerState> state = stateFor({20, 20}, {});
    const P<CFailingDraw> draw = adopt(new CFailingDraw);

    // The error must reach the caller as well; restoring the opacity may not swallow it.
    EXPECT_THROW(state->paint(*draw), CError);

    EXPECT_EQ(draw->calls.back(), "setOpacity 1");
    EXPECT_EQ(draw->opacity, 1.0);
}

TEST_F(AnimationLayerState, followsTheSizeItIsGiven)
{
    layer->scaled = false;
    layer->horizontalAlignment = 0.5;
    layer->verticalAlignment = 0.5;
    const P<ILayerState> state = stateFor({20, 20}, {});

    state->setSize({40, 30});

    EXPECT_EQ(state->getSize(), (CSize{40, 30}));
    EXPECT_EQ(state->getLayer().get(), static_cast<ILayer*>(layer.get()));
    EXPECT_EQ(painted(*state).at(1), "drawImage 10,5 frame");
}

// For layers that take their picture from a property of the control, loaded through a cache from
// the skin folder.
class PropertyPictureLayerState : public skintest::SkinPackageFixture {
protected:
    testsupport::ScopedTimerManager timerManager;
    P<skintest::CLayerTestWindow> window = adopt(new skintest::CLayerTestWindow);
};

// A control without the named property must get a state, one that draws
// nothing, rather than fail.
TEST_F(PropertyPictureLayerState, aControlWithoutThePropertyGetsAStateThatDrawsNothing)
{
    const P<CAnimationLayer> layer = adopt(new CAnimationLayer(0));
    layer->propertyName = String::fromLatin1Literal("_picture");
    layer->animationCache = adopt(new CAnimationCache);
    layer->animationCache->setBaseURI(folderURI().get());

    const P<ILayerState> state = layer->createState(*window, nullptr, {20, 20});
    ASSERT_TRUE(state);
    const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
    state->paint(*draw);

    // Not even the opacity is touched, and no timer is made either.
    EXPECT_EQ(draw->calls, Lines{});
    EXPECT_TRUE(timerManager.manager->timers.empty());
    EXPECT_EQ(state->getLayer().get(), static_cast<ILayer*>(layer.get()));
}

TEST_F(PropertyPictureLayerState, playsThePictureThePropertyNames)
{
    writePicture("images/icon.tga", 16, 16);
    const P<CAnimationLayer> layer = adopt(new CAnimationLayer(0));
    layer->propertyName = String::fromLatin1Literal("_picture");
    layer->animationCache = adopt(new CAnimationCache);
    layer->animationCache->setBaseURI(folderURI().get());
    // The property has to be set before the state is created. Its value is a path relative to the
    // cache's base URI.
    window->getValueList()->set(String::fromLatin1Literal("_picture"),
                                P<IBase>(String::fromLatin1Literal("images/icon.tga").get()));

    const P<ILayerState> state = layer->createState(*window, nullptr, {16, 16});
    const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
    state->paint(*draw);

    // The picture is exactly as large as the control, so it is drawn unscaled at the origin. The
    // recorder made up the label image#1, since the test gave the picture no name.
    EXPECT_EQ(draw->calls, (Lines{"setOpacity 1", "drawImage 0,0 image#1", "setOpacity 1"}));
}

}
