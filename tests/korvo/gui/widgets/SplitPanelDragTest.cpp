/*
 * Tests what dragging the bar of a split panel does to the split position, the bar's place and the
 * registered callbacks. A test runs layOut first, because dragBarTo turns a target coordinate into
 * a mouse offset from the bar's present rectangle, and drag then fires that offset at the bar's
 * recording core. Apart from the test without room, the extent along the split is 210, which less
 * the ten pixel bar leaves 200 to share, so a bar at 150 means a proportional position of 0.75.
 */
#include "SplitPanelFixture.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using splitpaneltest::SplitPanelFixture;
using testsupport::EDragPhase;

namespace {

// Notes every call: its name, the split position and where the bar was.
class CSplitWatcher : public CObject {
public:
    CSplitWatcher(std::string name, std::vector<std::string>& heard) : m_name(std::move(name)), m_heard(heard) {}

    // Reads the position from the sender while the callback runs, so the note shows whether the
    // new position was stored before the callbacks were called. std::to_string writes six
    // decimals, hence 0.750000.
    void onSplit(IBase* sender)
    {
        ISplitPanel* panel = cast<ISplitPanel>(sender);
        m_heard.push_back(m_name + " " + std::to_string(panel->getSplitPosition()));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_heard;
};

class SplitPanelDrag : public SplitPanelFixture {
protected:
    // Grabs the bar at (3, 7) of its own and moves the mouse by the offset.
    void drag(EDragPhase phase, CPoint offset)
    {
        barCore()->fireDrag(phase, {3, 7}, {3 + offset.x, 7 + offset.y}, 0);
    }
    // Drags the bar's leading edge to the coordinate along the split.
    void dragBarTo(int32_t coordinate)
    {
        // Needs a layout beforehand, as the offset is counted from where the bar is now: with the
        // bar at 100, a target of 150 gives 50.
        const CRect at = bar()->getRect();
        const bool vertical = panel->getOrientation() == ISplitPanel::OrientVert;
        drag(EDragPhase::moved, vertical ? CPoint{0, coordinate - at.y} : CPoint{coordinate - at.x, 0});
    }
};

// Regression: the proportional drag measured its share over the whole
// width while the layout used the width less the bar, so the bar drifted
// away from the grabbed point.
TEST_F(SplitPanelDrag, theBarStaysUnderTheGrabbedPoint)
{
    for (const int32_t orientation : {ISplitPanel::OrientHorz, ISplitPanel::OrientVert}) {
        panel->setOrientation(orientation);
        for (const int32_t type :
             {ISplitPanel::SplitProportional, ISplitPanel::SplitFixedFirst, ISplitPanel::SplitFixedSecond}) {
            panel->setSplitType(type);
            layOut(orientation == ISplitPanel::OrientVert ? CSize{40, 210} : CSize{210, 40});
            // Each drag starts where the one before left the bar, so they go both ways.
            // Proportionally, 37 is held as 37 / 200 = 0.185 and must come back from the layout as
            // 37.
            for (const int32_t target : {150, 37, 190, 1}) {
                dragBarTo(target);
                const CRect at = bar()->getRect();
                EXPECT_EQ(orientation == ISplitPanel::OrientVert ? at.y : at.x, target)
                    << "orientation " << orientation << " type " << type;
            }
        }
    }
}

struct SClampCase {
    const char* name;
    int32_t splitType;
    int32_t target;
    // In the unit of the split type: a share of the room from 0 to 1, or the pixels of the fixed
    // panel.
    double position;
    int32_t barAt;
};

// For a fixed second panel the position counts from the far end: a bar at 60 leaves it 200 - 60 =
// 140.
const SClampCase clampCases[] = {
    {"proportionalBeforeTheStart", ISplitPanel::SplitProportional, -40, 0, 0},
    {"proportionalBeyondTheEnd", ISplitPanel::SplitProportional, 500, 1.0, 200},
    {"proportionalInside", ISplitPanel::SplitProportional, 50, 0.25, 50},
    {"fixedFirstBeforeTheStart", ISplitPanel::SplitFixedFirst, -5, 0, 0},
    {"fixedFirstBeyondTheEnd", ISplitPanel::SplitFixedFirst, 500, 200, 200},
    {"fixedSecondBeforeTheStart", ISplitPanel::SplitFixedSecond, -5, 200, 0},
    {"fixedSecondBeyondTheEnd", ISplitPanel::SplitFixedSecond, 500, 0, 200},
    {"fixedSecondInside", ISplitPanel::SplitFixedSecond, 60, 140, 60},
};

class SplitPanelDragClamping : public SplitPanelDrag, public testing::WithParamInterface<SClampCase> {};

TEST_P(SplitPanelDragClamping, stopsAtZeroAndAtTheExtentLessTheBar)
{
    const SClampCase& c = GetParam();
    panel->setSplitType(c.splitType);
    // Either value puts the bar at 100, so each case drags from the middle.
    panel->setSplitPosition(c.splitType == ISplitPanel::SplitProportional ? 0.5 : 100);
    layOut({210, 40});
    dragBarTo(c.target);
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), c.position);
    EXPECT_EQ(bar()->getRect().x, c.barAt);
}

INSTANTIATE_TEST_SUITE_P(SplitPanelDrag, SplitPanelDragClamping, testing::ValuesIn(clampCases),
                         testsupport::SCaseName());

TEST_F(SplitPanelDrag, callsTheCallbacksNewestFirstThenLaysOutAndRedraws)
{
    std::vector<std::string> heard;
    const P<CSplitWatcher> older = adopt(new CSplitWatcher("older", heard));
    const P<CSplitWatcher> newer = adopt(new CSplitWatcher("newer", heard));
    addCallback(panel->getCallbacks(), makeMethodCallback(older.get(), &CSplitWatcher::onSplit));
    addCallback(panel->getCallbacks(), makeMethodCallback(newer.get(), &CSplitWatcher::onSplit));
    layOut({210, 40});
    log().take();

    dragBarTo(150);
    EXPECT_EQ(heard, (std::vector<std::string>{"newer 0.750000", "older 0.750000"}));
    EXPECT_EQ(log().take("split redraw"), (std::vector<std::string>{"split redraw all false"}));
    EXPECT_EQ(panel->getSecondPanel()->getRect(), (CRect{160, 0, 50, 40}));

    // The watchers' handles and heard end with this test body, before the fixture's panel does, so
    // the callbacks are taken out while both still exist.
    clearCallbacks(panel->getCallbacks());
}

TEST_F(SplitPanelDrag, aDragToTheStoredPositionChangesNothing)
{
    std::vector<std::string> heard;
    const P<CSplitWatcher> watcher = adopt(new CSplitWatcher("watcher", heard));
    addCallback(panel->getCallbacks(), makeMethodCallback(watcher.get(), &CSplitWatcher::onSplit));
    layOut({210, 40});
    log().take();

    dragBarTo(100);
    // An offset across a side by side split moves nothing along it.
    drag(EDragPhase::moved, {0, 25});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(log().take(), std::vector<std::string>{}) << "no layout and no redraw";

    clearCallbacks(panel->getCallbacks());
}

TEST_F(SplitPanelDrag, aStartedDragMovesTheBarAndAnEndedOneDoesNot)
{
    layOut({210, 40});
    drag(EDragPhase::started, {20, 0});
    EXPECT_EQ(bar()->getRect().x, 120);
    // Taken as a move, this offset would put the bar at 180.
    drag(EDragPhase::ended, {60, 0});
    EXPECT_EQ(bar()->getRect().x, 120);
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), 0.6);
}

TEST_F(SplitPanelDrag, withoutRoomAProportionalDragTakesZero)
{
    // The bar fills the whole width, so the share would be divided by a room of zero. The drag
    // stores 0, whereas a layout without room keeps the position it had.
    layOut({10, 40});
    drag(EDragPhase::moved, {4, 0});
    EXPECT_EQ(panel->getSplitPosition(), 0.0);
    EXPECT_FALSE(std::isnan(panel->getSplitPosition()));
}

}
