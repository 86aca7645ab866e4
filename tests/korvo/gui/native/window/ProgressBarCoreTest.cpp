// The progress bar core on its "msctls_progress32" control.
#include "TextControlFixture.h"

#include "korvo/gui/native/controls/CoreProgressBar.h"
#include "korvo/gui/widgets/CProgressBar.h"

#include "winapi/comctl32.h"

#include <cmath>
#include <limits>

using korvo::P;
using korvo::gui::CProgressBar;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::CCoreProgressBar;
using namespace nativetest;

namespace {

// Reads the position from the control itself, so the tests see what the core sent and not what the
// front holds.
class ProgressBarCore : public TextControlTest {
protected:
    static LRESULT shown(korvo::gui::IWindow* bar) { return SendMessageW(windowOf(bar), PBM_GETPOS, 0, 0); }
};

TEST_F(ProgressBarCore, runsItsControlFrom0To65535)
{
    const P<CProgressBar> bar = addControl<CProgressBar>();
    // PBM_SETRANGE answers the previous range, the minimum in the low word and the maximum in the
    // high word. Setting 0 to 100 is only the means to read the range the core had set.
    EXPECT_EQ(SendMessageW(windowOf(bar.get()), PBM_SETRANGE, 0, MAKELPARAM(0, 100)), MAKELPARAM(0, 65535));
}

TEST_F(ProgressBarCore, showsThePositionsShareOfTheMaximum)
{
    const P<CProgressBar> bar = addControl<CProgressBar>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The control shows position / maximum * 65535, rounded: 1 of 3 gives 21845, and 0.5 of 1
    // gives 32767.5, shown as 32768. A maximum of 0 shows an empty bar whatever the position. -2
    // of -1 is a share of 2 and is kept at the full 65535, while a NaN on either side shows 0.
    const struct {
        double position;
        double maximum;
        LRESULT shown;
    } cases[] = {
        {1, 3, 21845},
        {0.5, 1, 32768},
        {1, 1, 65535},
        {0, 10, 0},
        {5, 0, 0},
        {-5, 0, 0},
        {2, 1, 65535},
        // Outside the control's range: kept at its ends.
        {-1, 1, 0},
        {-2, -1, 65535},
        {nan, 1, 0},
        {1, nan, 0},
    };
    for (const auto& each : cases) {
        // One bar runs through all the cases, so a NaN or a zero maximum must leave nothing behind
        // for the next case.
        bar->setMaximum(each.maximum);
        bar->setProgressPosition(each.position);
        EXPECT_EQ(shown(bar.get()), each.shown) << each.position << " of " << each.maximum;
    }
}

TEST_F(ProgressBarCore, showsTheHeldPositionAgainstANewMaximum)
{
    const P<CProgressBar> bar = addControl<CProgressBar>();
    bar->setProgressPosition(1);
    // The position is not sent again: 1 of 4 is 16383.75, shown as 16384, so the new maximum alone
    // has to move the bar.
    bar->setMaximum(4);
    EXPECT_EQ(shown(bar.get()), 16384);
    bar->setMaximum(0);
    EXPECT_EQ(shown(bar.get()), 0);
}

TEST_F(ProgressBarCore, showsAnUnchangedPositionAgain)
{
    const P<CProgressBar> bar = addControl<CProgressBar>();
    bar->setProgressPosition(1);
    // Moves the control behind the front's back. Setting the same position once more must still
    // reach the control, so the core can't skip values that did not change.
    SendMessageW(windowOf(bar.get()), PBM_SETPOS, 7, 0);
    bar->setProgressPosition(1);
    EXPECT_EQ(shown(bar.get()), 65535);
}

// Guards against a new core leaving its bar empty until the front's next
// change.
TEST_F(ProgressBarCore, newCoreShowsTheFrontsPosition)
{
    // The front gets its values while it has no core. The core made by ensureCore must take them
    // over: 1 of 2 is 32767.5, shown as 32768.
    const P<CProgressBar> bar = korvo::adopt(new CProgressBar(nullptr, nullptr));
    bar->setMaximum(2);
    bar->setProgressPosition(1);
    frame->addChild(bar.get(), nullptr);
    bar->ensureCore();
    EXPECT_EQ(shown(bar.get()), 32768);
}

TEST_F(ProgressBarCore, isFontHeightsHighAndAsWideAsTheLayoutWants)
{
    const P<CProgressBar> bar = addControl<CProgressBar>();
    CCoreProgressBar* core = coreAs<CCoreProgressBar>(bar.get());
    ASSERT_NE(core, nullptr);
    // The line height depends on the font in use, so the expected heights are worked out from it
    // and not written as fixed numbers.
    const int line = fontHeight(windowOf(bar.get()));
    ASSERT_GT(line, 0);
    // Fractions are cut off, not rounded: with a line of 16, a factor of 0.3 makes 4.8 and a
    // height of 4. Negative and NaN factors give 0, and 1e300 is kept at the largest int32_t, as
    // converting it directly would be undefined.
    const struct {
        double factor;
        int32_t height;
    } cases[] = {
        {1.0, line},
        {2.5, static_cast<int32_t>(line * 2.5)},
        {0.3, static_cast<int32_t>(line * 0.3)},
        {0.0, 0},
        {-1.0, 0},
        {1e300, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& each : cases) {
        bar->setBarHeightFactor(each.factor);
        EXPECT_EQ(core->getSizeLimit(0), (SLayoutSize{0, each.height, true, true})) << each.factor;
        EXPECT_EQ(core->getSizeLimit(1), (SLayoutSize{0, each.height, true, true})) << each.factor;
    }
    // For 2 both sizes are -1 and the height factor plays no part, unlike for 0 and 1.
    EXPECT_EQ(core->getSizeLimit(2), (SLayoutSize{-1, -1, true, true}));
}

}
