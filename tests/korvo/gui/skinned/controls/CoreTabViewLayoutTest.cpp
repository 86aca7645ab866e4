// The skinned tab view core's geometry: where the tab area, the tabs and
// the content window go for each placement and alignment, and the sizes
// it converts and asks for.
#include "CoreTabViewTestSupport.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using namespace skintest;

namespace {

using TabViewLayout = TabViewCoreTest;

// The first four values are left, top, right and bottom, so tabs in a column overlap by 5 at each
// end: 20 high tabs step by 10.
constexpr SFactorMargins endOverlap{0, 5, 0, 5, 0, 0, 0, 0};

std::string text(const CRect& rect)
{
    return testsupport::recording::text(rect);
}

// Three 60 x 20 tabs, none active, in a 300 x 200 view: every tab is drawn
// in page order at its corner.
TEST_F(TabViewLayout, placesTheTabsAndTheContentForEachPlacementAndAlignment)
{
    struct Case {
        const char* name;
        int32_t placement;
        // Names the side of the strip the tabs gather at: left or right for a row, top or bottom
        // for a column.
        int32_t alignment;
        SFactorMargins overlap;
        SMargins tabAreaMargins;
        SMargins contentMargins;
        std::vector<std::string> tabs;
        const char* contentWindow;
    };
    // Three tabs with two overlaps of 10 are 160 long in a row, so right alignment starts at 300 -
    // 160 = 140. In a column they are 40 long, so bottom alignment starts at 200 - 40 = 160. In
    // the margins case the strip is 2 + 20 + 1 = 23 high; the content starts at y 23 + 6 = 29 and
    // is 300 - 12 = 288 wide and 200 - 23 - 14 = 163 high.
    const Case cases[] = {
        {"top, left: tabs overlap by 5 on each side",
         tabSideTop,
         tabSideLeft,
         sideOverlap,
         {},
         {},
         {"inactive_normal@0,0", "inactive_normal@50,0", "inactive_normal@100,0"},
         "0,20,300,180"},
        {"top, right: the last page's tab at the far end",
         tabSideTop,
         tabSideRight,
         sideOverlap,
         {},
         {},
         {"inactive_normal@140,0", "inactive_normal@190,0", "inactive_normal@240,0"},
         "0,20,300,180"},
        {"bottom, left: the tab area at the bottom",
         tabSideBottom,
         tabSideLeft,
         sideOverlap,
         {},
         {},
         {"inactive_normal@0,180", "inactive_normal@50,180", "inactive_normal@100,180"},
         "0,0,300,180"},
        {"left, top: a column on the left",
         tabSideLeft,
         tabSideTop,
         endOverlap,
         {},
         {},
         {"inactive_normal@0,0", "inactive_normal@0,10", "inactive_normal@0,20"},
         "60,0,240,200"},
        {"right, bottom: a column on the right, the last at the bottom",
         tabSideRight,
         tabSideBottom,
         endOverlap,
         {},
         {},
         {"inactive_normal@240,160", "inactive_normal@240,170", "inactive_normal@240,180"},
         "0,0,240,200"},
        {"top, left with tab-area and content margins",
         tabSideTop,
         tabSideLeft,
         sideOverlap,
         {3, 2, 4, 1},
         {5, 6, 7, 8},
         {"inactive_normal@3,2", "inactive_normal@53,2", "inactive_normal@103,2"},
         "5,29,288,163"},
    };
    for (const Case& test : cases) {
        package->sets.clear();
        // Drops the cached kind skin together with the cleared sets, so that no placement or
        // margin carries over from the case before.
        viewSkinReset();
        CTabViewSkin& skin = viewSkin();
        skin.tabPlacement = test.placement;
        skin.tabAlignment = test.alignment;
        skin.tabAreaMargins = test.tabAreaMargins;
        skin.contentAreaMargins = test.contentMargins;
        addTabSkin("", {60, 20}, test.overlap);
        CCoreTabView& core = makeView({"One", "Two", "Three"});

        EXPECT_EQ(paintedPictures(core), test.tabs) << test.name;
        // The text form is x, y, width, height, not two corners.
        EXPECT_EQ(text(view->getContentWindow()->getRect()), test.contentWindow) << test.name;
        panel->removeChild(view.get());
    }
}

TEST_F(TabViewLayout, stretchesTheTabsToTheStripAcrossTheirRow)
{
    viewSkin();
    addTabSkin("", {60, 20});
    // A second skin under its own id; its prefix tells in the painted names which skin a tab used.
    addTabSkin("tall", {40, 30}, {}, "tall_");
    CCoreTabView& core = makeView({"One", "Two"});
    // The id picks the tab skin. It changes after the core is made, so the core has to choose the
    // skin anew and lay out again.
    view->getPage(1)->setID(String::fromLatin1Literal("tall"));

    // The row is as high as the tallest tab.
    EXPECT_EQ(paintedPictures(core), (std::vector<std::string>{"inactive_normal@0,0", "tall_inactive_normal@60,0"}));
    // Painted entries give only corners, so the row height of 30 shows here: the content starts at
    // 30 and keeps 200 - 30 = 170.
    EXPECT_EQ(text(view->getContentWindow()->getRect()), "0,30,300,170");
}

TEST_F(TabViewLayout, followsPagesInsertedRemovedAndRenamedLater)
{
    viewSkin();
    addTabSkin("", {60, 20});
    addTabSkin("wide", {90, 20}, {}, "wide_");
    // The core is made for an empty view here, so each page reaches it as a later insertion.
    CCoreTabView& core = makeView({"One", "Two"}, {0, 0, 300, 200}, true);
    EXPECT_EQ(paintedPictures(core), (std::vector<std::string>{"inactive_normal@0,0", "inactive_normal@60,0"}));

    view->insertPage(0, view->createPage(String::fromLatin1Literal("Zero")).get());
    // The new first tab becomes 90 wide, which moves the two old tabs to 90 and 150.
    view->getPage(0)->setID(String::fromLatin1Literal("wide"));
    EXPECT_EQ(
        paintedPictures(core),
        (std::vector<std::string>{"wide_inactive_normal@0,0", "inactive_normal@90,0", "inactive_normal@150,0"}));

    // Removes "One"; "Two" moves up from 150 to 90.
    view->removePageAt(1);
    EXPECT_EQ(paintedPictures(core), (std::vector<std::string>{"wide_inactive_normal@0,0", "inactive_normal@90,0"}));

    // With no tabs and no tab-area margins the strip takes no height, so the content window gets
    // the whole view.
    view->removeAllPages();
    EXPECT_TRUE(paintedPictures(core).empty());
    EXPECT_EQ(text(view->getContentWindow()->getRect()), "0,0,300,200");
}

// Tab area need (167, 23) on top or (67, 43) on the left; content margins
// (12, 14) in sum.
TEST_F(TabViewLayout, convertsClientAndWindowSizesAndAsksForTheTabsAndMargins)
{
    struct Case {
        const char* name;
        int32_t placement;
        SFactorMargins overlap;
        CSize client;
        CSize window;
        // The client size that a 300 x 200 window leaves, not a window size.
        CSize windowFor300x200;
        SLayoutSize limit;
    };
    // On top, a client of 100 x 50 needs max(100 + 12, 167) = 167 by 50 + 14 + 23 = 87. On the
    // left, the strip adds to the width and the tabs bound the height: a client 10 high needs
    // max(10 + 14, 43) = 43. The limits follow the same sums with an empty client, as in 23 + 14 =
    // 37 for the height on top.
    const Case cases[] = {
        {"top, narrow client: as wide as the tabs",
         tabSideTop,
         sideOverlap,
         {100, 50},
         {167, 87},
         {288, 163},
         {167, 37, true, true}},
        {"top, wide client", tabSideTop, sideOverlap, {200, 50}, {212, 87}, {288, 163}, {167, 37, true, true}},
        {"left, high client", tabSideLeft, endOverlap, {100, 30}, {179, 44}, {221, 186}, {79, 43, true, true}},
        {"left, low client: as high as the tabs",
         tabSideLeft,
         endOverlap,
         {100, 10},
         {179, 43},
         {221, 186},
         {79, 43, true, true}},
    };
    for (const Case& test : cases) {
        package->sets.clear();
        viewSkinReset();
        CTabViewSkin& skin = viewSkin();
        skin.tabPlacement = test.placement;
        skin.tabAlignment = test.placement == tabSideTop ? tabSideLeft : tabSideTop;
        skin.tabAreaMargins = {3, 2, 4, 1};
        skin.contentAreaMargins = {5, 6, 7, 8};
        addTabSkin("", {60, 20}, test.overlap);
        CCoreTabView& core = makeView({"One", "Two", "Three"});

        EXPECT_EQ(core.clientToWindowSize(test.client), test.window) << test.name;
        EXPECT_EQ(core.windowToClientSize({300, 200}), test.windowFor300x200) << test.name;
        // With a skin all three size types give the same limit, the maximum included.
        for (int32_t type : {sizeTypeMinimum, sizeTypePreferred, sizeTypeMaximum})
            EXPECT_EQ(core.getSizeLimit(type), test.limit) << test.name << ", size type " << type;
        panel->removeChild(view.get());
    }
}

TEST_F(TabViewLayout, asksForThePageTextsWithoutASkin)
{
    // No skin was added to the set, so the core measures the page texts instead of pictures.
    CCoreTabView& core = makeView({"Alpha", "Be"});
    // The qualified name calls this class's own version and bypasses any override in the host.
    const CSize alpha = host->CVirtualWindowParent::getTextExtent(String::fromLatin1Literal("Alpha"), {}, 0);
    const CSize be = host->CVirtualWindowParent::getTextExtent(String::fromLatin1Literal("Be"), {}, 0);
    // Each plain tab adds 4 to its text in both directions: the widths add up to 8 extra for two
    // tabs, while the height takes the taller text once.
    const SLayoutSize needed{alpha.width + be.width + 8, std::max(alpha.height, be.height) + 4, true, true};
    // If the host measured every text as empty, the comparisons below could still match; this
    // rules that out.
    EXPECT_GT(needed.width, 8) << "the host measures text";
    EXPECT_EQ(core.getSizeLimit(sizeTypeMinimum), needed);
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), needed);
    // Unlike with a skin, the maximum is -1 in both directions rather than the needed size.
    EXPECT_EQ(core.getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
    EXPECT_EQ(text(view->getContentWindow()->getRect()),
              "0," + std::to_string(needed.height) + ",300," + std::to_string(200 - needed.height));
}

}
