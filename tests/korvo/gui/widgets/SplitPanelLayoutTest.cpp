/*
 * Tests how a split panel shares its extent between two sub-panels and the bar, and which size
 * limits it reports. The tables set orientation, split type and position, plant minimum sizes in
 * the cores of the sub-panels, and compare the resulting rectangles or limit. A layout pass may
 * write the position it really used back to the panel, so the position is both input and result.
 * Minimums that are fully known are cached, so a test that changes such an answer has to
 * invalidate the layout before the new one counts.
 */
#include "SplitPanelFixture.h"

#include "support/CaseName.h"
#include "support/gui/RecordingLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvo;
using namespace korvo::gui;
using splitpaneltest::SplitPanelFixture;

namespace {

struct SSplitCase {
    const char* name;
    int32_t orientation;
    int32_t splitType;
    // A share of the room for a proportional split, otherwise the pixels of the fixed panel.
    double position;
    CSize size;
    CSize firstMinimum;
    CSize secondMinimum;
    CRect first;
    CRect bar;
    CRect second;
    // What the panel stores after the pass. It differs from the position set where a minimum, the
    // room or rounding moved the bar, as when a fixed 500 is cut to a room of 100.
    double positionAfter;
};

constexpr int32_t horz = ISplitPanel::OrientHorz;
constexpr int32_t vert = ISplitPanel::OrientVert;
constexpr int32_t proportional = ISplitPanel::SplitProportional;
constexpr int32_t fixedFirst = ISplitPanel::SplitFixedFirst;
constexpr int32_t fixedSecond = ISplitPanel::SplitFixedSecond;

// The room is the extent less the bar's 10. In a room of 202 a share of 0.25 is 50.5, which rounds
// to 51 and is stored as 51 / 202. The second panel's minimum wins over the first's: in a room of
// 200, minimums of 150 and 120 leave the first 200 - 120 = 80, stored as 80 / 200 = 0.4.
const SSplitCase splitCases[] = {
    {"halvesSideBySide",
     horz,
     proportional,
     0.5,
     {210, 40},
     {},
     {},
     {0, 0, 100, 40},
     {100, 0, 10, 40},
     {110, 0, 100, 40},
     0.5},
    {"halvesOneAboveTheOther",
     vert,
     proportional,
     0.5,
     {40, 210},
     {},
     {},
     {0, 0, 40, 100},
     {0, 100, 40, 10},
     {0, 110, 40, 100},
     0.5},
    {"aShareRoundsHalfUp",
     horz,
     proportional,
     0.25,
     {212, 5},
     {},
     {},
     {0, 0, 51, 5},
     {51, 0, 10, 5},
     {61, 0, 151, 5},
     51.0 / 202},
    {"fixedFirstKeepsItsExtent",
     vert,
     fixedFirst,
     250,
     {300, 600},
     {},
     {},
     {0, 0, 300, 250},
     {0, 250, 300, 10},
     {0, 260, 300, 340},
     250},
    {"fixedSecondKeepsItsExtent",
     horz,
     fixedSecond,
     100,
     {410, 20},
     {},
     {},
     {0, 0, 300, 20},
     {300, 0, 10, 20},
     {310, 0, 100, 20},
     100},
    {"fixedFirstBeyondTheRoomLeavesTheSecondEmpty",
     horz,
     fixedFirst,
     500,
     {110, 20},
     {},
     {},
     {0, 0, 100, 20},
     {100, 0, 10, 20},
     {110, 0, 0, 20},
     100},
    {"firstMinimumPushesTheBar",
     horz,
     fixedFirst,
     50,
     {310, 20},
     {120, 0},
     {},
     {0, 0, 120, 20},
     {120, 0, 10, 20},
     {130, 0, 180, 20},
     120},
    {"secondMinimumWinsOverTheFirst",
     horz,
     proportional,
     0.5,
     {210, 20},
     {150, 0},
     {120, 0},
     {0, 0, 80, 20},
     {80, 0, 10, 20},
     {90, 0, 120, 20},
     0.4},
    {"secondMinimumPullsAFixedSecond",
     vert,
     fixedSecond,
     10,
     {20, 110},
     {},
     {0, 30},
     {0, 0, 20, 70},
     {0, 70, 20, 10},
     {0, 80, 20, 30},
     30},
    {"minimumsAcrossTheSplitAreIgnored",
     horz,
     proportional,
     0.5,
     {210, 20},
     {0, 500},
     {0, 600},
     {0, 0, 100, 20},
     {100, 0, 10, 20},
     {110, 0, 100, 20},
     0.5},
    // Regression: more minimum than room made the first panel's extent negative.
    {"minimumsBeyondTheRoomNeverMakeANegativeExtent",
     horz,
     proportional,
     0.5,
     {210, 20},
     {0, 0},
     {300, 0},
     {0, 0, 0, 20},
     {0, 0, 10, 20},
     {10, 0, 300, 20},
     0},
    // Regression: the room less a position at the integer range's end overflowed.
    {"aFixedSecondFarBelowZeroLeavesTheSecondEmpty",
     horz,
     fixedSecond,
     -3e9,
     {110, 20},
     {},
     {},
     {0, 0, 100, 20},
     {100, 0, 10, 20},
     {110, 0, 0, 20},
     0},
    // Regression: a position at its end left the panel its minimum, a strip
    // of squeezed content, where it was to go wholly.
    {"aFixedFirstOfZeroCollapsesTheFirstWhateverItsMinimum",
     horz,
     fixedFirst,
     0,
     {310, 20},
     {120, 0},
     {},
     {0, 0, 0, 20},
     {0, 0, 10, 20},
     {10, 0, 300, 20},
     0},
    {"aFixedSecondOfZeroCollapsesTheSecond",
     vert,
     fixedSecond,
     0,
     {20, 110},
     {},
     {0, 30},
     {0, 0, 20, 100},
     {0, 100, 20, 10},
     {0, 110, 20, 0},
     0},
    {"aShareOfZeroCollapsesTheFirst",
     vert,
     proportional,
     0,
     {20, 110},
     {0, 40},
     {},
     {0, 0, 20, 0},
     {0, 0, 20, 10},
     {0, 10, 20, 100},
     0},
    {"aShareOfOneCollapsesTheSecond",
     horz,
     proportional,
     1,
     {210, 20},
     {},
     {50, 0},
     {0, 0, 200, 20},
     {200, 0, 10, 20},
     {210, 0, 0, 20},
     1},
};

class SplitPanelLayoutTable : public SplitPanelFixture, public testing::WithParamInterface<SSplitCase> {};

// A second minimum larger than the room is still given in full: 300 in a room of 200 leaves the
// first panel 0 and lets the second reach from 10 to 310, past the panel's edge. A position at its
// end, such as a fixed 0 or a share of 1, is exempt from the minimums, so the panel it closes gets
// nothing.
TEST_P(SplitPanelLayoutTable, sizesAndPlacesBothPanelsAndTheBar)
{
    const SSplitCase& c = GetParam();
    panel->setOrientation(c.orientation);
    panel->setSplitType(c.splitType);
    panel->setSplitPosition(c.position);
    // Also invalidates the layout, so the pass below reads these minimums instead of cached ones.
    setMinimumSizes(c.firstMinimum, c.secondMinimum);
    layOut(c.size);

    EXPECT_EQ(panel->getFirstPanel()->getRect(), c.first);
    EXPECT_EQ(bar()->getRect(), c.bar);
    EXPECT_EQ(panel->getSecondPanel()->getRect(), c.second);
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), c.positionAfter);
}

INSTANTIATE_TEST_SUITE_P(SplitPanelLayout, SplitPanelLayoutTable, testing::ValuesIn(splitCases),
                         testsupport::SCaseName());

using SplitPanelLayout = SplitPanelFixture;

TEST_F(SplitPanelLayout, aProportionalSplitKeepsItsRatioWhenResized)
{
    // The rooms are 400 and 800, where a quarter is a whole number of pixels, so rounding can't
    // shift the stored share between the passes.
    panel->setSplitPosition(0.25);
    layOut({410, 20});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 100);
    layOut({810, 20});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 200);
    EXPECT_EQ(panel->getSecondPanel()->getRect(), (CRect{210, 0, 600, 20}));
}

TEST_F(SplitPanelLayout, aPositionCutByAMinimumStaysCutAfterTheMinimumGoes)
{
    panel->setSplitType(ISplitPanel::SplitFixedFirst);
    panel->setSplitPosition(50);
    setMinimumSizes({120, 0}, {});
    layOut({310, 20});
    // Lifting the minimum doesn't bring back 50, because the first layout has replaced it with
    // 120.
    setMinimumSizes({}, {});
    layOut({310, 20});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 120);
}

// Regression: with no room left for the panels the proportional position
// became 0 / 0 (NaN), and a negative room gave negative extents.
TEST_F(SplitPanelLayout, withoutRoomForThePanelsBothAreEmptyAndThePositionIsKept)
{
    // Width 10 leaves a room of 0 and width 4 one of -6. The bar keeps its 10 in both, reaching
    // past the narrower panel, and the second panel starts behind it.
    for (const int32_t width : {10, 4}) {
        panel->setSplitPosition(0.5);
        layOut({width, 30});
        EXPECT_EQ(panel->getFirstPanel()->getRect(), (CRect{0, 0, 0, 30})) << width;
        EXPECT_EQ(panel->getSecondPanel()->getRect(), (CRect{10, 0, 0, 30})) << width;
        EXPECT_EQ(bar()->getRect(), (CRect{0, 0, 10, 30})) << width;
        EXPECT_FALSE(std::isnan(panel->getSplitPosition()));
        EXPECT_EQ(panel->getSplitPosition(), 0.5) << width;
    }
    layOut({210, 30});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 100) << "the kept position still splits";
}

// Regression: a fixed split in a panel without room wrote a negative
// extent back as its position.
TEST_F(SplitPanelLayout, aFixedSplitWithoutRoomKeepsItsPosition)
{
    // The room is 5 - 10 = -5, so both panels get 0, but 250 stays stored for a later pass that
    // has room.
    for (const int32_t type : {ISplitPanel::SplitFixedFirst, ISplitPanel::SplitFixedSecond}) {
        panel->setSplitType(type);
        panel->setSplitPosition(250);
        layOut({5, 30});
        EXPECT_EQ(panel->getSplitPosition(), 250) << type;
        EXPECT_EQ(panel->getFirstPanel()->getRect().width, 0) << type;
        EXPECT_EQ(panel->getSecondPanel()->getRect().width, 0) << type;
    }
}

TEST_F(SplitPanelLayout, theSubPanelsTakeTheKnownFlagsOfThePanelAndBothMinimums)
{
    setMinimumSizes({}, {});
    // Set by hand, because layOut passes true for both flags.
    panel->setLayoutSize({210, 40, true, false});
    panel->updateLayout(true);
    EXPECT_EQ(panel->getFirstPanel()->getLayoutSize(), (SLayoutSize{100, 40, true, false}));
    EXPECT_EQ(panel->getSecondPanel()->getLayoutSize(), (SLayoutSize{100, 40, true, false}));
    EXPECT_EQ(bar()->getLayoutSize(), (SLayoutSize{10, 40, true, true}));

    // One false flag in the second panel's minimum clears that flag for the first panel as well,
    // though the first's own minimum is fully known. The bar keeps both of its flags true.
    secondCore()->sizeLimitAnswers[sizeTypeMinimum] = {0, 0, false, true};
    // Without this the minimums cached by the pass above would still be used.
    panel->invalidateLayout();
    panel->setLayoutSize({210, 40, true, true});
    panel->updateLayout(true);
    EXPECT_EQ(panel->getFirstPanel()->getLayoutSize(), (SLayoutSize{100, 40, false, true}));
    EXPECT_EQ(bar()->getLayoutSize(), (SLayoutSize{10, 40, true, true}));
}

TEST_F(SplitPanelLayout, reportsAChangeWhenAnyOfTheThreeDoes)
{
    layOut({210, 40});
    EXPECT_FALSE(panel->updateLayout(false));
    barCore()->layoutChanges = {true};
    EXPECT_TRUE(panel->updateLayout(false));
    log().take();
    // A change reported by one child mustn't cut short the layout of another, so the log has to
    // hold the first panel's pass as well.
    secondCore()->layoutChanges = {true};
    EXPECT_TRUE(panel->updateLayout(true));
    const auto lines = log().take("first updateLayout");
    EXPECT_EQ(lines.size(), 1U) << "the first panel is laid out too";
}

TEST_F(SplitPanelLayout, minimumSizesAreCachedUntilTheLayoutIsInvalidated)
{
    setMinimumSizes({50, 0}, {});
    layOut({210, 20});
    // Written straight to the core, since setMinimumSizes would invalidate the layout itself. A
    // share of 0.5 gives 100, above the cached 50 but below the new 150, so the width tells which
    // minimum was used.
    firstCore()->sizeLimitAnswers[sizeTypeMinimum] = {150, 0, true, true};
    layOut({210, 20});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 100) << "the cached minimum is used";
    panel->invalidateLayout();
    layOut({210, 20});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 150);
}

TEST_F(SplitPanelLayout, aMinimumNotFullyKnownIsReadAgainOnEveryPass)
{
    // One flag is false, so this answer isn't cached and the next pass picks up 150 without an
    // invalidation.
    firstCore()->sizeLimitAnswers[sizeTypeMinimum] = {50, 0, true, false};
    panel->invalidateLayout();
    layOut({210, 20});
    firstCore()->sizeLimitAnswers[sizeTypeMinimum] = {150, 0, true, true};
    layOut({210, 20});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 150);
}

struct SLimitCase {
    const char* name;
    int32_t orientation;
    int32_t splitType;
    double position;
    SLayoutSize first;
    SLayoutSize second;
    SLayoutSize limit;
};

// Along the split the limit is first, bar and second, 50 + 10 + 70 = 130, and across it the
// larger, 40. A fixed panel counts with its position if that is more than its minimum: 250 + 10 +
// 70 = 330, while 20 gives way to 50. The fraction is dropped, so 100.7 adds 100 to 30 + 10 for
// 140. A flag is true only if both panels set it, and a sum past the int32_t range ends at its
// maximum.
const SLimitCase limitCases[] = {
    {"sideBySideAddsWidths",
     horz,
     proportional,
     0.5,
     {50, 30, true, true},
     {70, 40, true, true},
     {130, 40, true, true}},
    {"oneAboveTheOtherAddsHeights",
     vert,
     proportional,
     0.5,
     {50, 30, true, true},
     {70, 40, true, true},
     {70, 80, true, true}},
    {"aFixedFirstNeedsItsExtent",
     horz,
     fixedFirst,
     250,
     {50, 30, true, true},
     {70, 40, true, true},
     {330, 40, true, true}},
    {"aFixedSecondNeedsItsExtent",
     vert,
     fixedSecond,
     100.7,
     {50, 30, true, true},
     {70, 40, true, true},
     {70, 140, true, true}},
    {"aFixedExtentBelowTheMinimumChangesNothing",
     horz,
     fixedFirst,
     20,
     {50, 30, true, true},
     {70, 40, true, true},
     {130, 40, true, true}},
    {"flagsAreSetWhenBothPanelsSetThem",
     horz,
     proportional,
     0.5,
     {50, 30, false, true},
     {70, 40, true, false},
     {130, 40, false, false}},
    // Regression: minimums of 2^30 each overflowed their sum.
    {"aSumBeyondTheIntegerRangeStopsAtItsEnd",
     horz,
     proportional,
     0.5,
     {1 << 30, 30, true, true},
     {1 << 30, 40, true, true},
     {std::numeric_limits<int32_t>::max(), 40, true, true}},
};

// A collapsed panel is hidden, so that nothing in it takes the focus, and
// its minimum is left out; both come back once the position gives it room.
TEST_F(SplitPanelLayout, aCollapsedPanelIsHiddenAndItsMinimumLeftOut)
{
    panel->setSplitType(ISplitPanel::SplitFixedFirst);
    setMinimumSizes({120, 30}, {40, 10});
    panel->setSplitPosition(0);
    panel->invalidateLayout();
    layOut({310, 50});
    EXPECT_FALSE(panel->getFirstPanel()->isVisible());
    EXPECT_TRUE(panel->getSecondPanel()->isVisible());
    // Just the bar and the second panel count: 10 + 40 = 50 wide, and the height is 10 rather than
    // the first panel's 30.
    EXPECT_EQ(panel->getSizeLimit(sizeTypeMinimum), (SLayoutSize{50, 10, true, true}));

    panel->setSplitPosition(200);
    panel->invalidateLayout();
    layOut({310, 50});
    EXPECT_TRUE(panel->getFirstPanel()->isVisible());
    EXPECT_EQ(panel->getFirstPanel()->getRect(), (CRect{0, 0, 200, 50}));
    // The first panel is back with the larger of 200 and 120, so the width is 200 + 10 + 40 = 250,
    // and its 30 is the larger height.
    EXPECT_EQ(panel->getSizeLimit(sizeTypeMinimum), (SLayoutSize{250, 30, true, true}));
}

class SplitPanelMinimumTable : public SplitPanelFixture, public testing::WithParamInterface<SLimitCase> {};

TEST_P(SplitPanelMinimumTable, addsTheMinimumsAlongAndTakesTheLargerAcross)
{
    const SLimitCase& c = GetParam();
    panel->setOrientation(c.orientation);
    panel->setSplitType(c.splitType);
    panel->setSplitPosition(c.position);
    // setMinimumSizes would set both flags to true, and one case needs false ones. The answers are
    // therefore written directly, which makes the invalidation below necessary.
    firstCore()->sizeLimitAnswers[sizeTypeMinimum] = c.first;
    secondCore()->sizeLimitAnswers[sizeTypeMinimum] = c.second;
    panel->invalidateLayout();
    EXPECT_EQ(panel->getSizeLimit(sizeTypeMinimum), c.limit);
}

INSTANTIATE_TEST_SUITE_P(SplitPanelLayout, SplitPanelMinimumTable, testing::ValuesIn(limitCases),
                         testsupport::SCaseName());

// Regression: the extent less a bar of 2^30 overflowed.
TEST_F(SplitPanelLayout, aHugeBarInANegativeExtentLeavesNoRoom)
{
    panel->setBarSize(1 << 30);
    // The extent less the bar is -2^31 - 10, just below the int32_t range. Wrapped around, it
    // would look like a large positive room.
    layOut({-(1 << 30) - 10, 20});
    EXPECT_EQ(panel->getFirstPanel()->getRect(), (CRect{0, 0, 0, 20}));
    EXPECT_EQ(bar()->getRect(), (CRect{0, 0, 1 << 30, 20}));
    EXPECT_EQ(panel->getSecondPanel()->getRect(), (CRect{1 << 30, 0, 0, 20}));
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), 0.5);
}

TEST_F(SplitPanelLayout, preferredAndMaximumComeFromTheSubPanelsOfThatType)
{
    firstCore()->sizeLimitAnswers[sizeTypePreferred] = {200, 30, true, true};
    secondCore()->sizeLimitAnswers[sizeTypePreferred] = {100, 50, true, true};
    EXPECT_EQ(panel->getSizeLimit(sizeTypePreferred), (SLayoutSize{310, 50, true, true}));
    firstCore()->sizeLimitAnswers[sizeTypeMaximum] = {400, 300, true, true};
    secondCore()->sizeLimitAnswers[sizeTypeMaximum] = {500, 200, true, true};
    EXPECT_EQ(panel->getSizeLimit(sizeTypeMaximum), (SLayoutSize{910, 300, true, true}));
}

// Regression: an unlimited maximum (-1) was summed with the bar into a
// small limit, and a fixed extent turned it into a limit.
TEST_F(SplitPanelLayout, anUnlimitedMaximumStaysUnlimited)
{
    panel->setSplitType(ISplitPanel::SplitFixedFirst);
    panel->setSplitPosition(250);
    const P<testsupport::CRecordingLayout> unlimited = adopt(new testsupport::CRecordingLayout);
    // Here -1 means no limit. It has to win over the second panel's finite maximum and over the
    // fixed extent of 250.
    unlimited->sizeLimit = {-1, -1, true, true};
    panel->getFirstPanel()->setLayout(unlimited.get());
    firstCore()->sizeLimitAnswers[sizeTypeMaximum] = {-1, -1, true, true};
    // Stops here if the first panel itself isn't unlimited, as the check below would then say
    // nothing about the split panel.
    ASSERT_EQ(panel->getFirstPanel()->getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
    secondCore()->sizeLimitAnswers[sizeTypeMaximum] = {500, 200, true, true};
    EXPECT_EQ(panel->getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
    panel->getFirstPanel()->setLayout(nullptr);
    firstCore()->sizeLimitAnswers[sizeTypeMaximum] = {100, 300, true, true};
    // With a finite maximum the fixed extent counts again: the larger of 250 and 100, plus 10 and
    // 500, makes 760.
    EXPECT_EQ(panel->getSizeLimit(sizeTypeMaximum), (SLayoutSize{760, 300, true, true}));
}

}
