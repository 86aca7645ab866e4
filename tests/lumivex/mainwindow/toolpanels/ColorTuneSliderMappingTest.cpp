/*
 * Checks the conversion between colour tune values and slider positions from 0 to 1, in both
 * directions. Brightness and contrast are linear from -1 to 1, while gamma follows a curve that
 * puts 1 in the middle. Tables cover the ends, points between and input beyond the ends, and
 * further tests demand an exact neutral middle and a round trip.
 */
#include "lumivex/mainwindow/toolpanels/ColorTuneSliderMapping.h"

#include <gtest/gtest.h>

namespace {

using lvx::SColorTuneSliderPositions;
using lvx::SColorTuneValues;

// An absolute difference, which suits values that all lie between -1 and 3.
constexpr double tolerance = 1e-12;

// Uses expectations, so one wrong field does not hide the others. The caller's trace names the
// case.
void expectNear(const SColorTuneSliderPositions& actual, const SColorTuneSliderPositions& expected)
{
    EXPECT_NEAR(actual.brightness, expected.brightness, tolerance);
    EXPECT_NEAR(actual.contrast, expected.contrast, tolerance);
    EXPECT_NEAR(actual.gamma, expected.gamma, tolerance);
}

void expectNear(const SColorTuneValues& actual, const SColorTuneValues& expected)
{
    EXPECT_NEAR(actual.brightness, expected.brightness, tolerance);
    EXPECT_NEAR(actual.contrast, expected.contrast, tolerance);
    EXPECT_NEAR(actual.gamma, expected.gamma, tolerance);
}

TEST(ColorTuneSliderMapping, putsValuesOnTheirSliders)
{
    const struct {
        const char* name;
        SColorTuneValues values;
        SColorTuneSliderPositions positions;
    } cases[] = {
        {"neutral in the middle", {0.0, 0.0, 1.0}, {0.5, 0.5, 0.5}},
        {"left ends", {-1.0, -1.0, 0.0}, {0.0, 0.0, 0.0}},
        {"right ends", {1.0, 1.0, 2.9996331115506214}, {1.0, 1.0, 1.0}},
        {"between", {0.5, -0.5, 0.3}, {0.75, 0.25, 0.2339017742089586}},
        {"gamma 2", {-0.2, 0.4, 2.0}, {0.4, 0.7, 0.7743190278532205}},
        {"beyond the ends", {-3.0, 2.0, 10.0}, {0.0, 1.0, 1.0}},
        // A negative gamma has no real power: the slider shows it at its
        // left end, not at a position that is no number.
        {"negative gamma", {0.0, 0.0, -1.0}, {0.5, 0.5, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(lvx::sliderPositionsOfColorTune(c.values), c.positions);
    }
}

TEST(ColorTuneSliderMapping, readsValuesFromTheSliders)
{
    const struct {
        const char* name;
        SColorTuneSliderPositions positions;
        SColorTuneValues values;
    } cases[] = {
        {"left ends", {0.0, 0.0, 0.0}, {-1.0, -1.0, 0.0}},
        {"right ends", {1.0, 1.0, 1.0}, {1.0, 1.0, 2.9996331115506214}},
        {"between", {0.75, 0.25, 0.25}, {0.5, -0.5, 0.3333741037026568}},
        {"three quarters", {0.1, 0.9, 0.75}, {-0.8, 0.8, 1.9013714634764025}},
        {"beyond the ends", {-0.5, 1.5, 2.0}, {-1.0, 1.0, 2.9996331115506214}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(lvx::colorTuneOfSliderPositions(c.positions), c.values);
    }
}

TEST(ColorTuneSliderMapping, theMiddleGivesExactlyTheNeutralValues)
{
    // The picture counts as unchanged only with exactly 0, 0 and 1.
    EXPECT_EQ(lvx::colorTuneOfSliderPositions({0.5, 0.5, 0.5}), (SColorTuneValues{0.0, 0.0, 1.0}));
    EXPECT_EQ(lvx::sliderPositionsOfColorTune({0.0, 0.0, 1.0}), (SColorTuneSliderPositions{0.5, 0.5, 0.5}));
}

TEST(ColorTuneSliderMapping, everyPositionComesBackFromItsValue)
{
    for (int step = 0; step <= 100; ++step) {
        const double p = step / 100.0;
        // Contrast runs against brightness, so mixing up the two would show everywhere but in the
        // middle. The steps include both ends, 0 and 1.
        const SColorTuneSliderPositions positions{p, 1.0 - p, p};
        SCOPED_TRACE(p);
        expectNear(lvx::sliderPositionsOfColorTune(lvx::colorTuneOfSliderPositions(positions)), positions);
    }
}

}
