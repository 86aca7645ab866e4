/*
 * Checks the grow layout together with the parameters, size links and spacers it works with. Most
 * layout tests build a group, add items with known minimum sizes and grow factors, run the layout
 * on a rectangle and compare the rectangles the items received. The link tests look at the limits
 * an item reports once its links are followed, and at what a link does when its target or the link
 * itself is destroyed first. The parameter and spacer tests at the end call those classes mostly
 * without a layout.
 */
#include "korvo/gui/layout/CGrowLayout.h"

#include "TestLayoutItem.h"
#include "korvo/Array.h"
#include "korvo/Errors.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CGrowLayoutSizeLink.h"
#include "korvo/gui/layout/CGrowLayoutSpace.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "support/gui/TestWindows.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using korvotest::CTestLayoutItem;
using korvotest::makeItem;

namespace {

P<CLayoutGroup> newGroup(int32_t direction)
{
    // The local P is gone once the function returns, so the group has to keep the layout alive.
    // The group has no parent and no layout parameters of its own.
    const P<ILayout> layout = createGrowLayout(direction);
    return adopt(
        new CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(layout.get(), false), PFrail<ILayoutParams>()));
}

void add(CLayoutGroup& group, ILayoutItem* item)
{
    // With null as the second argument the items line up in the order of the calls, which the
    // expected positions in the tests rely on.
    group.addItem(item, nullptr);
}

void layOut(CLayoutGroup& group, const CRect& rect)
{
    // Runs the layout itself on the rectangle instead of going through the group's own size and
    // position.
    group.getLayout()->layout(rect);
}

// One row of the sharing table: minimums, grows and widths run in parallel, one entry per item,
// and must have the same length.
struct SGrowCase {
    const char* name;
    int32_t offered;
    std::vector<int32_t> minimums;
    std::vector<double> grows;
    std::vector<int32_t> widths;
};

TEST(GrowLayout, sharesTheFreeRoomByGrowFactors)
{
    // Free room is what the minimums leave over. In the first row 30 - 20 = 10 is split into three
    // shares of 3, and the pixel left goes to the first item: 14, 13, 3. In the second, 10 splits
    // into 3 and 6 whole pixels, and the spare one goes to the item with factor 2: 5 + 3 and 5 +
    // 7. When the minimums exceed the room, items keep them and run past the end.
    const std::vector<SGrowCase> cases = {
        {"three equal factors, remainder to the first", 30, {10, 10, 0}, {1, 1, 1}, {14, 13, 3}},
        {"factors 1 and 2, remainder to the larger", 20, {5, 5}, {1, 2}, {8, 12}},
        {"no grow factors", 100, {10, 20}, {0, 0}, {10, 20}},
        {"overflow: nothing shrinks", 20, {15, 15}, {1, 1}, {15, 15}},
        {"exactly full", 30, {10, 20}, {1, 3}, {10, 20}},
        {"only the growing item takes room", 50, {10, 10, 10}, {0, 2, 0}, {10, 30, 10}},
    };
    for (const SGrowCase& growCase : cases) {
        SCOPED_TRACE(growCase.name);
        const P<CLayoutGroup> group = newGroup(growHorizontal);
        std::vector<P<CTestLayoutItem>> items;
        for (size_t i = 0; i < growCase.minimums.size(); ++i) {
            items.push_back(makeItem("item", growCase.minimums[i], 5, growCase.grows[i]));
            add(*group, items.back().get());
        }
        // An origin other than 0,0 shows that the offset of the rectangle reaches the items.
        layOut(*group, {7, 3, growCase.offered, 5});
        // Each item has to start where the previous one ended, so a wrong width also shows in the
        // positions after it.
        int32_t x = 7;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->getRect(), (CRect{x, 3, growCase.widths[i], 5})) << "item " << i;
            x += growCase.widths[i];
        }
    }
}

TEST(GrowLayout, verticalLayoutsShareHeights)
{
    const P<CLayoutGroup> group = newGroup(growVertical);
    const P<CTestLayoutItem> fixed = makeItem("fixed", 10, 10);
    // The last two arguments are the horizontal and the vertical grow factor. Only the vertical
    // one is set, so the item takes the free 50 - 20 = 30 pixels of height and keeps its width of
    // 10.
    const P<CTestLayoutItem> growing = makeItem("growing", 10, 10, 0, 1);
    add(*group, fixed.get());
    add(*group, growing.get());
    layOut(*group, {0, 0, 30, 50});
    EXPECT_EQ(fixed->getRect(), (CRect{0, 0, 10, 10}));
    EXPECT_EQ(growing->getRect(), (CRect{0, 10, 10, 40}));
}

TEST(GrowLayout, alignsItemsAcrossTheAxisTruncatingTheOffset)
{
    struct SCase {
        double align;
        int32_t y;
    };
    // The spare height is 17 - 10 = 7. An alignment of 0.5 gives 3.5 and becomes 3, and 0.99 gives
    // 6.93 and becomes 6; rounding to the nearest would give 4 and 7.
    for (const SCase& alignCase : {SCase{0, 0}, SCase{0.5, 3}, SCase{1, 7}, SCase{0.99, 6}}) {
        SCOPED_TRACE(alignCase.align);
        const P<CLayoutGroup> group = newGroup(growHorizontal);
        const P<CTestLayoutItem> item = makeItem("item", 10, 10, 0, 0, 0, alignCase.align);
        add(*group, item.get());
        layOut(*group, {0, 0, 40, 17});
        EXPECT_EQ(item->getRect(), (CRect{0, alignCase.y, 10, 10}));
    }
}

TEST(GrowLayout, anyCrossGrowStretchesToTheOfferedSize)
{
    // Across the axis the factor acts as a switch, not as a share: 0.25 fills the whole 30 pixels
    // just as 1.0 does. The alignment of 0.5 has no effect then, since no spare height is left to
    // move in.
    for (const double grow : {1.0, 0.25}) {
        SCOPED_TRACE(grow);
        const P<CLayoutGroup> group = newGroup(growHorizontal);
        const P<CTestLayoutItem> item = makeItem("item", 10, 10, 0, grow, 0, 0.5);
        add(*group, item.get());
        layOut(*group, {0, 0, 40, 30});
        EXPECT_EQ(item->getRect(), (CRect{0, 0, 10, 30}));
    }
}

TEST(GrowLayout, anEmptyClientSettlesAtOnce)
{
    const P<CLayoutGroup> group = newGroup(growHorizontal);
    const P<ILayout> layout = group->getLayout();
    layout->invalidate();
    // The offered 50x50 must not leak into the limits, which stay 0x0 with no items to add up.
    layout->setSize({50, 50, true, true});
    EXPECT_FALSE(layout->update(false));
    for (int32_t type = 0; type < sizeTypeCount; ++type)
        EXPECT_EQ(layout->getSizeLimit(type), (SLayoutSize{0, 0, true, true}));
    layout->setPosition({1, 1});
    EXPECT_FALSE(layout->isFlexible());
    SLayoutSize size{3, 4, false, true};
    layout->fitSize(size);
    // With nothing to fit, the size passes through untouched, including the flag that is false.
    EXPECT_EQ(size, (SLayoutSize{3, 4, false, true}));
}

TEST(GrowLayout, sizeLimitsAddUpAlongTheAxisAndTakeTheLargestAcross)
{
    const P<CLayoutGroup> horizontal = newGroup(growHorizontal);
    const P<CLayoutGroup> vertical = newGroup(growVertical);
    for (CLayoutGroup* group : {horizontal.get(), vertical.get()}) {
        // The item's only other reference is the temporary, so the group keeps it alive from here
        // on.
        add(*group, makeItem("a", 10, 30).get());
        add(*group, makeItem("b", 20, 5).get());
    }
    // Along the axis 10 + 20 = 30, across it the larger of 30 and 5. The vertical group turns this
    // round: the larger of 10 and 20, and 30 + 5 = 35.
    EXPECT_EQ(horizontal->getLayout()->getSizeLimit(sizeTypeMinimum), (SLayoutSize{30, 30, true, true}));
    EXPECT_EQ(vertical->getLayout()->getSizeLimit(sizeTypePreferred), (SLayoutSize{20, 35, true, true}));
}

TEST(GrowLayout, nestedGroupsTakeTheRoomTheirOwnLayoutNeeds)
{
    const P<CLayoutGroup> outer = newGroup(growHorizontal);
    // The inner group grows horizontally in the outer one. Its minimum is 20 wide, the larger of
    // its two items, and 10 + 15 = 25 high.
    const P<ILayout> innerLayout = createGrowLayout(growVertical);
    const P<ILayoutGroup> inner =
        outer->addGroup(innerLayout.get(), adopt(new CGrowLayoutParams(1, 0, 0, 0)).get(), nullptr);
    const P<CTestLayoutItem> top = makeItem("top", 10, 10, 1, 0);
    const P<CTestLayoutItem> bottom = makeItem("bottom", 20, 15);
    inner->addItem(top.get(), nullptr);
    inner->addItem(bottom.get(), nullptr);
    const P<CTestLayoutItem> side = makeItem("side", 5, 5);
    add(*outer, side.get());
    layOut(*outer, {0, 0, 45, 40});
    // The outer row needs 20 + 5 of its 45 pixels, and the free 20 go to the inner group, making
    // it 40 wide. Without a vertical factor it keeps its height of 25 although 40 are offered.
    EXPECT_EQ(cast<ILayoutItem>(inner.get())->getRect(), (CRect{0, 0, 40, 25}));
    // The horizontal factor of this item lies across the inner axis, so it stretches to the full
    // 40, while the one below keeps its own width.
    EXPECT_EQ(top->getRect(), (CRect{0, 0, 40, 10}));
    EXPECT_EQ(bottom->getRect(), (CRect{0, 10, 20, 15}));
    EXPECT_EQ(side->getRect(), (CRect{40, 0, 5, 5}));
}

TEST(GrowLayout, flexibleItemsComputeTheirHeightFromTheWidthTheyGet)
{
    const P<CLayoutGroup> group = newGroup(growVertical);
    const P<CTestLayoutItem> text = makeItem("text", 10, 1, 1, 0);
    // The height depends on the width already set in size, as with wrapped text. At the minimum
    // width of 10 it would be 60; at the 60 pixels the item really gets it is 10. The item below
    // starts at 10 only if the layout asks again after widening.
    text->fit = [](SLayoutSize& size) { size.height = 600 / size.width; };
    const P<CTestLayoutItem> below = makeItem("below", 10, 10);
    add(*group, text.get());
    add(*group, below.get());
    layOut(*group, {0, 0, 60, 100});
    EXPECT_EQ(text->getRect(), (CRect{0, 0, 60, 10}));
    EXPECT_EQ(below->getRect(), (CRect{0, 10, 10, 10}));
}

// Guards the fault that update looped for ever on an item that reports a
// change on every pass.
TEST(GrowLayoutDeathTest, updateGivesUpOnAnItemThatNeverSettles)
{
    const P<CLayoutGroup> group = newGroup(growHorizontal);
    const P<CTestLayoutItem> restless = makeItem("restless", 10, 10);
    // Far more reported changes than the layout is ready to follow, so the pass limit ends the
    // update and not the end of the list.
    restless->changes.assign(100000, true);
    add(*group, restless.get());
#ifdef NDEBUG
    // Builds with NDEBUG have no assertion to stop at, so the layout has to finish with a usable
    // result.
    layOut(*group, {0, 0, 50, 50});
    EXPECT_EQ(restless->getRect(), (CRect{0, 0, 10, 10})) << "the item is placed all the same";
#else
    // The statement runs in a child process, which is expected to end with this message; the group
    // in the test process itself is not laid out.
    EXPECT_DEATH(layOut(*group, {0, 0, 50, 50}), "the grow layout did not settle");
#endif
}

TEST(GrowLayout, anItemThatSettlesLateIsPlacedAsIfItHadSettledAtOnce)
{
    const P<CLayoutGroup> group = newGroup(growHorizontal);
    const P<CTestLayoutItem> item = makeItem("late", 10, 10, 1, 0);
    // Fifty changes must stay within the number of passes the layout allows. Lowering that limit
    // below what this needs makes the test fail.
    item->changes.assign(50, true);
    add(*group, item.get());
    layOut(*group, {0, 0, 50, 20});
    EXPECT_EQ(item->getRect(), (CRect{0, 0, 50, 10}));
}

TEST(GrowLayoutSizeLink, aWidthRingGivesEveryItemTheLargestMinimumAndPreferredWidth)
{
    const P<CTestLayoutItem> narrow = makeItem("narrow", 40, 10);
    const P<CTestLayoutItem> wide = makeItem("wide", 60, 5);
    const P<CArray> items = adopt(new CArray);
    // The array holds IBase pointers; the cast fixes that the item is reached through its
    // ILayoutItem side.
    items->add(P<IBase>(static_cast<ILayoutItem*>(narrow.get())));
    items->add(P<IBase>(static_cast<ILayoutItem*>(wide.get())));
    linkGrowLayoutSizes(items.get(), sizeLinkWidth);
    for (CTestLayoutItem* item : {narrow.get(), wide.get()}) {
        EXPECT_EQ(CGrowLayout::getLinkedSizeLimit(*item, sizeTypeMinimum).width, 60);
        EXPECT_EQ(CGrowLayout::getLinkedSizeLimit(*item, sizeTypePreferred).width, 60);
    }
    EXPECT_EQ(CGrowLayout::getLinkedSizeLimit(*narrow, sizeTypeMinimum).height, 10) << "heights stay apart";
    // Linking covers minimum and preferred sizes, so the maximum stays the item's own 40.
    EXPECT_EQ(CGrowLayout::getLinkedSizeLimit(*narrow, sizeTypeMaximum).width, 40) << "maximums are not linked";

    const P<CLayoutGroup> group = newGroup(growVertical);
    add(*group, narrow.get());
    add(*group, wide.get());
    layOut(*group, {0, 0, 100, 100});
    // The narrow item is laid out at the linked 60, not at its own 40; having no grow factor, it
    // does not take the 100 offered either.
    EXPECT_EQ(narrow->getRect().width, 60);
}

TEST(GrowLayoutSizeLink, aRingOfThreeEndsAtTheItemBeingVisited)
{
    // The largest width belongs to b and the largest height to a, so no single item holds both
    // answers. Following the links must gather 30 and 40 from every starting point and stop on
    // coming back to the start, or it would go round without end.
    const std::vector<P<CTestLayoutItem>> ring = {makeItem("a", 10, 40), makeItem("b", 30, 20),
                                                  makeItem("c", 20, 10)};
    const P<CArray> items = adopt(new CArray);
    for (const P<CTestLayoutItem>& item : ring)
        items->add(P<IBase>(static_cast<ILayoutItem*>(item.get())));
    linkGrowLayoutSizes(items.get(), sizeLinkWidth | sizeLinkHeight);
    for (const P<CTestLayoutItem>& item : ring)
        EXPECT_EQ(CGrowLayout::getLinkedSizeLimit(*item, sizeTypeMinimum), (SLayoutSize{30, 40, true, true}));
}

TEST(GrowLayoutSizeLink, linkingGivesGrowParametersToItemsWithoutThem)
{
    // One spacer starts with plain parameters and one with none, the two cases in which linking
    // has to create grow parameters before a link can be stored.
    const P<CLayoutParams> plain = adopt(new CLayoutParams(0.5, 1));
    const P<CLayoutSpace> aligned = adopt(new CLayoutSpace(1, 1, plain.get()));
    const P<CLayoutSpace> bare = adopt(new CLayoutSpace(1, 1, nullptr));
    const P<CArray> items = adopt(new CArray);
    items->add(P<IBase>(static_cast<ILayoutItem*>(aligned.get())));
    items->add(P<IBase>(static_cast<ILayoutItem*>(bare.get())));
    linkGrowLayoutSizes(items.get(), sizeLinkHeight);

    const P<IGrowLayoutParams> alignedParams{cast<IGrowLayoutParams>(aligned->getLayoutParams().get())};
    ASSERT_TRUE(alignedParams);
    // The alignment is carried over from the plain parameters, while the grow factors start at 0,
    // so linking does not make an item grow.
    EXPECT_EQ(alignedParams->getHorzAlign(), 0.5);
    EXPECT_EQ(alignedParams->getVertAlign(), 1);
    EXPECT_EQ(alignedParams->getHorzGrow(), 0);
    ASSERT_EQ(alignedParams->getSizeLinkCount(), 1);
    const P<IGrowLayoutSizeLink> link = alignedParams->getSizeLink(0);
    // Two items make the smallest ring: each holds one link, and it points at the other.
    EXPECT_EQ(link->getTarget().get(), static_cast<ILayoutItem*>(bare.get()));
    EXPECT_EQ(link->getDimensions(), sizeLinkHeight);
    EXPECT_EQ(link->getSizeTypes(), sizeLinkMinimum | sizeLinkPreferred);

    const P<IGrowLayoutParams> bareParams{cast<IGrowLayoutParams>(bare->getLayoutParams().get())};
    ASSERT_TRUE(bareParams);
    ASSERT_EQ(bareParams->getSizeLinkCount(), 1);
    EXPECT_EQ(bareParams->getSizeLink(0)->getTarget().get(), static_cast<ILayoutItem*>(aligned.get()));
}

TEST(GrowLayoutSizeLink, fewerThanTwoItemsAreNotLinked)
{
    const P<CTestLayoutItem> alone = makeItem("alone", 1, 1);
    const P<CArray> items = adopt(new CArray);
    items->add(P<IBase>(static_cast<ILayoutItem*>(alone.get())));
    linkGrowLayoutSizes(items.get(), sizeLinkWidth);
    // A ring of one would link the item to itself, so no link is added.
    EXPECT_EQ(cast<IGrowLayoutParams>(alone->getLayoutParams().get())->getSizeLinkCount(), 0);
}

// Guards the fault that a link kept pointing at a spacer that was gone.
TEST(GrowLayoutSizeLink, forgetsASpacerTargetThatIsDestroyed)
{
    const P<CTestLayoutItem> survivor = makeItem("survivor", 10, 10);
    // Not const, because the test later clears it to destroy the item; the link must not keep its
    // target alive.
    P<CTestLayoutItem> doomed = makeItem("doomed", 50, 10);
    const P<CGrowLayoutSizeLink> link = adopt(new CGrowLayoutSizeLink(doomed.get(), sizeLinkWidth, sizeLinkMinimum));
    cast<IGrowLayoutParams>(survivor->getLayoutParams().get())->addSizeLink(link.get());
    // The larger of the item's own 10 and the target's 50. Once the target is gone the width falls
    // back to 10.
    EXPECT_EQ(CGrowLayout::getLinkedSizeLimit(*survivor, sizeTypeMinimum).width, 50);
    doomed = nullptr;
    EXPECT_FALSE(link->getTarget());
    EXPECT_EQ(CGrowLayout::getLinkedSizeLimit(*survivor, sizeTypeMinimum).width, 10);
}

// Guards the fault that a link kept pointing at a window that was gone.
TEST(GrowLayoutSizeLink, forgetsAWindowTargetThatIsDisposedOf)
{
    P<testsupport::CTestWindow> doomed = testsupport::makeWindow("doomed");
    // The link is made directly and belongs to no parameters, so only its own watching of the
    // window can clear the target.
    const P<CGrowLayoutSizeLink> link =
        adopt(new CGrowLayoutSizeLink(doomed.get(), sizeLinkWidth, sizeLinkMinimum | sizeLinkPreferred));
    EXPECT_EQ(link->getTarget().get(), static_cast<ILayoutItem*>(doomed.get()));
    doomed = nullptr;
    EXPECT_FALSE(link->getTarget());
}

// Guards the fault that a link kept pointing at a plain layout group that was
// gone, and read it when the link itself went.
TEST(GrowLayoutSizeLink, forgetsAGroupTargetThatIsDestroyed)
{
    // A group without parent, layout or parameters is enough here, since only its destruction
    // matters.
    P<CLayoutGroup> doomed =
        adopt(new CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(), PFrail<ILayoutParams>()));
    P<CGrowLayoutSizeLink> link = adopt(new CGrowLayoutSizeLink(doomed.get(), sizeLinkWidth, sizeLinkMinimum));
    doomed = nullptr;
    EXPECT_FALSE(link->getTarget());
    link = nullptr;
}

TEST(GrowLayoutSizeLink, aLinkThatGoesFirstStopsWatchingItsTarget)
{
    P<CTestLayoutItem> target = makeItem("target", 1, 1);
    P<CGrowLayoutSizeLink> link = adopt(new CGrowLayoutSizeLink(target.get(), sizeLinkWidth, sizeLinkMinimum));
    // Kept only as an address to compare with; the link is destroyed on the next line and the
    // pointer must not be followed after that.
    IObjectDestructListener* const watcher = link.get();
    link = nullptr;
    // False means the target no longer has this listener, so the link took itself off the list
    // when it was destroyed. Otherwise destroying the target below would call a listener that is
    // gone.
    EXPECT_FALSE(target->removeDestructListener(watcher));
    target = nullptr;
}

TEST(GrowLayoutParams, keepsAndRemovesLinks)
{
    const P<CGrowLayoutParams> params = adopt(new CGrowLayoutParams(1, 2, 0.25, 0.75));
    EXPECT_EQ(params->getHorzGrow(), 1);
    EXPECT_EQ(params->getVertGrow(), 2);
    EXPECT_EQ(params->getHorzAlign(), 0.25);
    EXPECT_EQ(params->getVertAlign(), 0.75);
    params->setGrow(3, 4);
    params->setAlign(1, 0);
    EXPECT_EQ(params->getHorzGrow(), 3);
    EXPECT_EQ(params->getVertGrow(), 4);
    EXPECT_EQ(params->getHorzAlign(), 1);
    EXPECT_EQ(params->getVertAlign(), 0);

    const P<CTestLayoutItem> a = makeItem("a", 1, 1);
    const P<CTestLayoutItem> b = makeItem("b", 1, 1);
    // Two separate links share the target a, with another between them, so removing by link and
    // removing by target can be told apart.
    const P<IGrowLayoutSizeLink> toA1 = adopt(new CGrowLayoutSizeLink(a.get(), 1, 1));
    const P<IGrowLayoutSizeLink> toB = adopt(new CGrowLayoutSizeLink(b.get(), 1, 1));
    const P<IGrowLayoutSizeLink> toA2 = adopt(new CGrowLayoutSizeLink(a.get(), 2, 1));
    params->addSizeLink(toA1.get());
    params->addSizeLink(toB.get());
    params->addSizeLink(toA2.get());
    EXPECT_TRUE(params->removeSizeLink(toB.get()));
    // Removing a link that is no longer held reports false and leaves the list as it is.
    EXPECT_FALSE(params->removeSizeLink(toB.get()));
    ASSERT_EQ(params->getSizeLinkCount(), 2);
    // The links behind a removed one move up: after toB goes, toA2 is at index 1.
    EXPECT_EQ(params->getSizeLink(1).get(), toA2.get());
    params->addSizeLink(toB.get());
    // Drops both links to a, wherever they stand, and leaves toB as the only one at index 0.
    params->removeSizeLinksOf(a.get());
    ASSERT_EQ(params->getSizeLinkCount(), 1);
    EXPECT_EQ(params->getSizeLinkConst(0).get(), toB.get());
    params->removeAllSizeLinks();
    EXPECT_EQ(params->getSizeLinkCount(), 0);
}

TEST(GrowLayoutParams, madeFromPlainParametersOrIntegerFactors)
{
    const P<CLayoutParams> plain = adopt(new CLayoutParams(0.5, 1));
    // Only the alignment exists in plain parameters; grow factors and links start out empty.
    const CGrowLayoutParams copied(*plain);
    EXPECT_EQ(copied.getHorzAlign(), 0.5);
    EXPECT_EQ(copied.getVertAlign(), 1);
    EXPECT_EQ(copied.getHorzGrow(), 0);
    EXPECT_EQ(copied.getSizeLinkCount(), 0);
    const P<IGrowLayoutParams> made = createGrowLayoutParams(2, 3);
    EXPECT_EQ(made->getHorzGrow(), 2);
    EXPECT_EQ(made->getVertGrow(), 3);
    EXPECT_EQ(made->getHorzAlign(), 0);
}

// Guards the fault that an infinite factor made the layout turn NaN into
// sizes and spin; every way of setting a factor refuses such values.
TEST(GrowLayoutParams, aFactorThatIsNotFiniteOrBelowZeroIsAnInvalidArgument)
{
    // The smallest negative value here shows that there is no tolerance around zero: anything
    // below it is refused.
    const double refused[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), -1, -1e-300};
    for (const double grow : refused) {
        SCOPED_TRACE(grow);
        EXPECT_THROW(CGrowLayoutParams(grow, 0, 0, 0), CInvalidArgError);
        EXPECT_THROW(CGrowLayoutParams(0, grow, 0, 0), CInvalidArgError);
        EXPECT_THROW(CGrowLayoutSpace(0, 0, grow, 0), CInvalidArgError);
        const P<CGrowLayoutParams> params = adopt(new CGrowLayoutParams(1, 2, 0, 0));
        EXPECT_THROW(params->setHorzGrow(grow), CInvalidArgError);
        EXPECT_THROW(params->setVertGrow(grow), CInvalidArgError);
        // The valid 3 comes first on purpose. Both factors must be checked before either is
        // stored, or the horizontal one would already be 3 when the call throws.
        EXPECT_THROW(params->setGrow(3, grow), CInvalidArgError);
        EXPECT_THROW(params->setGrow(grow, 3), CInvalidArgError);
        EXPECT_EQ(params->getHorzGrow(), 1) << "a refused factor changes nothing";
        EXPECT_EQ(params->getVertGrow(), 2);
    }
    // The largest finite factors still share the room out.
    const P<CLayoutGroup> group = newGroup(growHorizontal);
    // Adding 1 to the largest double leaves it unchanged, so the sum stays finite, but multiplying
    // 100 by the factor before dividing would overflow. The small item's share rounds to nothing,
    // which leaves it 0 wide at x = 100.
    const P<CTestLayoutItem> huge = makeItem("huge", 0, 5, std::numeric_limits<double>::max());
    const P<CTestLayoutItem> small = makeItem("small", 0, 5, 1);
    add(*group, huge.get());
    add(*group, small.get());
    layOut(*group, CRect{0, 0, 100, 5});
    EXPECT_EQ(huge->getRect(), (CRect{0, 0, 100, 5}));
    EXPECT_EQ(small->getRect(), (CRect{100, 0, 0, 5}));
}

// Remembers the window it was last asked for, so a test can tell which one the spacer found; null
// means that it was not asked or was asked without a window.
class CFixedGUISize : public CObject, public IGUISize {
public:
    IWindow* askedFor = nullptr;
    CSize getSize(IWindow* window) override
    {
        askedFor = window;
        return {12, 34};
    }
};

TEST(LayoutSpace, fixedSpacersAnswerTheirSizeForEveryType)
{
    const P<CLayoutSpace> space = adopt(new CLayoutSpace(7, 8, nullptr));
    for (int32_t type = 0; type < sizeTypeCount; ++type)
        EXPECT_EQ(space->getSizeLimit(type), (SLayoutSize{7, 8, true, true}));
    space->invalidateLayout();
    // Invalidating clears the size together with both flags, whereas the limits above come with
    // the flags set.
    EXPECT_EQ(space->getLayoutSize(), (SLayoutSize{0, 0, false, false}));
    space->setLayoutSize({20, 30, true, true});
    space->setLayoutPosition({4, 5});
    // A spacer takes the size it is given, even above its own 7x8; keeping to limits is left to
    // the layout.
    EXPECT_EQ(space->getRect(), (CRect{4, 5, 20, 30}));
    EXPECT_FALSE(space->updateLayout(true));
    EXPECT_FALSE(space->isFlexible());
}

TEST(LayoutSpace, aGUISizeIsMeasuredForTheWindowAboveTheSpacer)
{
    const P<CFixedGUISize> guiSize = adopt(new CFixedGUISize);
    const P<CLayoutSpace> space = adopt(new CLayoutSpace(guiSize.get()));
    // Without a window to measure for, the spacer answers 0x0 and not the 12x34 of its GUI size.
    EXPECT_EQ(space->getSizeLimit(sizeTypeMinimum), (SLayoutSize{0, 0, true, true})) << "no window above";

    const P<testsupport::CTestWindow> window = testsupport::makeWindow("window");
    const P<ILayoutGroup> group = window->addGroup(nullptr, nullptr, nullptr);
    // The spacer is put in a group and not directly in the window, so it has to find the window by
    // way of the group.
    group->addItem(space.get(), nullptr);
    EXPECT_EQ(space->getSizeLimit(sizeTypePreferred), (SLayoutSize{12, 34, true, true}));
    EXPECT_EQ(guiSize->askedFor, static_cast<IWindow*>(window.get()));
}

TEST(LayoutSpace, growSpacersCarryTheirGrowFactors)
{
    const P<CGrowLayoutSpace> space = adopt(new CGrowLayoutSpace(3, 4, 1.5, 2));
    // The spacer comes with grow parameters of its own, so no caller has to set them before a
    // layout can read the factors.
    const P<IGrowLayoutParams> params{cast<IGrowLayoutParams>(space->getLayoutParams().get())};
    ASSERT_TRUE(params);
    EXPECT_EQ(params->getHorzGrow(), 1.5);
    EXPECT_EQ(params->getVertGrow(), 2);
    EXPECT_EQ(space->getSizeLimit(sizeTypeMinimum), (SLayoutSize{3, 4, true, true}));
}

}
