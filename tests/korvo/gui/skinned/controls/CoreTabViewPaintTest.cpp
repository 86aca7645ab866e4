// The skinned tab view core's drawing: backgrounds in the view's states,
// the active tab last, tab texts through the page, and plain tabs.
#include "CoreTabViewTestSupport.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using namespace skintest;

namespace {

using TabViewPaint = TabViewCoreTest;
using Pictures = std::vector<std::string>;

TEST_F(TabViewPaint, drawsTheBackgroundsInTheViewStateAndTheActiveTabLast)
{
    CTabViewSkin& skin = viewSkin();
    skin.contentAreaBackground = areaSkin("content_");
    skin.tabAreaBackground = areaSkin("strip_");
    addTabSkin("", {60, 20});
    CCoreTabView& core = makeView({"One", "Two"});
    view->setActivePageIndex(0);
    // Painting goes from back to front: content, strip, inactive tabs, active tab. The content
    // picture is at y 20, below the 20 high strip.
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"content_normal@0,20", "strip_normal@0,0", "inactive_normal@60,0", "active_normal@0,0"}));

    // Only the enter event is sent, with no move over a tab, so the backgrounds turn to hover
    // while both tabs stay normal.
    cross(core, mouseEntered);
    EXPECT_EQ(paintedPictures(core),
              (Pictures{"content_hover@0,20", "strip_hover@0,0", "inactive_normal@60,0", "active_normal@0,0"}));

    // The pointer is still inside, so this also shows that disabled wins over hover for the
    // backgrounds. The tabs keep their normal pictures.
    view->setEnabled(false);
    EXPECT_EQ(
        paintedPictures(core),
        (Pictures{"content_disabled@0,20", "strip_disabled@0,0", "inactive_normal@60,0", "active_normal@0,0"}));
}

TEST_F(TabViewPaint, drawsThePageTextThroughTheTabsTextLayers)
{
    const P<CTabSkin> tabSkin = addTabSkin("", {60, 20});
    // State 2 is "inactive_normal" in the fixture's state names. No page is made active, so both
    // tabs draw this layer. They share one skin, so the differing texts must come from the pages.
    tabSkin->layers().addStateLayer(2, adopt(new CTextLayer(2)));
    CCoreTabView& core = makeView({"One", "Two"});
    std::vector<std::string> texts;
    // Keeps the calls that begin with drawText and cuts each at its first quote, so positions and
    // text layout do not matter to the comparison.
    for (const std::string& call : paintCalls(core))
        if (call.rfind("drawText", 0) == 0)
            texts.push_back(call.substr(call.find('"')));
    EXPECT_EQ(texts, (std::vector<std::string>{"\"One\"", "\"Two\""}));

    // The core already exists, so the next paint must use the page's current text rather than one
    // taken when the tab was made.
    view->getPage(1)->setText(String::fromLatin1Literal("Changed"));
    texts.clear();
    for (const std::string& call : paintCalls(core))
        if (call.rfind("drawText", 0) == 0)
            texts.push_back(call.substr(call.find('"')));
    EXPECT_EQ(texts, (std::vector<std::string>{"\"One\"", "\"Changed\""}));
}

TEST_F(TabViewPaint, drawsPlainTabsWithoutASkin)
{
    CCoreTabView& core = makeView({"One", "Two"});
    view->setActivePageIndex(1);
    const CSize one = host->CVirtualWindowParent::getTextExtent(String::fromLatin1Literal("One"), {}, 0);
    const CSize two = host->CVirtualWindowParent::getTextExtent(String::fromLatin1Literal("Two"), {}, 0);
    // Both tabs share the height of the taller text plus 4, and the second starts where the first
    // ends, without overlap.
    const int32_t height = std::max(one.height, two.height) + 4;
    const std::string first = testsupport::recording::text(CRect{0, 0, one.width + 4, height});
    const std::string second = testsupport::recording::text(CRect{one.width + 4, 0, two.width + 4, height});
    std::vector<std::string> calls;
    // Font and state calls are left out, so the expected list holds just colours, shapes and texts
    // in their exact order.
    for (const std::string& call : paintCalls(core))
        if (call.rfind("setFont", 0) != 0 && call.rfind("saveState", 0) != 0 && call.rfind("restoreState", 0) != 0)
            calls.push_back(call);
    // The whole view is filled white first. Both tabs are filled white too; only the frame tells
    // them apart, blue for the active page 1 and black for page 0.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"setColor #FFFFFF", "fillRect 0,0,300,200", "setColor #FFFFFF",
                                        "fillRect " + first, "setColor #000000", "drawRect " + first,
                                        "drawTextInRect " + first + " \"One\" 0.5 0.5 noclip", "setColor #FFFFFF",
                                        "fillRect " + second, "setColor #0000FF", "drawRect " + second,
                                        "drawTextInRect " + second + " \"Two\" 0.5 0.5 noclip"}));

    cross(core, mouseEntered);
    // The point 1,1 lies in the first tab, which is inactive because page 1 is active.
    move(core, {1, 1});
    calls.clear();
    // Collects every switch to grey but only the first tab's fill, so a second grey tab would add
    // an entry and fail the comparison.
    for (const std::string& call : paintCalls(core))
        if (call.rfind("fillRect " + first, 0) == 0 || call.rfind("setColor #C0C0C0", 0) == 0)
            calls.push_back(call);
    EXPECT_EQ(calls, (std::vector<std::string>{"setColor #C0C0C0", "fillRect " + first}))
        << "an inactive tab under the pointer is light grey";
}

}
