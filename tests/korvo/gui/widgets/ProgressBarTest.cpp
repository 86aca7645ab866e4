/*
 * Checks the progress bar as a plain keeper of three numbers: position, maximum and height factor.
 * The front stores each value as given and passes it to the core if there is one, without clamping
 * it or comparing it with the others. A new core reads the numbers from the front, so they can be
 * set before a core exists and outlast its release.
 */
#include "korvo/gui/widgets/CProgressBar.h"

#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingProgressBarCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

class ProgressBar : public FakeWindowSystemTest {
protected:
    static P<CProgressBar> newBar()
    {
        const P<CProgressBar> bar = adopt(new CProgressBar(nullptr, nullptr));
        bar->setID(String::fromLatin1Literal("bar"));
        return bar;
    }
    // Gives null for a core of another kind. The pointer goes stale when the bar releases its
    // core.
    static CRecordingProgressBarCore* barCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingProgressBarCore*>(window->getPlatformCore().get());
    }
    // A bar in the frame, with its core; the log starts empty.
    P<CProgressBar> shownBar()
    {
        const P<CProgressBar> bar = newBar();
        frame->addChild(bar.get(), nullptr);
        log().take();
        return bar;
    }
};

TEST_F(ProgressBar, aNewBarIsEmptyOutOfOneWithFactorOne)
{
    const P<CProgressBar> bar = newBar();
    // Exact comparison of doubles works in these tests because the values are stored and handed
    // back, never computed.
    EXPECT_EQ(bar->getProgressPosition(), 0.0);
    EXPECT_EQ(bar->getMaximum(), 1.0);
    EXPECT_EQ(bar->getBarHeightFactor(), 1.0);
    EXPECT_FALSE(bar->hasCore());
}

TEST_F(ProgressBar, theParentFormJoinsTheParentWithAnEmptyText)
{
    const P<CProgressBar> bar = adopt(new CProgressBar(frame.get(), nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(barCoreOf(bar.get()), nullptr);
    EXPECT_EQ(bar->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_EQ(utf8(bar->getText()), "");
    // An empty text and a null one are told apart: this constructor form has to leave a real,
    // empty string.
    EXPECT_FALSE(bar->getText().isNull());
}

TEST_F(ProgressBar, aNewCoreShowsTheValuesSetBeforeIt)
{
    const P<CProgressBar> bar = newBar();
    bar->setBarHeightFactor(1.5);
    bar->setMaximum(40);
    // 55 lies above the maximum of 40 on purpose, and the core has to receive it uncut.
    bar->setProgressPosition(55);
    frame->addChild(bar.get(), nullptr);
    CRecordingProgressBarCore* const core = barCoreOf(bar.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->barHeightFactor, 1.5);
    EXPECT_EQ(core->maximum, 40.0);
    EXPECT_EQ(core->position, 55.0);
    // Nothing is pushed: the core read the front.
    EXPECT_EQ(log().take("bar set"), Lines{});
}

TEST_F(ProgressBar, everySetterPassesItsValueToTheCoreAndKeepsIt)
{
    const P<CProgressBar> bar = shownBar();
    bar->setProgressPosition(0.25);
    // The same value again must be logged again.
    bar->setProgressPosition(0.25);
    // Zero and a negative maximum are passed on like any other number, even with the position at
    // 0.25.
    bar->setMaximum(0);
    bar->setMaximum(-2);
    bar->setBarHeightFactor(2);
    EXPECT_EQ(log().take(),
              (Lines{"bar setProgressPosition 0.25", "bar setProgressPosition 0.25", "bar setMaximum 0",
                     "bar setMaximum -2", "bar setBarHeightFactor 2"}));
    // Nothing is checked against anything else.
    EXPECT_EQ(bar->getProgressPosition(), 0.25);
    EXPECT_EQ(bar->getMaximum(), -2.0);
    EXPECT_EQ(bar->getBarHeightFactor(), 2.0);
}

TEST_F(ProgressBar, theGettersAnswerFromTheFront)
{
    const P<CProgressBar> bar = shownBar();
    bar->setProgressPosition(3);
    CRecordingProgressBarCore* const core = barCoreOf(bar.get());
    // All three values in the core now differ from the front, so a getter that asked the core
    // would answer 9.
    core->position = 9;
    core->maximum = 9;
    core->barHeightFactor = 9;
    EXPECT_EQ(bar->getProgressPosition(), 3.0);
    EXPECT_EQ(bar->getMaximum(), 1.0);
    EXPECT_EQ(bar->getBarHeightFactor(), 1.0);
}

TEST_F(ProgressBar, theValuesOutliveTheCore)
{
    const P<CProgressBar> bar = shownBar();
    bar->setProgressPosition(0.5);
    bar->releaseCore();
    EXPECT_FALSE(bar->hasCore());
    // The log also held the line of the setter above. The next check expects an empty log, so
    // taking with a prefix has to clear the lines it leaves out as well.
    EXPECT_EQ(log().take("bar destroy"), Lines{"bar destroy"});
    bar->setMaximum(4);
    // Without a core the setter changes the front alone and nothing is logged.
    EXPECT_EQ(log().take(), Lines{});
    bar->ensureCore();
    CRecordingProgressBarCore* const core = barCoreOf(bar.get());
    ASSERT_NE(core, nullptr);
    // One value was set before the release and the other after it; the new core has to know both.
    EXPECT_EQ(core->position, 0.5);
    EXPECT_EQ(core->maximum, 4.0);
}

}
