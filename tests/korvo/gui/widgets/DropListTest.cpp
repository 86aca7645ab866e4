/*
 * Exercises a drop list that keeps its entries and one selected index itself and mirrors them into
 * a recording core. An entry belongs to one list at most, so inserting it elsewhere moves it. The
 * core is told before and after each insertion and removal, while selection listeners hear of a
 * newly set index or a lost selection, but not of an index that merely shifts. What listeners hear
 * goes into one vector and what the core is told goes into the log. Both are emptied after the
 * setup wherever a test compares just what comes next.
 */
#include "korvo/gui/widgets/CDropList.h"

#include "korvo/Errors.h"
#include "korvo/gui/widgets/CDropListItem.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/PlainObject.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingDropListCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

// Writes "<name> <selected index>" for each change it hears of.
class CSelectionRecorder : public CObject, public IDropListSelectionListener {
public:
    // Keeps a reference to the caller's vector, which must outlive the recorder.
    CSelectionRecorder(const char* name, Lines& heard) : m_name(name), m_heard(heard) {}

    void dropListSelectionChanged(IDropList* list) override
    {
        // The index is read back from the list during the call, so the recorded number also proves
        // that it was stored before the notice.
        m_heard.push_back(m_name + " " + std::to_string(list->getSelectedIndex()));
    }

private:
    std::string m_name;
    Lines& m_heard;
};

// Runs its action when the list it listens to loses its selection.
class CDeselectionAction : public CObject, public IDropListSelectionListener {
public:
    explicit CDeselectionAction(std::function<void()> action) : m_action(std::move(action)) {}

    void dropListSelectionChanged(IDropList* list) override
    {
        // Selecting an entry must not run the action, only losing the selection, so a test can
        // select first and choose the moment of the interruption by removing that entry.
        if (list->getSelectedIndex() == -1)
            m_action();
    }

private:
    std::function<void()> m_action;
};

class DropList : public FakeWindowSystemTest {
protected:
    // The list has no parent and so no core. The ID is the first word of its log lines.
    P<CDropList> newList(const char* id = "list")
    {
        P<CDropList> list = adopt(new CDropList(nullptr, nullptr));
        list->setID(String::fromLatin1(id));
        return list;
    }
    // A list with one entry per text and a listener "heard" on it.
    P<CDropList> listOf(std::initializer_list<const char*> texts, const char* id = "list")
    {
        P<CDropList> list = newList(id);
        for (const char* text : texts)
            list->addItem(list->createItem(String::fromLatin1(text)).get());
        // The recorder is created within this statement and nothing else holds it, so it has to be
        // registered as kept. Its name is the list's ID, which tells several lists apart in the
        // shared vector.
        list->addKeptSelectionListener(adopt(new CSelectionRecorder(id, heard)).get());
        return list;
    }
    static Lines textsOf(IDropList& list)
    {
        Lines texts;
        for (int32_t index = 0; index < list.getListItemCount(); ++index)
            texts.push_back(utf8(list.getListItem(index)->getText()));
        return texts;
    }
    static CRecordingDropListCore* listCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingDropListCore*>(window->getPlatformCore().get());
    }

    // Shared by all lists of a test, so the order of notices across lists can be seen too.
    Lines heard;
};

TEST_F(DropList, aNewListIsEmptyWithoutSelection)
{
    const P<CDropList> list = newList();
    EXPECT_EQ(list->getListItemCount(), 0);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_FALSE(list->getItems()->hasMoreElements());
    EXPECT_EQ(list->getItemCount(), 0) << "no layout items either";
}

// The owner is set when the entry is added and cleared when it is removed. The text changed
// through the entry is read back through the list, as both refer to the same object.
TEST_F(DropList, entriesKeepTheirTextsObjectsAndOwner)
{
    const P<CDropList> list = newList();
    const P<IDropListItem> item = list->createItem(String("Red"));
    EXPECT_EQ(item->getDropList(), nullptr) << "a new entry is in no list";
    const P<CPlainObject> attached = adopt(new CPlainObject);
    const P<CPlainObject> user = adopt(new CPlainObject);
    item->setAttachedObject(attached.get());
    item->setUserObject(user.get());
    list->addItem(item.get());
    EXPECT_EQ(item->getDropList().get(), static_cast<IDropList*>(list.get()));
    EXPECT_EQ(item->getAttachedObject().get(), static_cast<IBase*>(attached.get()));
    EXPECT_EQ(item->getUserObject().get(), static_cast<IBase*>(user.get()));
    item->setText(String("Crimson"));
    EXPECT_EQ(utf8(list->getListItem(0)->getText()), "Crimson");

    list->removeItem(item.get());
    EXPECT_EQ(item->getDropList(), nullptr);
    EXPECT_EQ(list->getListItemCount(), 0);
}

// With "b" selected at index 1, inserting at 0 or 1 pushes it to 2, and inserting at 2 or 3 leaves
// it at 1. Index 3 equals the count and appends. The listeners stay silent because the selected
// entry is the same.
TEST_F(DropList, insertingShiftsTheSelectionSilently)
{
    struct SCase {
        const char* name;
        int32_t insertAt;
        int32_t selectedAfter;
    };
    for (const SCase& c : {SCase{"before", 0, 2}, SCase{"at", 1, 2}, SCase{"after", 2, 1}, SCase{"end", 3, 1}}) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const P<CDropList> list = listOf({"a", "b", "c"});
        list->setSelectedIndex(1);
        // The selection made in the setup is itself a notice and must not count against the
        // insertion.
        heard.clear();
        const P<IDropListItem> extra = list->createItem(String("new"));
        list->insertItem(c.insertAt, extra.get());
        EXPECT_EQ(list->getSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(utf8(list->getSelectedItem()->getText()), "b") << "the same entry stays selected";
        EXPECT_EQ(heard, Lines{});
    }
}

TEST_F(DropList, removingTheSelectedEntryNotifiesOnceOthersShiftSilently)
{
    struct SCase {
        const char* name;
        int32_t removeAt;
        int32_t selectedAfter;
        Lines heard;
    };
    // The selection is at index 1 in each case. Removing index 0 moves it down to 0, removing
    // index 2 leaves it alone, and removing index 1 sets it to -1. Just the last case is heard, by
    // both listeners, the later one first.
    const SCase cases[] = {
        {"before", 0, 0, {}},
        {"the selected", 1, -1, {"second -1", "list -1"}},
        {"after", 2, 1, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const P<CDropList> list = listOf({"a", "b", "c"});
        list->addKeptSelectionListener(adopt(new CSelectionRecorder("second", heard)).get());
        list->setSelectedIndex(1);
        heard.clear();
        list->removeItemAt(c.removeAt);
        EXPECT_EQ(list->getSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(heard, c.heard);
    }
}

// Emptying a list without a selection leaves the index at -1, so there is nothing to announce.
TEST_F(DropList, removingAllNotifiesOnlyWithASelection)
{
    const P<CDropList> unselected = listOf({"a", "b"});
    unselected->removeAllListItems();
    EXPECT_EQ(unselected->getListItemCount(), 0);
    EXPECT_EQ(heard, Lines{});

    const P<CDropList> selected = listOf({"a", "b"}, "selected");
    // Held across the removal, so that the entry can be asked for its owner afterwards.
    const P<IDropListItem> kept = selected->getListItem(1);
    selected->setSelectedIndex(1);
    heard.clear();
    selected->removeAllListItems();
    EXPECT_EQ(selected->getListItemCount(), 0);
    EXPECT_EQ(selected->getSelectedIndex(), -1);
    EXPECT_EQ(heard, Lines{"selected -1"});
    EXPECT_EQ(kept->getDropList(), nullptr);
}

// The repeated index is stopped before both the core and the listeners.
TEST_F(DropList, selectingTheSelectedIndexAgainDoesNothing)
{
    const P<CDropList> list = listOf({"a", "b"});
    frame->addChild(list.get(), nullptr);
    list->setSelectedIndex(0);
    EXPECT_EQ(heard, Lines{"list 0"});
    EXPECT_EQ(log().take("list setSelectedIndex"), Lines{"list setSelectedIndex 0"});
    heard.clear();
    list->setSelectedIndex(0);
    EXPECT_EQ(heard, Lines{});
    EXPECT_EQ(log().take("list setSelectedIndex"), Lines{});
}

TEST_F(DropList, selectingAnEntryThatIsNotInTheListClearsTheSelection)
{
    const P<CDropList> list = listOf({"a", "b"});
    list->setSelectedItem(list->getListItem(1).get());
    EXPECT_EQ(list->getSelectedIndex(), 1);
    // Created by the list but not added to it, so it has no index there. Selecting it therefore
    // stores -1, which the listener hears as an ordinary change.
    const P<IDropListItem> stranger = list->createItem(String("x"));
    list->setSelectedItem(stranger.get());
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(heard, (Lines{"list 1", "list -1"}));
    list->removeItem(stranger.get());
    EXPECT_EQ(list->getListItemCount(), 2) << "removing a stranger changes nothing";
}

// Frail and kept listeners share one order. The second removal finds no entry and returns false.
TEST_F(DropList, listenersAreCalledNewestFirstUntilRemoved)
{
    const P<CDropList> list = newList();
    list->addItem(list->createItem(String("a")).get());
    const P<CSelectionRecorder> frail = adopt(new CSelectionRecorder("frail", heard));
    const P<CSelectionRecorder> kept = adopt(new CSelectionRecorder("kept", heard));
    list->addSelectionListener(frail.get());
    list->addKeptSelectionListener(kept.get());
    EXPECT_EQ(list->getSelectionListeners()->getCount(), 2);
    list->setSelectedIndex(0);
    EXPECT_EQ(heard, (Lines{"kept 0", "frail 0"}));

    EXPECT_TRUE(list->removeSelectionListener(kept.get()));
    EXPECT_FALSE(list->removeSelectionListener(kept.get()));
    heard.clear();
    list->setSelectedIndex(-1);
    EXPECT_EQ(heard, Lines{"frail -1"});
}

TEST_F(DropList, addingAnEntryOfAnotherListMovesIt)
{
    const P<CDropList> from = listOf({"a", "b"}, "from");
    const P<CDropList> to = listOf({"x"}, "to");
    frame->addChild(from.get(), nullptr);
    frame->addChild(to.get(), nullptr);
    from->setSelectedIndex(1);
    heard.clear();
    log().take();

    // The temporary pointer from getListItem() holds the entry until the statement ends, which
    // covers the time when it is in neither list.
    to->insertItem(0, from->getListItem(1).get());
    EXPECT_EQ(textsOf(*from), Lines{"a"});
    EXPECT_EQ(textsOf(*to), (Lines{"b", "x"}));
    EXPECT_EQ(to->getListItem(0)->getDropList().get(), static_cast<IDropList*>(to.get()));
    // The moved entry was the selected one of its old list, so that list loses its selection. The
    // target had none and stays silent.
    EXPECT_EQ(heard, Lines{"from -1"});
    // The target announces the entry before the old list lets go of it, and reports it as inserted
    // once the removal is complete.
    EXPECT_EQ(log().take(),
              (Lines{"to itemInserting 0 \"b\"", "from itemRemoving \"b\" 1", "from itemRemoved \"b\" 1",
                     "to itemInserted 0 \"b\""}));
    EXPECT_EQ(listCoreOf(from.get())->shown, Lines{"a"});
    EXPECT_EQ(listCoreOf(to.get())->shown, (Lines{"b", "x"}));
}

// The index counts positions in the list as it is after the entry has been taken out. Taking "a"
// out leaves "b", "c", and index 2 is then the end.
TEST_F(DropList, anEntryOfTheListMovesWithinIt)
{
    const P<CDropList> list = listOf({"a", "b", "c"});
    list->insertItem(2, list->getListItem(0).get());
    EXPECT_EQ(textsOf(*list), (Lines{"b", "c", "a"}));
    list->insertItem(0, list->getListItem(2).get());
    EXPECT_EQ(textsOf(*list), (Lines{"a", "b", "c"}));
}

// Guards the fault that an entry re-inserted into its own list at the count
// was put at an index that its own removal had made too large.
TEST_F(DropList, reinsertingAnEntryAtTheCountPutsItLast)
{
    const P<CDropList> list = listOf({"a", "b", "c"});
    frame->addChild(list.get(), nullptr);
    log().take();
    // Index 3 is the count before the move and is accepted. Taking "a" out leaves two entries, so
    // the place becomes 2, and the core hears 2 from the first call on.
    list->insertItem(3, list->getListItem(0).get());
    EXPECT_EQ(textsOf(*list), (Lines{"b", "c", "a"}));
    EXPECT_EQ(log().take(),
              (Lines{"list itemInserting 2 \"a\"", "list itemRemoving \"a\" 0", "list itemRemoved \"a\" 0",
                     "list itemInserted 2 \"a\""}));
    EXPECT_EQ(listCoreOf(list.get())->shown, (Lines{"b", "c", "a"}));
}

// Guards the fault that the old list's listener, changing the target list
// while an entry moved, left the entry in two lists, twice in one, or put
// at an index past the end.
TEST_F(DropList, aMoveThatTheOldListsListenerInterruptsEndsWithTheEntryOnlyInTheTarget)
{
    // Each case changes the lists while insertItem(2) is still running, at the moment when the old
    // list has lost its selected entry.
    struct SCase {
        const char* name;
        // What the old list's listener does to the target and a third list.
        void (*interrupt)(IDropList& target, IDropList& third, IDropListItem& entry);
        Lines targetAfter;
    };
    // In the first case the target is empty by then, so index 2 no longer exists and "b" lands at
    // 0. In the other two the listener has already put "b" into a list, and the running insertion
    // takes it out again and places it after "x" and "y".
    const SCase cases[] = {
        {"empties the target", [](IDropList& target, IDropList&, IDropListItem&) { target.removeAllListItems(); },
         Lines{"b"}},
        {"puts the entry into the target",
         [](IDropList& target, IDropList&, IDropListItem& entry) { target.insertItem(0, &entry); },
         Lines{"x", "y", "b"}},
        {"puts the entry into a third list",
         [](IDropList&, IDropList& third, IDropListItem& entry) { third.addItem(&entry); }, Lines{"x", "y", "b"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CDropList> from = listOf({"a", "b"}, "from");
        const P<CDropList> to = listOf({"x", "y"}, "to");
        const P<CDropList> third = listOf({}, "third");
        for (const P<CDropList>& list : {from, to, third})
            frame->addChild(list.get(), nullptr);
        // The test holds the entry for the whole round, as the listener passes it on by reference
        // while lists are giving it up.
        const P<IDropListItem> entry = from->getListItem(1);
        // Selecting the entry first is what makes its removal a lost selection, and so triggers
        // the action added below.
        from->setSelectedIndex(1);
        from->addKeptSelectionListener(
            adopt(new CDeselectionAction([&] { c.interrupt(*to, *third, *entry); })).get());

        to->insertItem(2, entry.get());
        EXPECT_EQ(textsOf(*from), Lines{"a"});
        EXPECT_EQ(textsOf(*to), c.targetAfter);
        EXPECT_EQ(textsOf(*third), Lines{});
        EXPECT_EQ(entry->getDropList().get(), static_cast<IDropList*>(to.get()));
        // The cores must agree with the lists as well, since a missed or doubled notice would
        // leave them showing something else. Each list then leaves the frame before the next round
        // adds its own.
        for (const P<CDropList>& list : {from, to, third}) {
            EXPECT_EQ(listCoreOf(list.get())->shown, textsOf(*list)) << utf8(list->getID());
            frame->removeChild(list.get());
        }
    }
}

// Regression: a selected index at the end of the integer range overflowed
// on the next insertion.
TEST_F(DropList, aSelectedIndexAtTheEndOfTheRangeStaysThereOnInsertion)
{
    const P<CDropList> list = listOf({"a"});
    // Accepted because the list stores any index as given. Inserting at 0 would normally raise it
    // by one, which does not fit into an int32_t.
    list->setSelectedIndex(std::numeric_limits<int32_t>::max());
    heard.clear();
    list->insertItem(0, list->createItem(String("new")).get());
    EXPECT_EQ(list->getSelectedIndex(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_EQ(heard, Lines{});
}

// Valid places run from 0 to the count, here 1, so -1 and 2 are the nearest invalid ones. The
// check has to come before the entry is taken from its old list, or a rejected call would still
// lose it there.
TEST_F(DropList, anInsertionIndexOutsideTheListIsAnInvalidArgument)
{
    const P<CDropList> list = listOf({"a"});
    const P<CDropList> other = listOf({"x"}, "other");
    frame->addChild(list.get(), nullptr);
    log().take();
    const P<IDropListItem> moved = other->getListItem(0);
    for (int32_t index : {-1, 2}) {
        EXPECT_THROW(list->insertItem(index, moved.get()), CInvalidArgError) << index;
        EXPECT_THROW(list->insertItem(index, list->getListItem(0).get()), CInvalidArgError) << index;
    }
    EXPECT_THROW(list->insertItem(0, nullptr), CInvalidArgError);
    EXPECT_EQ(textsOf(*list), Lines{"a"});
    EXPECT_EQ(textsOf(*other), Lines{"x"});
    EXPECT_EQ(log().take(), Lines{}) << "nothing reaches the core";
}

// Guards the fault that indexes from callers were read from the entries
// without a check.
TEST_F(DropList, indexesOutsideTheEntriesReadNothingAndRemoveNothing)
{
    const P<CDropList> list = listOf({"a", "b"});
    frame->addChild(list.get(), nullptr);
    log().take();
    // Index 2 equals the count: a valid place for inserting, but not an entry that can be read or
    // removed.
    for (int32_t index : {-1, 2, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list->getListItem(index), nullptr);
        list->removeItemAt(index);
        EXPECT_EQ(textsOf(*list), (Lines{"a", "b"}));
    }
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_EQ(heard, Lines{});
}

// Guards the fault that the selected entry was read at whatever index
// setSelectedIndex had stored.
TEST_F(DropList, aSelectedIndexOutsideTheEntriesSelectsNoEntry)
{
    // The index and the entry are separate answers: the index comes back as it was set, and the
    // entry is null if none stands there. Listeners hear of both changes, as each stores a
    // different number.
    const P<CDropList> list = listOf({"a", "b"});
    list->setSelectedIndex(5);
    EXPECT_EQ(list->getSelectedIndex(), 5) << "the index is stored as given";
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    list->setSelectedIndex(-7);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_EQ(heard, (Lines{"list 5", "list -7"}));
}

// Entries and selection are set before the core exists. It reads them from the list when it is
// created, so the log has the create line and no insertions.
TEST_F(DropList, theNewCoreShowsTheEntriesAndTheSelection)
{
    const P<CDropList> list = listOf({"a", "b"});
    list->setSelectedIndex(1);
    frame->addChild(list.get(), nullptr);
    const CRecordingDropListCore* core = listCoreOf(list.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->shown, (Lines{"a", "b"}));
    EXPECT_EQ(core->selected, 1);
    EXPECT_EQ(log().take("list"), Lines{"list create by native"}) << "nothing is pushed into the new core";
}

// Adding at the end announces index 1, the count before the insertion. Removing index 0 takes the
// selected entry, which accounts for the one "list -1"; by the time the rest is removed there is
// no selection left to lose.
TEST_F(DropList, theCoreIsToldAroundEveryChangeInOrder)
{
    const P<CDropList> list = listOf({"a"});
    frame->addChild(list.get(), nullptr);
    list->setSelectedIndex(0);
    log().take();
    list->addItem(list->createItem(String("b")).get());
    list->removeItemAt(0);
    list->removeAllListItems();
    EXPECT_EQ(log().take(),
              (Lines{"list itemInserting 1 \"b\"", "list itemInserted 1 \"b\"", "list itemRemoving \"a\" 0",
                     "list itemRemoved \"a\" 0", "list allItemsRemoving", "list allItemsRemoved"}));
    EXPECT_EQ(heard, (Lines{"list 0", "list -1"}));
    EXPECT_EQ(listCoreOf(list.get())->shown, Lines{});
}

// A pick in the core comes back to the list, which stores the index and then calls its listeners.
TEST_F(DropList, theUsersPickReachesTheListeners)
{
    const P<CDropList> list = listOf({"a", "b"});
    frame->addChild(list.get(), nullptr);
    listCoreOf(list.get())->userSelect(1);
    EXPECT_EQ(list->getSelectedIndex(), 1);
    EXPECT_EQ(heard, Lines{"list 1"});
}

TEST_F(DropList, aChangedTextReachesTheCoreOnlyForAnEntryInTheList)
{
    const P<CDropList> list = listOf({"a"});
    frame->addChild(list.get(), nullptr);
    log().take();
    list->getListItem(0)->setText(String("A"));
    // Not added to the list, so its change of text has no core to go to and is simply stored in
    // the entry.
    const P<IDropListItem> free = list->createItem(String("free"));
    free->setText(String("still free"));
    EXPECT_EQ(log().take(), Lines{"list itemChanged \"A\""});
    EXPECT_EQ(listCoreOf(list.get())->shown, Lines{"A"});
    EXPECT_EQ(utf8(free->getText()), "still free");
}

// Without a core the list searches its own entries. With one it passes the question on, and if the
// core asks the list in turn, that must end in an answer and not in an endless round. The count of
// 1 shows that the core was asked once.
TEST_F(DropList, findingAnEntryAsksTheCoreWhichMayAskBack)
{
    const P<CDropList> list = listOf({"a", "b"});
    const P<IDropListItem> second = list->getListItem(1);
    EXPECT_EQ(list->indexOfItem(second.get()), 1) << "without a core";
    frame->addChild(list.get(), nullptr);
    EXPECT_EQ(list->indexOfItem(second.get()), 1);
    EXPECT_EQ(listCoreOf(list.get())->queries["indexOfItem"], 1);
    EXPECT_EQ(list->indexOfItem(list->createItem(String("x")).get()), -1);
}

// This list never joined the frame, so clearing the pointer destroys it. The entry must forget its
// owner at that point, or the setText() below would report to a list that no longer exists.
TEST_F(DropList, anEntryOutlivingItsListBelongsToNone)
{
    P<CDropList> list = listOf({"a"});
    const P<IDropListItem> item = list->getListItem(0);
    list = nullptr;
    EXPECT_EQ(item->getDropList(), nullptr);
    item->setText(String("after"));
    EXPECT_EQ(utf8(item->getText()), "after");
}

// The selection comes from a pick in the first core, and "c" is added while there is no core at
// all. Both must be in the list for the second core to show them.
TEST_F(DropList, theListKeepsItsModelWhenItsCoreGoes)
{
    const P<CDropList> list = listOf({"a", "b"});
    frame->addChild(list.get(), nullptr);
    listCoreOf(list.get())->userSelect(0);
    list->releaseCore();
    ASSERT_FALSE(list->hasCore());
    list->addItem(list->createItem(String("c")).get());
    EXPECT_EQ(textsOf(*list), (Lines{"a", "b", "c"}));
    list->ensureCore();
    EXPECT_EQ(listCoreOf(list.get())->shown, (Lines{"a", "b", "c"}));
    EXPECT_EQ(listCoreOf(list.get())->selected, 0);
}

TEST_F(DropList, aFactoryOfAnotherKindLeavesTheListWithoutACore)
{
    // A window system of its own, handed to the list's constructor, so that the one of the fixture
    // keeps its working factory.
    const P<CFakeWindowSystem> odd = adopt(new CFakeWindowSystem("odd"));
    const String key = String::fromLatin1Literal(coreDropListFactoryKey);
    odd->removeCoreWindowFactory(key, odd->findCoreWindowFactory(key).get());
    odd->addCoreWindowFactory(key, adopt<IBase>(new CPlainObject));
    const P<CDropList> list = adopt(new CDropList(nullptr, odd.get()));
    list->addItem(list->createItem(String("a")).get());
    EXPECT_THROW(frame->addChild(list.get(), nullptr), CCastError);
    EXPECT_FALSE(list->hasCore());
    // The failed creation costs the list its core but none of its entries.
    EXPECT_EQ(list->getListItemCount(), 1);
}

}
