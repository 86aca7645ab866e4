/*
 * Checks the layer layout, which gives the items of a group one shared area, through a real
 * CLayoutGroup. The tests build a group around the layout, add scripted items to it and then call
 * the layout that the group hands back, so the layout has to find its items through the group.
 * Call orders are compared by way of a journal that the items of a test write to.
 */
#include "korvo/gui/layout/CLayerLayout.h"

#include "TestLayoutItem.h"
#include "korvo/gui/layout/CLayoutGroup.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using korvotest::CTestLayoutItem;
using korvotest::Journal;
using korvotest::makeItem;

namespace {

P<CLayoutGroup> newLayerGroup()
{
    // The group outlives this local pointer and the tests go on calling its layout, so the group
    // must hold a reference of its own.
    const P<ILayout> layout = createLayerLayout();
    return adopt(
        new CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(layout.get(), false), PFrail<ILayoutParams>()));
}

TEST(LayerLayout, anEmptyLayerAsksNothing)
{
    const P<CLayoutGroup> group = newLayerGroup();
    const P<ILayout> layout = group->getLayout();
    EXPECT_EQ(layout->getSizeLimit(sizeTypeMinimum), (SLayoutSize{0, 0, true, true}));
    EXPECT_FALSE(layout->isFlexible());
    EXPECT_FALSE(layout->update(true));
    SLayoutSize size{5, 6, true, false};
    layout->fitSize(size);
    EXPECT_EQ(size, (SLayoutSize{5, 6, true, false}));
}

TEST(LayerLayout, stacksItemsOnTheWholeAreaAndRaisesThemInOrder)
{
    Journal journal;
    const P<CLayoutGroup> group = newLayerGroup();
    const P<CTestLayoutItem> below = makeItem("below", 10, 10, 0, 0, 0.5, 0.5, &journal);
    const P<CTestLayoutItem> above = makeItem("above", 20, 5, 0, 0, 1, 1, &journal);
    group->addItem(below.get(), nullptr);
    group->addItem(above.get(), nullptr);
    group->getLayout()->layout({3, 4, 100, 50});
    // Neither item has a fit function, so neither is flexible: their own sizes and the alignments
    // 0.5 and 1 play no part.
    EXPECT_EQ(below->getRect(), (CRect{3, 4, 100, 50}));
    EXPECT_EQ(above->getRect(), (CRect{3, 4, 100, 50}));
    EXPECT_EQ(journal, (Journal{"below raise", "above raise"}));
}

TEST(LayerLayout, placesAFlexibleItemByItsAlignment)
{
    const P<CLayoutGroup> group = newLayerGroup();
    const P<CTestLayoutItem> item = makeItem("item", 1, 1, 0, 0, 0.5, 0.5);
    item->fit = [](SLayoutSize& size) { size = {40, 20, true, true}; };
    group->addItem(item.get(), nullptr);
    const P<ILayout> layout = group->getLayout();
    layout->invalidate();
    layout->setSize({100, 50, true, true});
    layout->setPosition({10, 20});
    // The item fits itself to 40x20 in an area of 100x50, and alignment 0.5 halves the rest: 10 +
    // (100 - 40) / 2 = 40 and 20 + (50 - 20) / 2 = 35.
    EXPECT_EQ(item->getPosition(), (CPoint{40, 35}));
    EXPECT_TRUE(layout->isFlexible());
}

TEST(LayerLayout, sizeLimitsTakeTheLargestOfTheItems)
{
    const P<CLayoutGroup> group = newLayerGroup();
    group->addItem(makeItem("a", 10, 30).get(), nullptr);
    group->addItem(makeItem("b", 20, 5).get(), nullptr);
    // Width and height are taken separately, 20 from "b" and 30 from "a", so the result is the
    // size of neither item.
    EXPECT_EQ(group->getLayout()->getSizeLimit(sizeTypeMaximum), (SLayoutSize{20, 30, true, true}));
}

TEST(LayerLayout, updateAsksEveryItemEvenAfterAChange)
{
    const P<CLayoutGroup> group = newLayerGroup();
    const P<CTestLayoutItem> first = makeItem("first", 1, 1);
    const P<CTestLayoutItem> second = makeItem("second", 1, 1);
    first->changes = {true};
    group->addItem(first.get(), nullptr);
    group->addItem(second.get(), nullptr);
    EXPECT_TRUE(group->getLayout()->update(false));
    // A walk that stopped at the first change would leave this count at 0.
    EXPECT_EQ(second->updates, 1);
    EXPECT_FALSE(group->getLayout()->update(false));
}

TEST(LayerLayout, fitSizeRestartsUntilNoItemChangesTheSize)
{
    Journal journal;
    const P<CLayoutGroup> group = newLayerGroup();
    const P<CTestLayoutItem> first = makeItem("first", 1, 1, 0, 0, 0, 0, &journal);
    const P<CTestLayoutItem> second = makeItem("second", 1, 1, 0, 0, 0, 0, &journal);
    first->fit = [](SLayoutSize& size) { size.width = std::min(size.width, 50); };
    second->fit = [](SLayoutSize& size) { size.height = std::min(size.height, size.width / 2); };
    group->addItem(first.get(), nullptr);
    group->addItem(second.get(), nullptr);
    SLayoutSize size{80, 80, true, true};
    group->getLayout()->fitSize(size);
    EXPECT_EQ(size, (SLayoutSize{50, 25, true, true}));
    // The first item cuts 80x80 to 50x80, so the walk restarts. The second then cuts the height to
    // 50 / 2 = 25, which restarts it again, and the third walk changes nothing.
    EXPECT_EQ(journal,
              (Journal{"first fitSize", "first fitSize", "second fitSize", "first fitSize", "second fitSize"}));
}

// Guards the fault that the fitting walk restarted for ever on items whose
// fitted sizes keep changing each other.
TEST(LayerLayoutDeathTest, fitSizeGivesUpOnItemsThatNeverAgree)
{
    const P<CLayoutGroup> group = newLayerGroup();
    const P<CTestLayoutItem> toggling = makeItem("toggling", 1, 1);
    toggling->fit = [](SLayoutSize& size) { size.width = size.width == 10 ? 20 : 10; };
    group->addItem(toggling.get(), nullptr);
    SLayoutSize size{10, 10, true, true};
#ifdef NDEBUG
    group->getLayout()->fitSize(size);
    // The final width depends on how many passes were run, so the check uses the height, which the
    // item never touches.
    EXPECT_EQ(size.height, 10);
#else
    EXPECT_DEATH(group->getLayout()->fitSize(size), "the layer layout did not settle");
#endif
}

}
