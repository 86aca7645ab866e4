/*
 * Checks how a layout group keeps its items and where it sends layout work: to its layout when it
 * has one, otherwise to the items themselves. CRecordingLayout notes the calls it gets and gives
 * preset answers, while CJournalItem is a real group that notes the steps it is asked for in a
 * journal shared by a test. Setting up a group can itself cause calls, so several tests clear the
 * record before the step they compare.
 */
#include "korvo/gui/layout/CLayoutGroup.h"

#include "support/StringText.h"
#include "support/gui/RecordingLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using testsupport::CRecordingLayout;

namespace {

using Journal = std::vector<std::string>;

// Both arguments may be null. Without a layout the group deals with its items itself, which is the
// case many tests below rely on.
P<CLayoutGroup> newGroup(ILayoutGroup* parent = nullptr, ILayout* layout = nullptr)
{
    return adopt(new CLayoutGroup(PFrail<ILayoutGroup>(parent, false), PFrail<ILayout>(layout, false),
                                  PFrail<ILayoutParams>()));
}

// An item that writes the layout steps it is asked for into a journal shared
// by all items of a test: "<id> <step>".
class CJournalItem : public CLayoutGroup {
public:
    // The journal is held by reference and must outlive the item, so the tests declare it before
    // their items. The ID has to be set before the first step, since each journal line starts with
    // it.
    CJournalItem(const char* id, Journal& journal)
        : CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(), PFrail<ILayoutParams>())
        , m_journal(journal)
    {
        setID(String::fromLatin1Literal(id));
    }

    // What updateLayout answers, one per call; false when used up.
    std::vector<bool> changes;
    // Counts calls even after the script in changes is used up, so it shows how many update passes
    // a group has made.
    int updates = 0;

    void invalidateLayout() override
    {
        // Noted before the base class runs, so that this line comes ahead of any that items inside
        // this one would write.
        note("invalidateLayout");
        CLayoutGroup::invalidateLayout();
    }
    bool updateLayout(bool force) override
    {
        ++updates;
        note("updateLayout");
        // The base class does its work but its answer is dropped: what the caller sees comes from
        // the script alone. With changes {true, false} the first call reports a change, and the
        // second and later ones report none.
        CLayoutGroup::updateLayout(force);
        if (changes.empty())
            return false;
        const bool changed = changes.front();
        changes.erase(changes.begin());
        return changed;
    }
    void setLayoutPosition(CPoint position) override
    {
        note("setLayoutPosition " + std::to_string(position.x) + "," + std::to_string(position.y));
        // The base class must still store the position, because tests read it back through
        // getRect.
        CLayoutGroup::setLayoutPosition(position);
    }
    // Does not call the base class, so a raise ends here and would not reach items held by this
    // one.
    void raise() override { note("raise"); }

private:
    void note(const std::string& step) { m_journal.push_back(testsupport::utf8(getID()) + " " + step); }

    Journal& m_journal;
};

P<CJournalItem> newItem(const char* id, Journal& journal)
{
    return adopt(new CJournalItem(id, journal));
}

// Lists the items in the order the group holds them, so a test can compare a whole order at once.
std::vector<std::string> itemIDs(const ILayoutGroup& group)
{
    std::vector<std::string> ids;
    for (int32_t i = 0; i < group.getItemCount(); ++i)
        ids.push_back(testsupport::utf8(group.getItemConst(i)->getID()));
    return ids;
}

}

TEST(LayoutGroup, startsWithoutIDItemsOrLayoutAndWithAKnownZeroSize)
{
    const P<CLayoutGroup> group = newGroup();
    EXPECT_TRUE(group->getID().isNull());
    EXPECT_EQ(group->getRect(), (CRect{0, 0, 0, 0}));
    // The two flags say whether width and height are known. A new group counts its 0x0 as known,
    // whereas invalidateLayout keeps the numbers and clears the flags.
    EXPECT_EQ(group->getLayoutSize(), (SLayoutSize{0, 0, true, true}));
    EXPECT_EQ(group->getItemCount(), 0);
    EXPECT_FALSE(group->getLayout());
    EXPECT_FALSE(group->getLayoutParams());
    EXPECT_FALSE(group->getParentGroup());
}

TEST(LayoutGroup, addItemInsertsBeforeAHeldItemAndElseAppends)
{
    Journal journal;
    // Is never added to a group, so it stands for a "before" item that the group does not hold.
    const P<CJournalItem> outsider = newItem("outsider", journal);
    struct SCase {
        const char* before;
        std::vector<std::string> order;
    };
    // Each case adds "x" to a group holding "a" and "b". A null "before" and one that is not held
    // both append, so an unknown item is no error.
    const SCase cases[] = {
        {nullptr, {"a", "b", "x"}},
        {"a", {"x", "a", "b"}},
        {"b", {"a", "x", "b"}},
        {"outsider", {"a", "b", "x"}},
    };
    for (const SCase& test : cases) {
        // Group and items are made anew for each case, so that no order or parent is carried over
        // from the case before.
        const P<CLayoutGroup> group = newGroup();
        const P<CJournalItem> a = newItem("a", journal);
        const P<CJournalItem> b = newItem("b", journal);
        group->addItem(a.get(), nullptr);
        group->addItem(b.get(), nullptr);
        // The names are compared as std::string because comparing two char pointers would compare
        // addresses. The casts give the branches of the conditional a common type.
        ILayoutItem* before = !test.before    ? nullptr
            : std::string(test.before) == "a" ? static_cast<ILayoutItem*>(a.get())
            : std::string(test.before) == "b" ? static_cast<ILayoutItem*>(b.get())
                                              : outsider.get();
        const P<CJournalItem> x = newItem("x", journal);
        group->addItem(x.get(), before);
        EXPECT_EQ(itemIDs(*group), test.order) << "before " << (test.before ? test.before : "null");
        EXPECT_EQ(x->getParentGroup().get(), static_cast<ILayoutGroup*>(group.get()));
    }
}

TEST(LayoutGroup, removeItemForgetsTheHolderAndTellsWhetherTheItemWasHeld)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> item = newItem("item", journal);
    group->addItem(item.get(), nullptr);
    EXPECT_TRUE(group->removeItem(item.get()));
    EXPECT_FALSE(item->getParentGroup());
    EXPECT_EQ(group->getItemCount(), 0);
    // Removing an item that is not held is allowed and is reported by the result.
    EXPECT_FALSE(group->removeItem(item.get()));
}

TEST(LayoutGroup, removeAllItemsClearsOnlyTheHoldingGroupsThatAreThisGroup)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CLayoutGroup> other = newGroup();
    const P<CJournalItem> held = newItem("held", journal);
    const P<CJournalItem> movedOn = newItem("movedOn", journal);
    group->addItem(held.get(), nullptr);
    group->addItem(movedOn.get(), nullptr);
    // From here on the item's parent is the other group. Clearing the first group must leave that
    // link alone: resetting the parent without a check would cut the item off from the group it
    // now belongs to.
    other->addItem(movedOn.get(), nullptr);

    group->removeAllItems();
    EXPECT_EQ(group->getItemCount(), 0);
    EXPECT_FALSE(held->getParentGroup());
    EXPECT_EQ(movedOn->getParentGroup().get(), static_cast<ILayoutGroup*>(other.get()));
}

TEST(LayoutGroup, updateLayoutWithoutALayoutAsksEveryItemEvenAfterAChange)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> first = newItem("first", journal);
    const P<CJournalItem> second = newItem("second", journal);
    group->addItem(first.get(), nullptr);
    group->addItem(second.get(), nullptr);

    first->changes = {true};
    EXPECT_TRUE(group->updateLayout(false));
    // The second item is asked although the first has already reported a change. Joining the
    // answers with a short-circuiting "or" would skip it and leave its layout stale.
    EXPECT_EQ(journal, (Journal{"first updateLayout", "second updateLayout"}));
    // The script of the first item is used up, so now neither item reports a change.
    EXPECT_FALSE(group->updateLayout(false));
}

TEST(LayoutGroup, invalidateLayoutGoesToTheLayoutOrElseToEveryItemAndClearsTheFlags)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> item = newItem("item", journal);
    group->addItem(item.get(), nullptr);
    group->invalidateLayout();
    EXPECT_EQ(journal, (Journal{"item invalidateLayout"}));
    EXPECT_EQ(group->getLayoutSize(), (SLayoutSize{0, 0, false, false}));

    journal.clear();
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    group->setLayout(layout.get());
    // Handing the layout to the group already calls it, with setClient, and that call is not part
    // of this check.
    layout->calls.clear();
    group->setLayoutSize({10, 20, true, true});
    group->invalidateLayout();
    EXPECT_TRUE(journal.empty()) << "the layout looks after the items";
    // The size set on the group is passed straight to the layout, which is why setSize comes
    // before invalidate.
    EXPECT_EQ(layout->calls, (std::vector<std::string>{"setSize 10x20", "invalidate"}));
    // The group clears its own flags also when a layout does the rest, and the numbers 10x20 stay.
    EXPECT_EQ(group->getLayoutSize(), (SLayoutSize{10, 20, false, false}));
}

TEST(LayoutGroup, aPlainGroupWithoutALayoutHasAZeroKnownSizeLimitForEveryType)
{
    const P<CLayoutGroup> group = newGroup();
    // The maximum is a known 0 as well, so such a group does not count as free to grow.
    for (const int32_t type : {sizeTypeMinimum, sizeTypePreferred, sizeTypeMaximum})
        EXPECT_EQ(group->getSizeLimit(type), (SLayoutSize{0, 0, true, true})) << "type " << type;
}

TEST(LayoutGroup, aLayoutAnswersSizeLimitsFlexibilityAndFits)
{
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    const P<CLayoutGroup> group = newGroup(nullptr, layout.get());
    layout->sizeLimit = {40, 30, true, false};
    layout->flexible = true;
    layout->fitGrowth = 5;
    EXPECT_EQ(group->getSizeLimit(sizeTypeMaximum), (SLayoutSize{40, 30, true, false}));
    EXPECT_TRUE(group->isFlexible());
    // Both flags go in as unknown, yet the layout notes "10x20" without the question mark that
    // stands for an unknown side. The group thus passes a size marked as known and takes back just
    // the numbers: 10 + 5 and 20 + 5.
    SLayoutSize proposed{10, 20, false, false};
    group->fitSize(proposed);
    EXPECT_EQ(proposed, (SLayoutSize{15, 25, false, false})) << "the size changes, its flags stay";
    EXPECT_EQ(layout->calls.back(), "fitSize 10x20") << "the layout takes the size as known";
}

TEST(LayoutGroup, setLayoutPositionWithoutALayoutLeavesTheItemsWhereTheyAre)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> item = newItem("item", journal);
    group->addItem(item.get(), nullptr);
    item->setLayoutSize({7, 8, true, true});
    // Does not pass through setLayoutPosition, so it leaves no line in the journal.
    item->setPosition({3, 4});
    group->setLayoutSize({50, 60, true, true});

    group->setLayoutPosition({10, 20});
    EXPECT_EQ(group->getRect(), (CRect{10, 20, 50, 60}));
    // The item is told its own position again, 3,4, and not one moved by the position of the
    // group, which would be 13,24. The call itself is still made.
    EXPECT_EQ(journal, (Journal{"item setLayoutPosition 3,4"}));
    EXPECT_EQ(item->getRect(), (CRect{3, 4, 7, 8}));
}

TEST(LayoutGroup, aLayoutGetsTheSizeAndThePositionOfTheArea)
{
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    const P<CLayoutGroup> group = newGroup(nullptr, layout.get());
    // Drops the setClient call that the constructor of the group caused.
    layout->calls.clear();
    group->setLayoutSize({50, 60, true, false});
    group->setLayoutPosition({10, 20});
    group->resetLayout();
    // The question mark follows the height because its flag is false. The rectangle of the group
    // reports 60 all the same.
    EXPECT_EQ(layout->calls, (std::vector<std::string>{"setSize 50x60?", "setPosition 10,20", "reset"}));
    EXPECT_EQ(group->getRect(), (CRect{10, 20, 50, 60}));
}

TEST(LayoutGroup, findItemByIDTriesEveryDirectItemBeforeAnyInsideASubGroup)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    // The sub-group is added first and holds an item with the same ID as the later direct one. A
    // search that went into the sub-group as soon as it met it would return the nested item.
    const P<ILayoutGroup> subGroup = group->addGroup(nullptr, nullptr, nullptr);
    const P<CJournalItem> nested = newItem("name", journal);
    subGroup->addItem(nested.get(), nullptr);
    const P<CJournalItem> direct = newItem("name", journal);
    group->addItem(direct.get(), nullptr);
    const P<CJournalItem> deep = newItem("deep", journal);
    subGroup->addItem(deep.get(), nullptr);

    EXPECT_EQ(group->findItemByID(String::fromLatin1Literal("name"), true).get(),
              static_cast<ILayoutItem*>(direct.get()));
    // No direct item has this ID, so the search goes on into the sub-group. The const form must
    // find the same item.
    EXPECT_EQ(group->findItemByIDConst(String::fromLatin1Literal("deep"), true).get(),
              static_cast<const ILayoutItem*>(deep.get()));
    EXPECT_FALSE(group->findItemByID(String::fromLatin1Literal("deep"), false)) << "sub-groups only when recursive";
    EXPECT_FALSE(group->findItemByID(String::fromLatin1Literal("Deep"), true)) << "IDs compare with case";
}

TEST(LayoutGroup, addGroupMakesAGroupHeldHereWithItsLayoutAndParameters)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> last = newItem("last", journal);
    group->addItem(last.get(), nullptr);
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    const P<ILayoutParams> params = adopt<ILayoutParams>(new CLayoutParams(0.5, 1));

    // Naming the held item as "before" puts the new group at index 0, ahead of it.
    const P<ILayoutGroup> added = group->addGroup(layout.get(), params.get(), last.get());
    ASSERT_EQ(group->getItemCount(), 2);
    const P<ILayoutItem> first = group->getItem(0);
    // The same object is seen through two interfaces, so the item is cast to ILayoutGroup before
    // the pointers are compared.
    EXPECT_EQ(cast<ILayoutGroup>(first.get()), added.get());
    EXPECT_EQ(first->getParentGroup().get(), static_cast<ILayoutGroup*>(group.get()));
    EXPECT_EQ(added->getLayout().get(), static_cast<ILayout*>(layout.get()));
    EXPECT_EQ(first->getLayoutParams().get(), params.get());
    // Adding the group attaches the layout to its client and does nothing more: no size, position
    // or layout call is made yet.
    EXPECT_EQ(layout->calls, (std::vector<std::string>{"setClient set"}));
}

TEST(LayoutGroup, dissolveGroupMovesTheItemsToTheEndOfTheTargetInTheirOrder)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> before = newItem("before", journal);
    group->addItem(before.get(), nullptr);
    const P<ILayoutGroup> dissolved = group->addGroup(nullptr, nullptr, nullptr);
    const P<CJournalItem> one = newItem("one", journal);
    const P<CJournalItem> two = newItem("two", journal);
    dissolved->addItem(one.get(), nullptr);
    dissolved->addItem(two.get(), nullptr);
    const P<CJournalItem> after = newItem("after", journal);
    group->addItem(after.get(), nullptr);

    // A null target means the group itself. The freed items do not take the place of the dissolved
    // group between "before" and "after" but go behind "after", keeping their own order.
    EXPECT_TRUE(group->dissolveGroup(dissolved.get(), nullptr));
    EXPECT_EQ(itemIDs(*group), (std::vector<std::string>{"before", "after", "one", "two"}));
    EXPECT_EQ(one->getParentGroup().get(), static_cast<ILayoutGroup*>(group.get()));
    // The first call took the group out of the list, so a repeated call finds nothing to dissolve
    // and reports false.
    EXPECT_FALSE(group->dissolveGroup(dissolved.get(), nullptr)) << "no longer held";

    const P<CLayoutGroup> target = newGroup();
    const P<ILayoutGroup> another = group->addGroup(nullptr, nullptr, nullptr);
    const P<CJournalItem> three = newItem("three", journal);
    another->addItem(three.get(), nullptr);
    // With a target given, the items go there, even though it is not related to the group that
    // held them.
    EXPECT_TRUE(group->dissolveGroup(another.get(), target.get()));
    EXPECT_EQ(itemIDs(*target), (std::vector<std::string>{"three"}));
}

TEST(LayoutGroup, setLayoutDetachesTheOldLayoutAndHandsTheNewOneTheClient)
{
    const P<CRecordingLayout> first = adopt(new CRecordingLayout);
    const P<CRecordingLayout> second = adopt(new CRecordingLayout);
    const P<CLayoutGroup> group = newGroup(nullptr, first.get());
    EXPECT_EQ(first->client, static_cast<ILayoutClient*>(group.get()));
    group->setLayout(second.get());
    // The old layout must lose its client, or it would go on pointing at a group that no longer
    // uses it.
    EXPECT_EQ(first->client, nullptr);
    EXPECT_EQ(second->client, static_cast<ILayoutClient*>(group.get()));
    // Null is allowed and takes the layout away, with the same detaching as a change of layout.
    group->setLayout(nullptr);
    EXPECT_EQ(second->client, nullptr);
    EXPECT_FALSE(group->getLayout());
}

TEST(LayoutGroup, raiseRaisesEveryItemInOrder)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> first = newItem("first", journal);
    const P<CJournalItem> second = newItem("second", journal);
    group->addItem(first.get(), nullptr);
    group->addItem(second.get(), nullptr);
    group->raise();
    EXPECT_EQ(journal, (Journal{"first raise", "second raise"}));
}

TEST(LayoutGroup, doLayoutHandsALayoutTheWholeArea)
{
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    const P<CLayoutGroup> group = newGroup(nullptr, layout.get());
    group->setRect({5, 6, 70, 80});
    // Drops the calls made so far, among them the one from attaching the layout.
    layout->calls.clear();
    group->doLayout();
    // One call carries position and size together. The group does not run invalidate or update
    // passes of its own when it has a layout, but leaves them to it.
    EXPECT_EQ(layout->calls, (std::vector<std::string>{"layout 5,6,70,80"}));
}

TEST(LayoutGroup, doLayoutWithoutALayoutRepeatsTheUpdateUntilNothingChanges)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> item = newItem("item", journal);
    group->addItem(item.get(), nullptr);
    item->setPosition({1, 2});
    group->setRect({0, 0, 30, 40});
    // Two changes force two more passes and the false ends the loop, which makes three updates in
    // all.
    item->changes = {true, true, false};

    group->doLayout();
    // Invalidating comes once, before the passes, and placing comes once, after they have settled.
    // Placing inside the loop would use sizes that may still change.
    EXPECT_EQ(journal,
              (Journal{"item invalidateLayout", "item updateLayout", "item updateLayout", "item updateLayout",
                       "item setLayoutPosition 1,2"}));
    // Invalidating cleared the known flags, so doLayout must have set the size of the area again
    // as known.
    EXPECT_EQ(group->getLayoutSize(), (SLayoutSize{30, 40, true, true}));
}

// Guards the fault that doLayout looped for ever on an item that reports a
// change on every pass.
TEST(LayoutGroupDeathTest, doLayoutGivesUpOnALayoutThatNeverSettles)
{
    Journal journal;
    const P<CLayoutGroup> group = newGroup();
    const P<CJournalItem> restless = newItem("restless", journal);
    group->addItem(restless.get(), nullptr);
    // The script must be longer than maxLayoutPasses. Otherwise it would run out, answer false and
    // let the layout settle before the limit is reached.
    restless->changes.assign(1000, true);
#ifdef NDEBUG
    group->doLayout();
    // With assertions off, the loop ends at the limit and doLayout goes on to the placing step.
    // The item was never moved, hence 0,0.
    EXPECT_EQ(restless->updates, CLayoutGroup::maxLayoutPasses);
    EXPECT_EQ(journal.back(), "restless setLayoutPosition 0,0") << "the items are placed all the same";
#else
    // The statement runs in a child process, so the abort does not end the test program.
    EXPECT_DEATH(group->doLayout(), "the layout did not settle");
#endif
}

TEST(LayoutParams, keepsTheAlignmentItWasGivenUnchecked)
{
    const P<CLayoutParams> params = adopt(new CLayoutParams(0.25, 2));
    // The values used here have exact binary forms, so comparing doubles for equality is reliable.
    // The 2 and the -1 lie outside 0 to 1 and must come back neither clamped nor refused.
    EXPECT_EQ(params->getHorzAlign(), 0.25);
    EXPECT_EQ(params->getVertAlign(), 2);
    params->setHorzAlign(-1);
    params->setVertAlign(0.5);
    EXPECT_EQ(params->getHorzAlign(), -1);
    EXPECT_EQ(params->getVertAlign(), 0.5);
    params->setAlign(1, 0);
    EXPECT_EQ(params->getHorzAlign(), 1);
    EXPECT_EQ(params->getVertAlign(), 0);
}
