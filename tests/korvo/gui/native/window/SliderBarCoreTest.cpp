// The slider bar core on its "msctls_trackbar32" control.
#include "ControlCoreFixture.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/native/controls/CoreSliderBar.h"
#include "korvo/gui/widgets/CSliderBar.h"

#include "winapi/comctl32.h"

using korvo::P;
using korvo::gui::CSliderBar;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::CCoreSliderBar;
using namespace nativetest;

namespace {

// The positions the slider showed each time its callbacks ran.
class CMoveRecorder : public korvo::CObject {
public:
    // Records the position read back from the sending slider, not a value handed over by the
    // callback. A sender that is no CSliderBar fails the test and leaves the method before
    // anything is recorded.
    void moved(korvo::IBase* sender)
    {
        auto* slider = dynamic_cast<CSliderBar*>(sender);
        ASSERT_NE(slider, nullptr);
        positions.push_back(slider->getSliderPosition());
        displaytest::wakePump();
    }

    // In the order the callbacks ran, repeats included. The key test compares the list as it
    // stands; the drag test drops the repeats itself.
    std::vector<double> positions;
};

// Tests fill this by position in braces, so the order of the members matters: {100, 1, 10, 0, 1,
// 1.5} sets orientation 1 and height factor 1.5. Members left out keep their defaults.
struct SSliderValues {
    double maximum = 100;
    double stepSize = 1;
    double tickMarkDelta = 10;
    double position = 0;
    int32_t orientation = 0;
    double barHeightFactor = 1;
};

class SliderBarCore : public ControlCoreTest {
protected:
    // The callback is added only after the values are set, so the setup leaves nothing in the
    // recorder and a test finds there just the moves that came later.
    P<CSliderBar> addSlider(const SSliderValues& values)
    {
        P<CSliderBar> slider = addControl<CSliderBar>([&](CSliderBar& front) {
            front.setMaxPosition(values.maximum);
            front.setStepSize(values.stepSize);
            front.setTickMarkDelta(values.tickMarkDelta);
            front.setSliderPosition(values.position);
            front.setOrientation(values.orientation);
            front.setBarHeightFactor(values.barHeightFactor);
        });
        korvo::addCallback(slider->getCallbacks(), korvo::makeMethodCallback(recorder.get(), &CMoveRecorder::moved));
        return slider;
    }

    // For messages that need no parameters; both are sent as 0. The answer comes from the control
    // itself, so a test can hold it against the front's values.
    static LRESULT ask(CSliderBar* slider, UINT message) { return SendMessageW(windowOf(slider), message, 0, 0); }

    P<CMoveRecorder> recorder = korvo::adopt(new CMoveRecorder);
};

TEST_F(SliderBarCore, showsTheFrontsValuesAsWholeSteps)
{
    // The range is the number of steps and the thumb the position in steps: 37.5 with steps of 1
    // expects 38. A step size of 0 expects the range 32767, where 50 of 100 is 16383.5, rounded up
    // to 16384. A position of 250 past a maximum of 100 expects the thumb at the end.
    const struct {
        SSliderValues values;
        LRESULT range;
        LRESULT thumb;
    } cases[] = {
        {{100, 1, 10, 37.5}, 100, 38},
        {{100, 0, 10, 50}, 32767, 16384},
        {{100, 1, 10, 250}, 100, 100},
        {{0, 1, 10, 5}, 0, 0},
        // A negative maximum once made a negative step count.
        {{-100, 1, 10, 5}, 0, 0},
        {{1e300, 1, 10, 1e300}, 32767, 32767},
    };
    for (const auto& each : cases) {
        const P<CSliderBar> slider = addSlider(each.values);
        const HWND control = windowOf(slider.get());
        // One comparison checks two bits: automatic ticks are on, and TBS_VERT is off for
        // orientation 0.
        EXPECT_EQ(styleOf(control) & (TBS_AUTOTICKS | TBS_VERT), TBS_AUTOTICKS);
        EXPECT_EQ(ask(slider.get(), TBM_GETRANGEMIN), 0);
        EXPECT_EQ(ask(slider.get(), TBM_GETRANGEMAX), each.range) << each.values.maximum;
        EXPECT_EQ(ask(slider.get(), TBM_GETPOS), each.thumb) << each.values.maximum;
        frame->removeChild(slider.get());
    }
}

TEST_F(SliderBarCore, drawsATickEveryTickMarkDelta)
{
    const P<CSliderBar> slider = addSlider({100, 1, 10, 0});
    // Wide enough for a pixel per step.
    coreOf(slider.get())->setRect(korvo::CRect{10, 10, 300, 40});
    // A tick every 10 of 100 steps with both ends counted: 0, 10, 20 and so on to 100 make 11.
    EXPECT_EQ(ask(slider.get(), TBM_GETNUMTICS), 11);
    // Without a delta the frequency is the step count: the two ends.
    slider->setTickMarkDelta(0);
    EXPECT_EQ(ask(slider.get(), TBM_GETNUMTICS), 2);
    slider->setTickMarkDelta(50);
    // Ticks at 0, 50 and 100.
    EXPECT_EQ(ask(slider.get(), TBM_GETNUMTICS), 3);
}

TEST_F(SliderBarCore, sendsNothingForThePositionItShows)
{
    const P<CSliderBar> slider = addSlider({100, 1, 10, 20});
    const P<CMessageLog> log = logMessages(slider.get());
    slider->setSliderPosition(20);
    // The two bounds are message numbers. TBM_GETPOS is the lowest trackbar message, and the three
    // setters looked for below have numbers between it and TBM_GETCHANNELRECT.
    EXPECT_TRUE(log->between(TBM_GETPOS, TBM_GETCHANNELRECT).empty());
    slider->setSliderPosition(30);
    const std::vector<CMessageLog::SEntry> sent = log->between(TBM_GETPOS, TBM_GETCHANNELRECT);
    // Must hold before the entries are indexed. The order counts too: a trackbar keeps its
    // position within its range, so the range has to arrive before the position.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].message, TBM_SETRANGEMAX);
    EXPECT_EQ(sent[0].lParam, 100);
    EXPECT_EQ(sent[1].message, TBM_SETTICFREQ);
    EXPECT_EQ(sent[1].wParam, 10u);
    EXPECT_EQ(sent[2].message, TBM_SETPOS);
    EXPECT_EQ(sent[2].lParam, 30);
    // Asked only after the log was read, as TBM_GETPOS itself lies within the logged bounds.
    EXPECT_EQ(ask(slider.get(), TBM_GETPOS), 30);
}

TEST_F(SliderBarCore, restylesOnlyForAnotherOrientation)
{
    const P<CSliderBar> slider = addSlider({100, 1, 10, 0, 1});
    const HWND control = windowOf(slider.get());
    EXPECT_EQ(styleOf(control) & TBS_VERT, TBS_VERT);
    const P<CMessageLog> log = logMessages(slider.get());
    slider->setOrientation(1);
    // WM_WINDOWPOSCHANGING serves as the trace of a restyle: the orientation already shown leaves
    // none, and the change to 0 below leaves exactly one.
    EXPECT_EQ(log->count(WM_WINDOWPOSCHANGING), 0u);
    slider->setOrientation(0);
    EXPECT_EQ(styleOf(control) & TBS_VERT, 0u);
    EXPECT_EQ(log->count(WM_WINDOWPOSCHANGING), 1u);
    slider->setOrientation(1);
    EXPECT_EQ(styleOf(control) & TBS_VERT, TBS_VERT);
}

TEST_F(SliderBarCore, turnsEveryMoveOfTheThumbIntoAPositionAndRunsTheCallbacks)
{
    const P<CSliderBar> slider = addSlider({50, 5, 10, 150});
    const HWND control = windowOf(slider.get());
    // A maximum of 50 in steps of 5 makes 10 steps. The position 150 lies past the end, so the
    // thumb starts on step 10.
    EXPECT_EQ(ask(slider.get(), TBM_GETPOS), 10);
    // Each move starts where the one before ended, so their order matters: from step 10, left
    // gives 9 * 5 = 45, home 0, right 1 * 5 = 5 and end 50. The last right has no step left and
    // stays at 50.
    const struct {
        WPARAM key;
        double position;
    } moves[] = {{VK_LEFT, 45}, {VK_HOME, 0}, {VK_RIGHT, 5}, {VK_END, 50}, {VK_RIGHT, 50}};
    std::vector<double> expected;
    for (const auto& move : moves) {
        // SendMessageW returns once the key is handled, so the new position can be read at once
        // without pumping.
        SendMessageW(control, WM_KEYDOWN, move.key, 0);
        EXPECT_DOUBLE_EQ(slider->getSliderPosition(), move.position) << move.key;
        expected.push_back(move.position);
    }
    // The position read back never passes the maximum.
    EXPECT_EQ(recorder->positions, expected);
}

TEST_F(SliderBarCore, ignoresScrollsWithoutSteps)
{
    // A maximum of 0 leaves no steps to scroll through. The front's 7 lies outside that range and
    // has to survive the key, rather than be overwritten with the thumb's 0.
    const P<CSliderBar> slider = addSlider({0, 1, 10, 7});
    SendMessageW(windowOf(slider.get()), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_DOUBLE_EQ(slider->getSliderPosition(), 7);
    EXPECT_TRUE(recorder->positions.empty());
}

TEST_F(SliderBarCore, takesItsHeightFromTheFontAndTheFactor)
{
    const P<CSliderBar> slider = addSlider({100, 1, 10, 0, 1, 1.5});
    CCoreSliderBar* core = dynamic_cast<CCoreSliderBar*>(coreOf(slider.get()));
    ASSERT_NE(core, nullptr);
    const int fontHeight = core->getTextExtent(korvo::String::emptyUTF8(), {}, 0).height;
    // With a font height of 0 the expected height would be 0 as well, and the comparisons below
    // would say nothing about the factor.
    ASSERT_GT(fontHeight, 0);
    // The cast drops the fraction: a font height of 15 times 1.5 is 22.5 and gives 22.
    const SLayoutSize expected{0, static_cast<int32_t>(fontHeight * 1.5), true, true};
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypeMinimum), expected);
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypePreferred), expected);
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
}

// As a desktop slider: the keys move the one last clicked.
TEST_F(SliderBarCore, aClickTakesTheFocusAndTheArrowKeysThen)
{
    const P<CSliderBar> slider = addSlider({10, 1, 1, 0});
    const HWND control = windowOf(slider.get());
    const P<CMessageLog> log = logMessages(slider.get());
    coreOf(slider.get())->setRect(korvo::CRect{20, 20, 214, 40});
    // The click is aimed by screen position, so the control has to be placed and painted before
    // its thumb is measured.
    ASSERT_TRUE(painted(*log));
    // Without this the wait for the focus after the click could pass on a focus that was there
    // before.
    ASSERT_FALSE(slider->hasFocus());

    RECT thumb{};
    SendMessageW(control, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const POINT grip = onScreen(control, centreOf(thumb));
    m_input.moveTo(grip.x, grip.y);
    m_input.click(1);
    // A trackbar holds the mouse capture while the button is down, so waiting for its end as well
    // makes sure that the release was handled before the key is sent.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return slider->hasFocus() && GetCapture() != control; }));
    ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), GetAncestor(control, GA_ROOT)));
    m_input.tap(XK_Right);
    // The key travels through the display, unlike a sent message, so the position is waited for.
    // One step of 1 from 0 gives 1.
    EXPECT_TRUE(displaytest::pumpUntil([&] { return slider->getSliderPosition() == 1; }));
}

TEST_F(SliderBarCore, reportsEveryStepWhileTheThumbIsDragged)
{
    const P<CSliderBar> slider = addSlider({10, 1, 1, 0});
    const HWND control = windowOf(slider.get());
    const P<CMessageLog> log = logMessages(slider.get());
    coreOf(slider.get())->setRect(korvo::CRect{20, 20, 214, 40});
    ASSERT_TRUE(painted(*log));

    RECT thumb{};
    SendMessageW(control, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const POINT grip = onScreen(control, centreOf(thumb));
    m_input.moveTo(grip.x, grip.y);
    m_input.press(1);
    // The drag begins once the control has the capture; a move made earlier might not count as
    // part of it.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return GetCapture() == control; }));
    // The channel has 200 pixels: a step every 20. Each move waits for its
    // report, as the display merges moves that follow each other.
    for (int step = 1; step <= 10; ++step) {
        // Measured from the grip and not from the last move, so errors do not add up: step 3 lies
        // 60 pixels to the right, step 10 lies 200.
        m_input.moveTo(grip.x + step * 20, grip.y);
        ASSERT_TRUE(displaytest::pumpUntil([&] { return slider->getSliderPosition() == step; })) << step;
    }
    m_input.release(1);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return GetCapture() != control; }));
    // Handles what is still queued after the release, so that a late report is in the list before
    // it is read.
    displaytest::pumpPending();

    // Every step reached the callbacks in order; the release repeats the
    // last one.
    std::vector<double> distinct;
    // Drops only a repeat that directly follows its like: 9, 10, 10 becomes 9, 10, while a thumb
    // jumping back, as in 3, 2, 3, would stay visible and fail the comparison.
    for (const double position : recorder->positions) {
        if (distinct.empty() || distinct.back() != position)
            distinct.push_back(position);
    }
    EXPECT_EQ(distinct, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_DOUBLE_EQ(slider->getSliderPosition(), 10);
}

}
