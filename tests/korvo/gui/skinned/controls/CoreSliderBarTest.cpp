// The skinned slider's thumb: where a position puts it, how presses and
// drags move it and tell the front's callbacks, and the states its parts
// show under the pointer.
#include "SliderBarTestSupport.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;

namespace {

using SkinnedSliderBar = SkinnedSliderBarTest;

// The fill end is 10 + ratio * 200, cut to a whole pixel: a third gives 66.67, so 66, and the end
// is 76. The thumb starts half its natural size before that, with the half rounded down: 76 - 5 =
// 71 across, 110 - 4 = 106 upright. In the other direction it fills the area's 20 pixels.
TEST_F(SkinnedSliderBar, placesTheFillEndAndTheThumbByThePosition)
{
    struct Case {
        const char* name;
        int32_t orientation;
        double position;
        double maxPosition;
        int32_t fillEnd;
        CRect thumb;
    };
    // Slider area (10, 10, 200, 20) across, (10, 10, 20, 200) upright; the
    // thumb's natural size is 11 x 8.
    const Case cases[] = {
        {"middle", sliderHorizontal, 50.0, 100.0, 110, {105, 10, 11, 20}},
        {"above the maximum", sliderHorizontal, 150.0, 100.0, 210, {205, 10, 11, 20}},
        {"below 0", sliderHorizontal, -5.0, 100.0, 10, {5, 10, 11, 20}},
        {"maximum 0", sliderHorizontal, 50.0, 0.0, 10, {5, 10, 11, 20}},
        {"a third, truncated", sliderHorizontal, 1.0, 3.0, 76, {71, 10, 11, 20}},
        {"upright middle", sliderVertical, 50.0, 100.0, 110, {10, 106, 20, 8}},
        {"upright end", sliderVertical, 100.0, 100.0, 210, {10, 206, 20, 8}},
    };
    addSliderSkin();
    for (const Case& test : cases) {
        const CSize size = test.orientation == sliderVertical ? CSize{40, 220} : CSize{220, 40};
        skin::CCoreSliderBar& core = addSlider(test.orientation, 0.0, size);
        slider->setMaxPosition(test.maxPosition);
        slider->setSliderPosition(test.position);
        EXPECT_EQ(core.getFillEnd(), test.fillEnd) << test.name;
        EXPECT_EQ(core.getSliderRect(), test.thumb) << test.name;
        // The front keeps the value as it was set, even 150 of 100 or -5. Only the place of the
        // thumb and the fill is held within the ends.
        EXPECT_EQ(slider->getSliderPosition(), test.position) << test.name;
    }
}

TEST_F(SkinnedSliderBar, changesOfPositionAndMaximumRedrawButOrientationAloneDoesNot)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});

    // The new orientation is stored, but nothing is laid out or redrawn, so the thumb's rectangle
    // is still the one from the horizontal layout.
    slider->setOrientation(sliderVertical);
    EXPECT_TRUE(host->take().empty());
    EXPECT_EQ(core.getSliderRect(), (CRect{105, 10, 11, 20}));

    slider->setSliderPosition(50.0);
    EXPECT_TRUE(host->take().empty()) << "same position";
    slider->setSliderPosition(25.0);
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    slider->setMaxPosition(50.0);
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    // The control is still 220 x 40, so upright the area is only 20 long. Position 25 of 50 is
    // half of that: 10 + 10 = 20.
    EXPECT_EQ(core.getFillEnd(), 20) << "now laid out upright";
}

// The reverse of the placing: (60 - 10) / 200 * 100 = 25. Points beyond the area count as its
// nearer end, and a maximum of 0 gives 0 wherever the pointer is.
TEST_F(SkinnedSliderBar, pressesAndDragsSetThePositionUnderThePointerWithinTheEnds)
{
    struct Case {
        const char* name;
        double maxPosition;
        CPoint point;
        double expected;
    };
    const Case cases[] = {
        {"quarter", 100.0, {60, 20}, 25.0},
        {"right of the area", 100.0, {300, 20}, 100.0},
        {"left of the area", 100.0, {-40, 20}, 0.0},
        {"maximum 0", 0.0, {160, 20}, 0.0},
    };
    addSliderSkin();
    for (const Case& test : cases) {
        skin::CCoreSliderBar& pressed = addSlider(sliderHorizontal, 50.0, {220, 40});
        slider->setMaxPosition(test.maxPosition);
        press(pressed, mouseButtonDown, test.point);
        EXPECT_EQ(slider->getSliderPosition(), test.expected) << test.name << ", press";

        // A second slider, again at 50, keeps the result of the press out of the drag's check.
        // From here on the fixture's slider is this new one.
        skin::CCoreSliderBar& dragged = addSlider(sliderHorizontal, 50.0, {220, 40});
        slider->setMaxPosition(test.maxPosition);
        IVirtualWindow& control = dragged;
        // The drag starts at x 110, which stands for 50 of 100, so the expected value has to come
        // from the move.
        control.dragStarted(dragEvent({110, 20}).get());
        control.dragMoved(dragEvent(test.point).get());
        EXPECT_EQ(slider->getSliderPosition(), test.expected) << test.name << ", drag";
    }
}

TEST_F(SkinnedSliderBar, aDragFollowsThePointerAndEndsWhereItIsLetGo)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderVertical, 0.0, {40, 220});
    IVirtualWindow& control = core;

    // Upright, y decides: (60 - 10) / 200 * 100 = 25. The start of the drag already sets the
    // position, before any move.
    control.dragStarted(dragEvent({20, 60}).get());
    EXPECT_EQ(slider->getSliderPosition(), 25.0);
    EXPECT_EQ(core.getSliderState(), skin::sliderStateDrag);
    control.dragMoved(dragEvent({20, 400}).get());
    EXPECT_EQ(slider->getSliderPosition(), 100.0);
    // The end sets the position once more from its own point, (160 - 10) / 200 * 100 = 75. Without
    // that the slider would stay at the 100 of the last move.
    control.dragEnded(dragEvent({20, 160}).get(), false);
    EXPECT_EQ(slider->getSliderPosition(), 75.0);
    EXPECT_EQ(core.getControlState(), skin::sliderStateNormal);
    // One callback for each of start, move and end, each seeing the value already set.
    EXPECT_EQ(watcher->seen, (std::vector<double>{25.0, 100.0, 75.0}));
}

// Guards against skipping the callbacks when the input leaves the value as
// it was.
TEST_F(SkinnedSliderBar, callsTheCallbacksAlsoWhenTheValueStaysTheSame)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});
    IVirtualWindow& control = core;

    // The point (110, 20) stands for 50, the value the slider has. The press, the drag's start,
    // its move and its end call once each, which makes four; the release of the button adds none.
    press(core, mouseButtonDown, {110, 20});
    press(core, mouseButtonUp, {110, 20});
    control.dragStarted(dragEvent({110, 20}).get());
    // Only y differs from the start, and across the slider it has no say in the value.
    control.dragMoved(dragEvent({110, 25}).get());
    control.dragEnded(dragEvent({110, 25}).get(), false);

    EXPECT_EQ(watcher->seen, (std::vector<double>{50.0, 50.0, 50.0, 50.0}));
}

TEST_F(SkinnedSliderBar, ignoresOtherButtonsAndInputWhileDisabled)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});
    IVirtualWindow& control = core;

    // Every input here points at x 60, which would give 25, so a position still at 50 shows that
    // none of them was acted on. A left click is ignored too: it is the button going down that
    // counts.
    press(core, mouseButtonDown, {60, 20}, mouseButtonRight);
    press(core, mouseButtonClick, {60, 20});
    slider->setEnabled(false);
    press(core, mouseButtonDown, {60, 20});
    control.dragStarted(dragEvent({60, 20}).get());
    control.dragMoved(dragEvent({60, 20}).get());

    EXPECT_EQ(slider->getSliderPosition(), 50.0);
    EXPECT_TRUE(watcher->seen.empty());
    EXPECT_EQ(core.getSliderState(), skin::sliderStateDisabled);
    EXPECT_EQ(core.getControlState(), skin::sliderStateDisabled);
}

// Guards the fault of a clicked slider leaving the keys with the control
// that had them.
TEST_F(SkinnedSliderBar, aPressOfTheLeftButtonTakesTheFocusWhileEnabled)
{
    addSliderSkin();
    const struct {
        const char* name;
        int32_t button;
        bool enabled;
        bool focused;
    } cases[] = {
        {"left", mouseButtonLeft, true, true},
        {"right", mouseButtonRight, true, false},
        {"left, disabled", mouseButtonLeft, false, false},
    };
    for (const auto& test : cases) {
        // A new slider for each row, so focus gained in the first row can't be mistaken for focus
        // gained in a later one.
        skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});
        slider->setEnabled(test.enabled);
        press(core, mouseButtonDown, {60, 20}, test.button);
        EXPECT_EQ(slider->hasFocus(), test.focused) << test.name;
    }
}

TEST_F(SkinnedSliderBar, showsTheStatesOfThePointerAndTheButton)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});
    // The first value is the thumb's state, the second that of the control as a whole. Reading
    // both together shows where they part.
    const auto states = [&] { return std::pair(core.getSliderState(), core.getControlState()); };
    using skin::sliderStateDrag, skin::sliderStateHover, skin::sliderStateNormal;
    const auto expected = [](int32_t sliderState, int32_t controlState) {
        return std::pair(sliderState, controlState);
    };
    EXPECT_EQ(states(), expected(sliderStateNormal, sliderStateNormal)) << "outside";

    cross(core, mouseEntered);
    // The thumb covers x 105 up to 116, so 30 is off it and 110 is on it.
    move(core, {30, 20});
    EXPECT_EQ(states(), expected(sliderStateNormal, sliderStateHover)) << "off the thumb";
    move(core, {110, 20});
    EXPECT_EQ(states(), expected(sliderStateHover, sliderStateHover)) << "on the thumb";
    // This point stands for the position the slider already has, so the press leaves the thumb
    // where it is and the later moves can rely on the same rectangle.
    press(core, mouseButtonDown, {110, 20});
    EXPECT_EQ(states(), expected(sliderStateDrag, sliderStateDrag)) << "held on the thumb";
    // A plain move with the button held doesn't shift the thumb; only the drag calls do that. The
    // pointer is therefore off the thumb, while the control still counts as held.
    move(core, {30, 20});
    EXPECT_EQ(states(), expected(sliderStateNormal, sliderStateDrag)) << "held off the thumb";
    cross(core, mouseLeft);
    EXPECT_EQ(states(), expected(sliderStateNormal, sliderStateNormal)) << "left with the button held";
    // Leaving ended the hold, so coming back gives hover even though no release was ever sent.
    cross(core, mouseEntered);
    EXPECT_EQ(states(), expected(sliderStateNormal, sliderStateHover)) << "back, button no longer held";
}

TEST_F(SkinnedSliderBar, disablingDuringADragEndsTheDragState)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});
    IVirtualWindow& control = core;
    control.dragStarted(dragEvent({110, 20}).get());
    // Asserted, because the rest would say nothing if the drag state had not been reached.
    ASSERT_EQ(core.getControlState(), skin::sliderStateDrag);

    slider->setEnabled(false);
    EXPECT_EQ(core.getControlState(), skin::sliderStateDisabled);
    // Enabling doesn't resume the drag. The state is normal and not hover because no crossing into
    // the control was sent.
    slider->setEnabled(true);
    EXPECT_EQ(core.getSliderState(), skin::sliderStateNormal);
    EXPECT_EQ(core.getControlState(), skin::sliderStateNormal);
}

TEST_F(SkinnedSliderBar, asksForMouseEventsOfEveryKind)
{
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});
    // The mask picks the four lowest bits and the comparison wants all of them set; a test for
    // nonzero would pass with just one. Higher bits are left open.
    EXPECT_EQ(core.computeEventFlags() & 0x0Fu, 0x0Fu);
}

}
