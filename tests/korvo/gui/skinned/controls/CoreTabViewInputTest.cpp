// The skinned tab view core's input: presses that pick pages, the pointer
// over the tabs, and the view disabled.
#include "CoreTabViewTestSupport.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using namespace skintest;

namespace {

using TabViewInput = TabViewCoreTest;

// Tabs 60 x 20 at x 0, 50 and 100 overlapping by 10; hit rectangles less
// the core margins.
TEST_F(TabViewInput, pressPicksEveryTabHitInPageOrderTheLastWinning)
{
    // The button and action go straight into the mouse event; the expected value is the page index
    // after it, where -1 means no page is active.
    struct Case {
        const char* name;
        SFactorMargins coreMargins;
        int32_t active;
        CPoint point;
        int32_t button;
        int32_t action;
        int32_t expected;
    };
    // With 60 wide tabs stepping by 50, x 55 lies in tab 0 (0 to 60) and tab 1 (50 to 110). A left
    // core margin of 10 moves tab 1's hit rectangle to start at 60, so only tab 0 answers. With
    // page 1 active, the press first picks page 0; page 1 is then no longer active, is asked in
    // its turn and wins again.
    const Case cases[] = {
        {"a tab alone", {}, -1, {20, 10}, 0, 0, 0},
        {"the right edge counts", {}, -1, {160, 20}, 0, 0, 2},
        {"two overlapping tabs: the later page wins", {}, -1, {55, 10}, 0, 0, 1},
        {"core margins leave the overlap to one tab", {10, 0, 0, 0, 0, 0, 0, 0}, -1, {55, 10}, 0, 0, 0},
        {"the active tab is skipped, then asked for again", {}, 1, {55, 10}, 0, 0, 1},
        {"outside the tabs", {}, 1, {200, 10}, 0, 0, 1},
        {"the right button", {}, -1, {20, 10}, 1, 0, -1},
        {"the release", {}, -1, {20, 10}, 0, 1, -1},
    };
    for (const Case& test : cases) {
        package->sets.clear();
        // The fixture caches the kind skin. Without the reset, addTabSkin would extend the old
        // skin, and no new set "tabs" would be made after the clear.
        viewSkinReset();
        addTabSkin("", {60, 20}, sideOverlap)->coreMargins = test.coreMargins;
        CCoreTabView& core = makeView({"One", "Two", "Three"});
        view->setActivePageIndex(test.active);
        press(core, test.point, test.button, test.action);
        EXPECT_EQ(view->getActivePageIndex(), test.expected) << test.name;
        // Must come before the next round, because makeView overwrites the member that names this
        // view.
        panel->removeChild(view.get());
    }
}

// Kept on purpose: a disabled view still turns a press into a page change.
TEST_F(TabViewInput, pressChangesThePageAlsoWhileDisabled)
{
    // Without overlap the second tab covers x 60 to 120, so the press at 70 hits it alone.
    addTabSkin("", {60, 20});
    CCoreTabView& core = makeView({"One", "Two"});
    view->setEnabled(false);
    press(core, {70, 10});
    EXPECT_EQ(view->getActivePageIndex(), 1);
}

TEST_F(TabViewInput, pointerMovesTheHoverStateFromTabToTab)
{
    addTabSkin("", {60, 20});
    CCoreTabView& core = makeView({"One", "Two", "Three"});
    view->setActivePageIndex(0);
    using Pictures = std::vector<std::string>;
    // The enter event comes first, as it would from a host; the moves then choose the tab that
    // shows hover.
    cross(core, mouseEntered);
    move(core, {70, 10});
    // The active tab is painted last, so page 0 ends the list although it stands at x 0.
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"inactive_hover@60,0", "inactive_normal@120,0", "active_normal@0,0"}));
    move(core, {130, 10});
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"inactive_normal@60,0", "inactive_hover@120,0", "active_normal@0,0"}));
    move(core, {10, 10});
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"inactive_normal@60,0", "inactive_normal@120,0", "active_hover@0,0"}));
    cross(core, mouseLeft);
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"inactive_normal@60,0", "inactive_normal@120,0", "active_normal@0,0"}));

    // The pointer has left by now, so the enter and move below reach a view that is already
    // disabled.
    view->setEnabled(false);
    cross(core, mouseEntered);
    move(core, {70, 10});
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"inactive_normal@60,0", "inactive_normal@120,0", "active_normal@0,0"}))
        << "a disabled view keeps its tabs' states";
    view->setEnabled(true);
    // No mouse event is sent after enabling, so the hover at 60,0 shows that the pointer position
    // given while disabled takes effect now.
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"inactive_hover@60,0", "inactive_normal@120,0", "active_normal@0,0"}));
}

// Guards against a core made for a view with an active page showing none.
TEST_F(TabViewInput, takesTheActivePageOfTheFrontWhenMade)
{
    addTabSkin("", {60, 20});
    // Built by hand since makeView puts the view on the panel itself, which leaves no moment to
    // activate a page before the core exists.
    view = adopt(new CTabView(nullptr, nullptr));
    view->setRect({0, 0, 300, 200});
    addPages({"One", "Two"});
    view->setActivePageIndex(1);
    // Adding the view to the panel makes the core, so the page must already be active here.
    panel->addChild(view.get(), nullptr);
    EXPECT_EQ(paintedPictures(*factory->made),
              (std::vector<std::string>{"inactive_normal@0,0", "active_normal@60,0"}));
}

}
