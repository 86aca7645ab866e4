/*
 * Builds sliders, drop lists and tab views from XML and compares their state with the attributes
 * and child elements. Sliders read plain attributes, drop lists turn entry elements into list
 * items, and tab views turn page elements into windows that hold the widgets nested in them. How
 * strictly input is treated differs: a slider skips values it cannot use, whereas an unknown page
 * layout stops the build with an error.
 */
#include "GUIBuilderTestSupport.h"

#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/widgets/CDropList.h"
#include "korvo/gui/widgets/CSliderBar.h"
#include "korvo/gui/widgets/CTabView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::utf8;

namespace {

using SliderDropListTabViewKinds = GUIBuilderTest;

TEST_F(SliderDropListTabViewKinds, aSliderTakesItsSettings)
{
    loadMain("<root><sliderbar id='slider' barheightfactor='1.5' stepsize='0.25' maxpos='10' tickmarkdelta='2'"
             " orient='Vert'/><sliderbar id='plain'/></root>");
    const P<CSliderBar> slider = mustCast<CSliderBar>(build("slider", frame.get()).get());
    EXPECT_EQ(slider->getBarHeightFactor(), 1.5);
    EXPECT_EQ(slider->getStepSize(), 0.25);
    EXPECT_EQ(slider->getMaxPosition(), 10.0);
    EXPECT_EQ(slider->getTickMarkDelta(), 2.0);
    EXPECT_EQ(slider->getOrientation(), sliderVertical);
    EXPECT_TRUE(slider->hasCore());

    // The second slider has no settings, which pins the values that remain when attributes are
    // absent: factor 1, step 0, maximum 1, tick delta 0 and horizontal.
    const P<CSliderBar> plain = mustCast<CSliderBar>(build("plain", frame.get()).get());
    EXPECT_EQ(plain->getBarHeightFactor(), 1.0);
    EXPECT_EQ(plain->getStepSize(), 0.0);
    EXPECT_EQ(plain->getMaxPosition(), 1.0);
    EXPECT_EQ(plain->getTickMarkDelta(), 0.0);
    EXPECT_EQ(plain->getOrientation(), sliderHorizontal);
}

TEST_F(SliderDropListTabViewKinds, anOrientationOtherThanHorzOrVertChangesNothing)
{
    // Both values are unusable, and the build still succeeds with the slider's initial settings. A
    // split panel treats an unknown orientation as an error instead.
    loadMain("<root><sliderbar id='slider' orient='diagonal' maxpos='many'/></root>");
    const P<CSliderBar> slider = mustCast<CSliderBar>(build("slider", frame.get()).get());
    EXPECT_EQ(slider->getOrientation(), sliderHorizontal);
    EXPECT_EQ(slider->getMaxPosition(), 1.0) << "an unreadable number is left out";
}

TEST_F(SliderDropListTabViewKinds, aDropListGetsAnEntryPerEntryElement)
{
    loadMain("<root><droplist id='list' text='Colour'>"
             "<entry text='Red'/><entry text='Green' selected='TRUE'/><entry text='Blue' selected='false'/>"
             "</droplist></root>");
    const P<CDropList> list = mustCast<CDropList>(build("list", frame.get()).get());
    // Asserted and not just expected, since the lines below fetch items by index.
    ASSERT_EQ(list->getListItemCount(), 3);
    EXPECT_EQ(utf8(list->getListItem(0)->getText()), "Red");
    EXPECT_EQ(utf8(list->getListItem(1)->getText()), "Green");
    EXPECT_EQ(utf8(list->getListItem(2)->getText()), "Blue");
    // Only the second entry is marked true, in capitals, which gives index 1. The explicit false
    // on the third entry must not move the selection there.
    EXPECT_EQ(list->getSelectedIndex(), 1);
    EXPECT_EQ(utf8(list->getText()), "Colour");
    EXPECT_FALSE(list->enumChildren()->hasMoreElements()) << "entries are no windows";
}

TEST_F(SliderDropListTabViewKinds, aDropListWithoutSelectedEntrySelectsNone)
{
    loadMain("<root><droplist id='list'><entry text='Only'/></droplist></root>");
    const P<CDropList> list = mustCast<CDropList>(build("list", frame.get()).get());
    EXPECT_EQ(list->getListItemCount(), 1);
    // An index of -1 stands for no selection; the first entry is not chosen by default.
    EXPECT_EQ(list->getSelectedIndex(), -1);
}

TEST_F(SliderDropListTabViewKinds, aTabViewGetsAPagePerPageElement)
{
    loadMain(
        "<root><tabview id='tabs' layout='growvert'>"
        "<page text='General' id='general' layout='growhorz'><textfield id='name'/><textfield id='mail'/></page>"
        "<page text='Colours' id='colours' selected='true'><droplist id='scheme'/></page>"
        "<page text='Empty'/>"
        "</tabview></root>");
    const P<CTabView> view = mustCast<CTabView>(build("tabs", frame.get()).get());
    ASSERT_EQ(view->getPageCount(), 3);
    // The second page carries selected='true', so index 1 is active. This decides the visibility
    // checks below: the window of page 0 is hidden and that of page 1 is shown.
    EXPECT_EQ(view->getActivePageIndex(), 1);
    EXPECT_EQ(view->getLayoutConst(), nullptr) << "the view's own layout is ignored";

    const P<ITabViewPage> general = view->getPage(0);
    EXPECT_EQ(utf8(general->getText()), "General");
    EXPECT_EQ(utf8(general->getID()), "general");
    const P<IWindow> generalWindow = general->getWindow();
    // The page object and its window carry the same ID, so either can be used to identify the
    // page.
    EXPECT_EQ(utf8(generalWindow->getID()), "general");
    EXPECT_NE(dynamic_cast<const CGrowLayout*>(generalWindow->getLayoutConst().get()), nullptr);
    // The false argument limits the search to direct children, which proves that the text fields
    // sit immediately in the page's window.
    EXPECT_NE(generalWindow->findChildByID(String("name"), false), nullptr);
    EXPECT_NE(generalWindow->findChildByID(String("mail"), false), nullptr);
    EXPECT_FALSE(generalWindow->isVisible());

    const P<IWindow> coloursWindow = view->getPage(1)->getWindow();
    EXPECT_TRUE(coloursWindow->isVisible());
    EXPECT_EQ(coloursWindow->getLayoutConst(), nullptr);
    const P<IWindow> scheme = coloursWindow->findChildByID(String("scheme"), false);
    ASSERT_NE(scheme, nullptr);
    EXPECT_TRUE(scheme->hasCore()) << "the pages' widgets get their cores with the view";

    EXPECT_EQ(utf8(view->getPage(2)->getID()), "");
    // The recursive search from the content window meets the same object as the direct search in
    // the page, so page windows live below the content window even while they are hidden.
    EXPECT_EQ(view->getContentWindow()->findChildByID(String("name"), true),
              generalWindow->findChildByID(String("name"), false));
}

TEST_F(SliderDropListTabViewKinds, aPageWithAnUnknownLayoutIsAnError)
{
    loadMain("<root><tabview id='tabs'><page text='Odd' layout='spiral'/></tabview></root>");
    EXPECT_EQ(errorOf([&] { build("tabs", frame.get()); }), "Unknown layout type: 'spiral'.");
}

}
