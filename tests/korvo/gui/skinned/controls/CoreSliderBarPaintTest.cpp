// The skinned slider's drawing: the tick marks along the tick-mark area,
// the thumb over the filled part, and the plain bar without a skin.
#include "SliderBarTestSupport.h"

#include "korvo/gui/skinned/SliderScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;

namespace {

using SkinnedSliderBarPainting = SkinnedSliderBarTest;
using Drawn = std::vector<std::string>;

// An offset is delta / maximum * 200, counted from the area's start at 10: 25 of 100 gives steps
// of 50, hence 10, 60, 110, 160, 210. The other coordinate, 30, is the area's far edge, 10 + 20.
// With 40 of 100 the marks fall at 0, 80 and 160; the next would be at 240, beyond the maximum. A
// maximum of 0 keeps the mark at the start, while a delta of 0 or less gives none.
TEST_F(SkinnedSliderBarPainting, marksTicksAtEachDeltaUpToTheMaximum)
{
    struct Case {
        const char* name;
        int32_t orientation;
        double delta;
        double maxPosition;
        Drawn origins;
    };
    // Tick-mark area (10, 10, 200, 20) across, (10, 10, 20, 200) upright.
    const Case cases[] = {
        {"quarters of 1", sliderHorizontal, 0.25, 1.0, {"10,30", "60,30", "110,30", "160,30", "210,30"}},
        {"25 of 100", sliderHorizontal, 25.0, 100.0, {"10,30", "60,30", "110,30", "160,30", "210,30"}},
        {"upright 25 of 100", sliderVertical, 25.0, 100.0, {"30,10", "30,60", "30,110", "30,160", "30,210"}},
        {"40 of 100 stops below", sliderHorizontal, 40.0, 100.0, {"10,30", "90,30", "170,30"}},
        {"maximum 0", sliderHorizontal, 25.0, 0.0, {"10,30"}},
        {"delta 0", sliderHorizontal, 0.0, 100.0, {}},
        {"negative delta", sliderHorizontal, -25.0, 100.0, {}},
    };
    addSliderSkin();
    for (const Case& test : cases) {
        // The sides are swapped for an upright slider, so that the area is 200 long in both
        // orientations.
        const CSize size = test.orientation == sliderVertical ? CSize{40, 220} : CSize{220, 40};
        skin::CCoreSliderBar& core = addSlider(test.orientation, 0.0, size);
        slider->setMaxPosition(test.maxPosition);
        slider->setTickMarkDelta(test.delta);
        EXPECT_EQ(tickOrigins(core), test.origins) << test.name;
    }
}

// Guards against stepping by a delta smaller than a pixel, which marks the
// same pixels over and over.
TEST_F(SkinnedSliderBarPainting, aDeltaBelowAPixelMarksEachPixelOnce)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 0.0, {220, 40});
    // Against the maximum of 100 a step is 0.02 pixel, so some 50 marks would share each pixel.
    // The 201 expected origins are the offsets 0 to 200 with both ends included.
    slider->setTickMarkDelta(0.01);

    const Drawn origins = tickOrigins(core);
    EXPECT_EQ(origins.size(), 201u);
    // A set drops repeats, so equal sizes prove that no origin occurs twice.
    EXPECT_EQ(std::set<std::string>(origins.begin(), origins.end()).size(), origins.size());
    EXPECT_EQ(origins.front(), "10,30");
    EXPECT_EQ(origins.back(), "210,30");
}

// Guards against the endless-seeming walk of about 1e11 additions for a
// delta of 1e-9 against a maximum of 100.
TEST(SliderScale, aTinyDeltaGivesAtMostOneMarkPerPixel)
{
    // Calls the function without a control. The result has to be each whole offset from 0 to 200
    // once and in rising order, which also bounds the work by the length in pixels.
    const std::vector<int32_t> offsets = skin::tickMarkOffsets(1e-9, 100.0, 200);
    ASSERT_EQ(offsets.size(), 201u);
    for (size_t index = 0; index < offsets.size(); ++index)
        EXPECT_EQ(offsets[index], static_cast<int32_t>(index));
}

// A maximum of 0 must not lead to a division, and a NaN, which fails every ordered comparison,
// must still come out as 0. The expected ratios are exact as doubles, so plain equality is enough.
TEST(SliderScale, ratiosStayWithin0And1)
{
    struct Case {
        double value;
        double maxPosition;
        double ratio;
    };
    const Case cases[] = {
        {50.0, 100.0, 0.5}, {150.0, 100.0, 1.0}, {-5.0, 100.0, 0.0}, {5.0, 0.0, 0.0}, {std::nan(""), 100.0, 0.0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(skin::sliderRatio(test.value, test.maxPosition), test.ratio)
            << test.value << " of " << test.maxPosition;
}

TEST_F(SkinnedSliderBarPainting, paintsTheFillersClippedToTheFillEndAndTheThumbOnTop)
{
    addSliderSkin();
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 50.0, {220, 40});
    Drawn steps;
    // Keeps only the clip and translate calls, found by their prefix, because the order of these
    // is what the test is about.
    for (const std::string& call : paint(core)) {
        if (call.rfind("pushClipRect", 0) == 0 || call.rfind("popClipRect", 0) == 0
            || call.rfind("translate", 0) == 0)
            steps.push_back(call);
    }
    // The fill ends at 10 + 0.5 * 200 = 110, and the thumb, 11 wide, starts 5 before that. The
    // clip is popped before the thumb is drawn; otherwise the part of it right of 110 would be cut
    // off. The second translate undoes the first.
    EXPECT_EQ(steps, (Drawn{"pushClipRect 0,0,110,40", "popClipRect", "translate 105,10", "translate -105,-10"}));
}

TEST_F(SkinnedSliderBarPainting, drawsAPlainBarWithoutASkin)
{
    struct Case {
        const char* name;
        int32_t orientation;
        CSize size;
        double position;
        std::string line;
    };
    // The line's place fits the ratio times the length less 4: 0.5 * 216 = 108 and 0.25 * 216 =
    // 54. A position of 300 counts as the maximum and gives 216. The line ends at 39, the last
    // pixel of a side of 40.
    const Case cases[] = {
        {"across, middle", sliderHorizontal, {220, 40}, 50.0, "drawLine 108,0 108,39"},
        {"across, above the maximum", sliderHorizontal, {220, 40}, 300.0, "drawLine 216,0 216,39"},
        {"upright, quarter", sliderVertical, {40, 220}, 25.0, "drawLine 0,54 39,54"},
    };
    for (const Case& test : cases) {
        skin::CCoreSliderBar& core = addSlider(test.orientation, test.position, test.size);
        const std::string whole = "0,0," + std::to_string(test.size.width) + "," + std::to_string(test.size.height);
        Drawn drawn = paint(core);
        // Only the first five steps are compared. The minimum keeps a shorter list from being
        // padded with empty strings, so a failure shows what was really drawn.
        drawn.resize(std::min<size_t>(drawn.size(), 5));
        EXPECT_EQ(
            drawn,
            (Drawn{"setColor #FFFFFF", "fillRect " + whole, "setColor #000000", "drawRect " + whole, test.line}))
            << test.name;
    }
}

TEST_F(SkinnedSliderBarPainting, measuresThePlainBarByTheTextHeight)
{
    skin::CCoreSliderBar& core = addSlider(sliderHorizontal, 0.0, {220, 40});
    // Measured at run time, so the expected height holds for whatever font the platform supplies.
    const int32_t textHeight = static_cast<IVirtualWindow&>(core).getTextExtent(String(), PFrail<IFont>(), 0).height;
    slider->setBarHeightFactor(2.0);
    EXPECT_EQ(core.computeDefaultSizeLimit(sizeTypeMinimum), (SLayoutSize{5, 2 * textHeight + 4, true, true}));
    EXPECT_EQ(core.computeDefaultSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
    // The product is far beyond int32_t, and converting such a double without a limit is undefined
    // in C++. The test asks only for a height above 0, not for a certain limit.
    slider->setBarHeightFactor(1e300);
    EXPECT_GT(core.computeDefaultSizeLimit(sizeTypePreferred).height, 0) << "a huge factor is cut, not wrapped";
}

}
