// The skinned core in the layout: size limits from the skin or the kind,
// their cache and what invalidates it, and the placement a skin set fixes.
#include "CoreWindowTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/layout/CLayerLayout.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;

namespace {

// Checks where the skinned core gets its size limits and its position. Skins and the skin set
// value must be in place before a control is added, as its core looks up the skin while it is
// constructed. The counter defaultLimitComputations then tells a limit computed by the kind from
// one that the skin or the cache supplied.
class SkinnedCoreLayout : public SkinnedCoreTest {
protected:
    void useSkinSet()
    {
        const String blue = String::fromLatin1Literal("blue");
        frame->getValueList()->set(String::fromLatin1Literal("skinset"), P<IBase>(blue.get()));
    }
};

TEST_F(SkinnedCoreLayout, sizeLimitsComeFromTheSkinsLayersWithOrWithoutALayout)
{
    // The limit takes the larger extent on each axis over the skin's layers: 16x12 and 20x4 give
    // 20x12. The second layer belongs to state 3 and counts although the control stays in state 0.
    const auto skin = addSkin("blue", "testkind", {16, 12});
    skin->layers().addStateLayer(3, pictureLayer({20, 4}, 2));
    useSkinSet();
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    for (int32_t type : {sizeTypeMinimum, sizeTypePreferred, sizeTypeMaximum})
        EXPECT_EQ(core.getSizeLimit(type), (SLayoutSize{20, 12, true, true})) << type;

    panel->setLayout(createLayerLayout().get());
    // The loop has already asked for all three types, so the limits are dropped to have them
    // computed again with the layout present.
    core.invalidateLayout();
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{20, 12, true, true}));
    EXPECT_EQ(core.getSizeLimit(sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}))
        << "a layout leaves the maximum open";
    EXPECT_EQ(core.defaultLimitComputations, 0);
}

TEST_F(SkinnedCoreLayout, withoutASkinTheKindDecidesAndTheAnswerIsCached)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    EXPECT_EQ(core.getSizeLimit(sizeTypePreferred), (SLayoutSize{0, 0, true, true}));
    core.getSizeLimit(sizeTypePreferred);
    EXPECT_EQ(core.defaultLimitComputations, 1);
    EXPECT_THROW(core.getSizeLimit(3), CInvalidArgError);
}

// What lets a cached size limit be computed again.
TEST_F(SkinnedCoreLayout, theCacheLastsUntilTheLayoutChanges)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    // Counts the recomputations a change causes. The first query fills the cache before the
    // counter is read, so only a limit dropped by the change can raise the count.
    const auto computationsAfter = [&](const std::function<void()>& change) {
        core.getSizeLimit(sizeTypeMinimum);
        const int32_t before = core.defaultLimitComputations;
        change();
        core.getSizeLimit(sizeTypeMinimum);
        return core.defaultLimitComputations - before;
    };
    core.updateLayout(false);
    EXPECT_EQ(computationsAfter([] {}), 0);
    EXPECT_EQ(computationsAfter([&] { core.invalidateLayout(); }), 1);
    // The cases build on each other: this update finds the layout still invalidated by the case
    // before, the next one finds nothing new.
    EXPECT_EQ(computationsAfter([&] { core.updateLayout(false); }), 1) << "the first update after invalidating";
    EXPECT_EQ(computationsAfter([&] { core.updateLayout(false); }), 0) << "the same layout size";
    EXPECT_EQ(computationsAfter([&] {
                  core.setLayoutSize({30, 10, true, true});
                  core.updateLayout(false);
              }),
              1);
    EXPECT_EQ(computationsAfter([&] { core.setLayoutSize({30, 10, true, true}); }), 0);
}

TEST_F(SkinnedCoreLayout, updateSetsTheCachedFlagsTheLayoutSizeKnows)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    core.invalidateLayout();
    core.getSizeLimit(sizeTypeMinimum);
    // The query in between leaves a computed limit behind, so the update works on one that has
    // since been invalidated.
    core.invalidateLayout();
    core.setLayoutSize({5, 5, true, false});
    EXPECT_TRUE(core.updateLayout(false));
    EXPECT_FALSE(core.updateLayout(false)) << "nothing left to set";
}

TEST_F(SkinnedCoreLayout, theSkinSetPlacesAControlByItsIdUnlessALayoutDoes)
{
    addSkin("blue", "testkind", {4, 4});
    package->sets["blue"]->setObjectPosition(String::fromLatin1Literal("placed"), {70, 80});
    useSkinSet();
    const P<CSkinnedTestWindow> placed = addControl("placed");
    const P<CSkinnedTestWindow> free = addControl("free");
    // Both controls get the same size and position, so only the set's entry for the ID can explain
    // 70,80 against 1,2; the size stays the layout's.
    for (CTestCore* core : {placed->core(), free->core()}) {
        core->setLayoutSize({12, 8, true, true});
        core->setLayoutPosition({1, 2});
    }
    EXPECT_EQ(placed->core()->getRect(), (CRect{70, 80, 12, 8}));
    EXPECT_EQ(free->core()->getRect(), (CRect{1, 2, 12, 8}));

    panel->setLayout(createLayerLayout().get());
    placed->core()->setLayoutPosition({3, 4});
    EXPECT_EQ(placed->core()->getRect(), (CRect{3, 4, 12, 8}));
}

}
