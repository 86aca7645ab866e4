// How a slider's double values become the trackbar's whole steps.
#include "korvo/gui/native/controls/CoreSliderBar.h"

#include <gtest/gtest.h>

#include <limits>

using korvo::gui::win32::SSliderSteps;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// One slider in the front's doubles, then the trackbar's whole numbers expected from it.
struct StepsCase {
    const char* name;
    double position;
    double maximum;
    double stepSize;
    double tickMarkDelta;
    int32_t count;
    int32_t thumb;
    int32_t tickFrequency;
};

void expectSteps(const StepsCase& each)
{
    const SSliderSteps steps = SSliderSteps::of(each.position, each.maximum, each.stepSize, each.tickMarkDelta);
    EXPECT_EQ(steps.count, each.count) << each.name;
    EXPECT_EQ(steps.thumb, each.thumb) << each.name;
    EXPECT_EQ(steps.tickFrequency, each.tickFrequency) << each.name;
}

TEST(SliderSteps, mapTheFrontsValuesOntoWholeSteps)
{
    // The count is maximum / stepSize, and thumb and ticks are rounded to the same steps: with
    // steps of 0.5, 10 gives 20 steps, 1.2 gives 2.4 and so 2, and a tick distance of 2.5 gives 5.
    // Without a positive step size the maximum is spread over 32767 steps, so 50 of 100 is
    // 16383.5, rounded to 16384. A tick distance of 0 or beyond the maximum becomes the count.
    const StepsCase cases[] = {
        {"a tick every ten steps, 37.5 rounds up", 37.5, 100, 1, 10, 100, 38, 10},
        {"no step size: the full range", 50, 100, 0, 0, 32767, 16384, 32767},
        {"negative step size: the full range", 25, 100, -2, 0, 32767, 8192, 32767},
        {"steps of 0.5", 1.2, 10, 0.5, 2.5, 20, 2, 5},
        {"maximum 0: thumb at 0, ticks at the count", 5, 0, 1, 1, 0, 0, 0},
        {"position 0", 0, 100, 1, 10, 100, 0, 10},
        {"position above the maximum: the last step", 150, 100, 1, 10, 100, 100, 10},
        {"no tick-mark delta: ticks at the count", 30, 60, 2, 0, 30, 15, 30},
        {"a tick-mark delta beyond the maximum", 0, 10, 1, 1000, 10, 0, 10},
    };
    for (const StepsCase& each : cases)
        expectSteps(each);
}

// Guards against step counts and steps that were negative or overflowed an
// int for a negative or huge maximum or step size.
TEST(SliderSteps, holdCountsAndStepsWithinTheTrackbarsRange)
{
    // A count above 32767 falls back to that range and the values are scaled to it: 1e299 of 1e300
    // is 3276.7, so 3277, and 1e12 of 1e300 rounds to 0. A maximum below 0 leaves no steps, and a
    // position that is not a number puts the thumb at 0.
    const StepsCase cases[] = {
        {"negative maximum", 5, -100, 1, 10, 0, 0, 0},
        {"negative position", -30, 100, 1, 10, 100, 0, 10},
        {"huge maximum", 1e12, 1e300, 1, 10, 32767, 0, 0},
        {"huge maximum, thumb at the end", 1e300, 1e300, 1, 1e299, 32767, 32767, 3277},
        {"tiny step size", 1, 2, 1e-300, 1, 32767, 16384, 16384},
        {"infinite maximum", 1, infinity, 1, 1, 32767, 0, 0},
        {"unknown values", nan, nan, nan, nan, 32767, 0, 32767},
        {"unknown position", nan, 100, 1, 10, 100, 0, 10},
        {"huge tick frequency", 50, 100, 1, 1e300, 100, 50, 100},
        {"negative position below a negative maximum", -200, -100, 1, 10, 0, 0, 0},
    };
    for (const StepsCase& each : cases) {
        expectSteps(each);
        // Computed once more to check the range itself, so that a wrong number in the table cannot
        // hide a thumb beyond the count.
        const SSliderSteps steps = SSliderSteps::of(each.position, each.maximum, each.stepSize, each.tickMarkDelta);
        EXPECT_GE(steps.count, 0) << each.name;
        EXPECT_LE(steps.count, SSliderSteps::maxSteps) << each.name;
        EXPECT_GE(steps.thumb, 0) << each.name;
        EXPECT_LE(steps.thumb, steps.count) << each.name;
    }
}

}
