/*
 * Checks a window's front object together with the core it gets when it joins a parent that has
 * one. Most tests hang windows below the fixture's frame, act on the front, and compare the calls
 * that the recording cores and menus wrote into one shared log. Taking the log also empties it, so
 * a test takes it once before the step it is about, to drop the entries of its own set-up. The
 * rest covers the child list, stacking order and layout groups, which have to change together, and
 * what remains after a window is removed, disposed or released.
 */
#include "korvo/gui/window/CWindow.h"

#include "korvo/CValueList.h"
#include "korvo/gui/menu/RecordingWindowMenu.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::CRecordingWindowMenu;

namespace {

class Window : public FakeWindowSystemTest {
protected:
    // The frame already has a core, so a child added below it gets its own at once. With a null
    // group the child goes into the parent's own group, since a window is a layout group too.
    P<CTestWindow> addTo(IWindow* parent, const char* id, ILayoutGroup* group = nullptr)
    {
        P<CTestWindow> child = makeWindow(id);
        parent->addChild(child.get(), group);
        return child;
    }
};

String text(const char* latin1)
{
    return String::fromLatin1Literal(latin1);
}

// Uses the enumeration up, so pass a fresh one for each comparison. The order of the result is the
// order of the windows.
std::vector<std::string> ids(P<IConstEnum> windows)
{
    std::vector<std::string> result;
    while (windows->hasMoreElements())
        result.push_back(utf8(nextAs<IWindow>(windows)->getID()));
    return result;
}

// Lists sub-groups as well as windows. An item without an id appears as "<null>", which is how a
// nested group shows up.
std::vector<std::string> itemIDs(ILayoutGroup* group)
{
    std::vector<std::string> result;
    for (int32_t i = 0; i < group->getItemCount(); ++i)
        result.push_back(utf8(group->getItem(i)->getID()));
    return result;
}

class CCountingVisibilityListener : public CObject, public IWindowVisibilityListener {
public:
    int calls = 0;
    void visibilityChanged(IWindow*) override { ++calls; }
};

class CCountingDestructListener : public CObject, public IObjectDestructListener {
public:
    int calls = 0;
    // Kept for comparing addresses only. It holds no reference, and the object may be gone once
    // the call returns.
    IBase* object = nullptr;
    void objectDestroyed(IBase* destroyed) override
    {
        ++calls;
        object = destroyed;
    }
};

// A ring of windows in the order given.
class CRingSequence : public CObject, public IWindowSequence {
public:
    // Raw pointers without references: the test must keep the windows alive while the sequence is
    // in use.
    std::vector<IWindow*> members;

    P<IWindow> getFirst() override { return P<IWindow>(members.empty() ? nullptr : members.front()); }
    PC<IWindow> getNextConst(const IWindow* window) const override { return PC<IWindow>(step(window, 1)); }
    P<IWindow> getNext(IWindow* window) override { return P<IWindow>(step(window, 1)); }
    PC<IWindow> getPreviousConst(const IWindow* window) const override { return PC<IWindow>(step(window, -1)); }
    P<IWindow> getPrevious(IWindow* window) override { return P<IWindow>(step(window, -1)); }
    bool contains(const IWindow* window) const override { return index(window) >= 0; }

private:
    int index(const IWindow* window) const
    {
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i] == window)
                return static_cast<int>(i);
        }
        // Doubles as the answer for an empty ring, which keeps step() from ever dividing by a
        // count of 0.
        return -1;
    }
    // Wraps at both ends, and gives null for a window outside the ring.
    IWindow* step(const IWindow* window, int by) const
    {
        const int at = index(window);
        if (at < 0)
            return nullptr;
        const int count = static_cast<int>(members.size());
        // The count is added before the remainder because the remainder of a negative number is
        // negative in C++. Stepping back from index 0 of two gives (0 - 1 + 2) % 2 = 1, the last
        // member. This holds for steps of one in either direction.
        return members[static_cast<size_t>((at + by + count) % count)];
    }
};

}

TEST_F(Window, aNewWindowIsVisibleEnabledEmptyAndWithoutColours)
{
    const P<CTestWindow> window = makeWindow("w");
    // Made without an id, unlike the other window, so its id is the null string and not an empty
    // one.
    const P<CTestWindow> plain = adopt(new CTestWindow);
    CColor color;
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(window->isShowing()) << "no core";
    EXPECT_TRUE(window->getText().isEmpty());
    EXPECT_FALSE(window->getText().isNull()) << "the empty text, not the null string";
    EXPECT_FALSE(window->getTextColor(color));
    EXPECT_FALSE(window->getBackColor(color));
    EXPECT_TRUE(window->getToolTipText().isEmpty());
    EXPECT_FALSE(window->getToolTipText().isNull());
    EXPECT_TRUE(plain->getID().isNull());
    EXPECT_FALSE(window->hasFocus());
    EXPECT_FALSE(window->getAcceptFiles());
    EXPECT_FALSE(window->hasCore());
    EXPECT_FALSE(window->getParent());
    EXPECT_FALSE(window->getFont());
    EXPECT_FALSE(window->getCursor());
    EXPECT_FALSE(window->getMenu());
    EXPECT_FALSE(window->getWindowSequence());
    EXPECT_FALSE(window->getUserData());
    EXPECT_FALSE(window->getTextStyles());
    EXPECT_FALSE(window->getWindowSystem());
    EXPECT_FALSE(window->getEffectiveWindowSystem());
    EXPECT_FALSE(window->getChildWindowSystem());
    EXPECT_FALSE(window->getChildrenWindowSystem());
    EXPECT_FALSE(window->getDefaultFont()) << "no core";
    EXPECT_FALSE(window->getDragDropTarget());
    // The pointer is null and yet reports that it holds a reference, so a null target is not the
    // same as a borrowed pointer.
    EXPECT_TRUE(window->getDragDropTarget().holdsReference());
    EXPECT_FALSE(window->enumChildren()->hasMoreElements());
    EXPECT_FALSE(window->enumKeyTriggers()->hasMoreElements());
    EXPECT_EQ(window->getItemCount(), 0);
    for (const int32_t type : {sizeTypeMinimum, sizeTypePreferred, sizeTypeMaximum})
        EXPECT_FALSE(window->getSizeLimits(type));
}

TEST_F(Window, creationPropertiesSetTheFlagsAndAreCopied)
{
    const P<CValueList> properties = adopt(new CValueList(nullptr));
    properties->setBool(text("visible"), false);
    properties->setBool(text("enabled"), false);
    const P<CTestWindow> window = makeWindow("w", properties.get());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isEnabled());

    // Changes the caller's list after construction but before the core exists. If the window had
    // kept the list itself, this entry would reach the core.
    properties->setInt(text("later"), 1);
    frame->addChild(window.get(), nullptr);
    const PC<IValueList> handedOver = coreOf(window.get())->creationProperties;
    ASSERT_TRUE(handedOver);
    // The cast brings both sides to the same interface type, so that the addresses can be
    // compared.
    EXPECT_NE(handedOver.get(), static_cast<const IValueList*>(properties.get()));
    EXPECT_FALSE(handedOver->getBool(text("visible"), true));
    EXPECT_FALSE(handedOver->has(text("later"))) << "the window keeps a copy";

    EXPECT_FALSE(coreOf(frame.get())->creationProperties) << "none without a list";
}

// State set while there is no core is kept in the front, and the new core reads it from there when
// it is created.
TEST_F(Window, theCoreTakesOverTheFrontsState)
{
    const P<CTestWindow> window = makeWindow("w");
    window->setText(text("caption"));
    window->setTextColor(CColor(0x123456));
    window->setVisible(false);
    window->setEnabled(false);
    window->setToolTipText(text("tip"));
    window->setAcceptFiles(true);
    window->setRect({1, 2, 3, 4});
    window->setCursor(native->getStandardCursor(standardCursorWait).get());
    // Whatever the set-up logged is dropped, so the next take shows only what addChild causes.
    log().take();

    frame->addChild(window.get(), nullptr);
    // A single entry: had the front replayed its setters, each would have left a line of its own
    // here.
    EXPECT_EQ(log().take(), (std::vector<std::string>{"w create by native"})) << "the front pushes nothing";
    CRecordingCoreWindow* core = coreOf(window.get());
    EXPECT_EQ(utf8(core->text), "caption");
    EXPECT_TRUE(core->textColorSet);
    EXPECT_EQ(core->textColor, CColor(0x123456));
    // Never set on the front, so the core must see it as unset and not as some default colour.
    EXPECT_FALSE(core->backColorSet);
    EXPECT_FALSE(core->visible);
    EXPECT_FALSE(core->enabled);
    EXPECT_EQ(utf8(core->toolTipText), "tip");
    EXPECT_TRUE(core->acceptFiles);
    EXPECT_EQ(core->rect, (CRect{1, 2, 3, 4}));
    EXPECT_EQ(core->cursor.get(), native->getStandardCursor(standardCursorWait).get());
}

TEST_F(Window, settersGoToTheCoreFirstAndThenToTheFront)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<IFont> font = adopt<IFont>(new CMeasuringFont(3, 4));
    const P<CValueList> styles = adopt(new CValueList(nullptr));
    // One setter per case: change runs it, call is the only line it may leave in the log, and
    // frontHasIt reads the value back through the front.
    struct SCase {
        const char* call;
        std::function<void()> change;
        std::function<bool()> frontHasIt;
    };
    // The cases share one window and run in order. Each reset relies on the colour set by the case
    // before it, so do not reorder them.
    const SCase cases[] = {
        {"w setText \"new\"", [&] { window->setText(text("new")); },
         [&] { return utf8(window->getText()) == "new"; }},
        {"w setTextStyles set", [&] { window->setTextStyles(styles.get()); },
         [&] { return window->getTextStyles().get() == styles.get(); }},
        {"w setTextColor 255", [&] { window->setTextColor(CColor(255)); },
         [&] {
             CColor color;
             // The getter answers whether a colour is set and fills in the argument only as its
             // second result, so both are checked.
             return window->getTextColor(color) && color == CColor(255);
         }},
        {"w resetTextColor", [&] { window->resetTextColor(); },
         [&] {
             CColor color;
             return !window->getTextColor(color);
         }},
        {"w setBackColor 16", [&] { window->setBackColor(CColor(16)); },
         [&] {
             CColor color;
             return window->getBackColor(color) && color == CColor(16);
         }},
        {"w resetBackColor", [&] { window->resetBackColor(); },
         [&] {
             CColor color;
             return !window->getBackColor(color);
         }},
        {"w setFont set", [&] { window->setFont(font.get()); }, [&] { return window->getFont() == font; }},
        {"w setCursor set", [&] { window->setCursor(native->getStandardCursor(0).get()); },
         [&] { return bool(window->getCursor()); }},
        {"w setToolTipText \"tip\"", [&] { window->setToolTipText(text("tip")); },
         [&] { return utf8(window->getToolTipText()) == "tip"; }},
        {"w setAcceptFiles true", [&] { window->setAcceptFiles(true); }, [&] { return window->getAcceptFiles(); }},
        {"w setEnabled false", [&] { window->setEnabled(false); }, [&] { return !window->isEnabled(); }},
        {"w setVisible false", [&] { window->setVisible(false); }, [&] { return !window->isVisible(); }},
        {"w redraw all false", [&] { window->redraw(nullptr, false); }, [] { return true; }},
        {"w invalidate 1,2,3,4 true",
         [&] {
             // A null area, as in the redraw case above, stands for the whole window and is logged
             // as "all". A given rectangle is logged with its four numbers.
             const CRect area{1, 2, 3, 4};
             window->invalidate(&area, true);
         },
         [] { return true; }},
        {"w update", [&] { window->update(); }, [] { return true; }},
    };
    for (const SCase& test : cases) {
        log().take();
        test.change();
        EXPECT_EQ(log().take(), (std::vector<std::string>{test.call}));
        EXPECT_TRUE(test.frontHasIt()) << test.call;
    }
}

// User data means nothing to the core, so setting it must leave the log empty.
TEST_F(Window, setUserDataStaysWithTheFront)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<CValueList> data = adopt(new CValueList(nullptr));
    log().take();
    window->setUserData(data.get());
    EXPECT_EQ(window->getUserData().get(), static_cast<IBase*>(data.get()));
    EXPECT_TRUE(log().take().empty());
}

TEST_F(Window, getTextReadsWhatTheUserTypedAlsoAfterTheCoreWent)
{
    const P<CTestWindow> field = addTo(frame.get(), "field");
    field->setText(text("old"));
    // Typing changes the text in the core alone. The front still has "old" and must ask the core
    // to give the right answer.
    coreOf(field.get())->typeText(text("typed"));
    EXPECT_EQ(utf8(field->getText()), "typed");

    // Not read back before the core goes. The text found afterwards must therefore have been
    // fetched during the release, since the front last saw "typed".
    coreOf(field.get())->typeText(text("typed again"));
    field->releaseCore();
    EXPECT_FALSE(field->hasCore());
    EXPECT_EQ(utf8(field->getText()), "typed again");
}

// Setting the value that is already there reaches neither the listeners nor the core. This differs
// from setEnabled, which is passed on each time.
TEST_F(Window, theVisibilityListenersHearOnlyOfChanges)
{
    struct SCase {
        bool start;
        bool set;
        int told;
        std::vector<std::string> coreCalls;
    };
    const SCase cases[] = {
        {true, true, 0, {}},
        {true, false, 1, {"w setVisible false"}},
        {false, false, 0, {}},
        {false, true, 1, {"w setVisible true"}},
    };
    for (const SCase& test : cases) {
        // Each case adds another window with the same id. The earlier ones stay children of the
        // frame but are not touched again, so they add nothing to the log.
        const P<CTestWindow> window = addTo(frame.get(), "w");
        // Brings the window to its starting state before the listener is added and the log
        // emptied, so that this step is not counted.
        window->setVisible(test.start);
        const P<CCountingVisibilityListener> listener = adopt(new CCountingVisibilityListener);
        window->addVisibilityListener(listener.get());
        log().take();
        window->setVisible(test.set);
        EXPECT_EQ(listener->calls, test.told) << test.start << " -> " << test.set;
        EXPECT_EQ(log().take(), test.coreCalls) << test.start << " -> " << test.set;
        EXPECT_TRUE(window->removeVisibilityListener(listener.get()));
    }
}

TEST_F(Window, setEnabledGoesToTheCoreEvenWhenNothingChanges)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    // A new window is enabled, so only the third value is a change. The other three repeat the
    // current state and must reach the core all the same.
    for (const bool enabled : {true, true, false, false}) {
        log().take();
        window->setEnabled(enabled);
        EXPECT_EQ(log().take(),
                  (std::vector<std::string>{"w setEnabled " + std::string(enabled ? "true" : "false")}));
        EXPECT_EQ(window->isEnabled(), enabled);
    }
}

TEST_F(Window, isShowingNeedsTheFlagAndACoreThatIsOnScreen)
{
    const P<CTestWindow> window = makeWindow("w");
    EXPECT_FALSE(window->isShowing()) << "no core";
    frame->addChild(window.get(), nullptr);
    EXPECT_TRUE(window->isShowing());
    // The window's own flag stays true here. Only the core knows that an ancestor is hidden.
    frame->setVisible(false);
    EXPECT_FALSE(window->isShowing()) << "the core answers for the ancestors";
    frame->setVisible(true);
    window->setVisible(false);
    EXPECT_FALSE(window->isShowing());
}

TEST_F(Window, addChildAppendsToTheChildrenTheStackingOrderAndTheGroup)
{
    // The new group is itself an item of the frame and has no id, hence the "<null>" ahead of
    // "first" below.
    const P<ILayoutGroup> sideGroup = frame->addGroup(nullptr, nullptr, nullptr);
    const P<CTestWindow> first = addTo(frame.get(), "first");
    const P<CTestWindow> second = addTo(frame.get(), "second", sideGroup.get());
    EXPECT_EQ(ids(frame->enumChildrenConst()), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ids(frame->enumZOrderConst()), (std::vector<std::string>{"first", "second"}));
    // "second" is missing here because it lies in the side group, although it is a child of the
    // frame like "first".
    EXPECT_EQ(itemIDs(frame.get()), (std::vector<std::string>{"<null>", "first"}));
    EXPECT_EQ(itemIDs(sideGroup.get()), (std::vector<std::string>{"second"}));
    EXPECT_EQ(second->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_EQ(second->getParentGroup().get(), sideGroup.get());
}

TEST_F(Window, removeChildOfAStrangerAnswersFalseAndChangesNothing)
{
    const P<CTestWindow> child = addTo(frame.get(), "child");
    const P<CTestWindow> stranger = makeWindow("stranger");
    log().take();
    EXPECT_FALSE(frame->removeChild(stranger.get()));
    // Null is treated like a stranger: the answer is false and nothing happens.
    EXPECT_FALSE(frame->removeChild(nullptr));
    EXPECT_TRUE(log().take().empty());
    EXPECT_EQ(ids(frame->enumChildrenConst()), (std::vector<std::string>{"child"}));
    EXPECT_TRUE(child->hasCore());
}

TEST_F(Window, aRemovedChildHasNoParentNoCoreAndNoGroup)
{
    const P<CTestWindow> child = addTo(frame.get(), "child");
    const P<CTestWindow> grandchild = addTo(child.get(), "grandchild");
    log().take();
    EXPECT_TRUE(frame->removeChild(child.get()));
    // Cores go from the bottom up, so no core is destroyed while one below it still exists.
    EXPECT_EQ(log().take(), (std::vector<std::string>{"grandchild destroy", "child destroy"}));
    EXPECT_FALSE(child->getParent());
    EXPECT_FALSE(child->hasCore());
    EXPECT_FALSE(grandchild->hasCore());
    EXPECT_FALSE(child->getParentGroup());
    EXPECT_EQ(frame->getItemCount(), 0);
    EXPECT_FALSE(frame->enumZOrder()->hasMoreElements());
    EXPECT_EQ(grandchild->getParent().get(), static_cast<IWindow*>(child.get())) << "its own subtree stays";

    frame->addChild(child.get(), nullptr);
    // Adding the child back builds cores for its whole subtree, since the grandchild never left
    // it.
    EXPECT_TRUE(grandchild->hasCore()) << "it can be added again";
}

TEST_F(Window, removingTheLastReferenceWithTheChildKeepsTheParentWhole)
{
    // Detaching hands the reference over to the raw pointer, so the test has to release it by
    // hand.
    CTestWindow* child = makeWindow("child").detach();
    frame->addChild(child, nullptr);
    // From here on only the frame keeps the child alive. removeChild drops that hold, so it must
    // not touch the child after the last reference has gone.
    child->release();
    EXPECT_TRUE(frame->removeChild(child));
    // The child may no longer exist, so only the frame and the log are looked at from here on.
    EXPECT_EQ(frame->getItemCount(), 0);
    EXPECT_EQ(log().take().back(), "child destroy");
}

// Guards the fault that moving a child to another parent took it out of the
// new parent's group and left it in the old one's.
TEST_F(Window, aChildMovedToAnotherParentLeavesTheOldParentAndItsGroup)
{
    const P<CTestWindow> oldParent = addTo(frame.get(), "old");
    const P<CTestWindow> newParent = addTo(frame.get(), "new");
    struct SCase {
        const char* name;
        bool intoSubGroup;
    };
    // The target is once the new parent's own group and once a group nested in it. In both rounds
    // the child starts in a sub-group of the old parent, so leaving a group other than the window
    // itself is covered too.
    for (const SCase test : {SCase{"own group", false}, SCase{"sub-group", true}}) {
        const P<ILayoutGroup> oldGroup = oldParent->addGroup(nullptr, nullptr, nullptr);
        const P<CTestWindow> child = addTo(oldParent.get(), "child", oldGroup.get());
        const P<ILayoutGroup> newGroup =
            test.intoSubGroup ? newParent->addGroup(nullptr, nullptr, nullptr) : P<ILayoutGroup>(newParent.get());
        log().take();

        // No removeChild beforehand: addChild has to take the child out of its old parent, the
        // stacking order there and the old group.
        newParent->addChild(child.get(), newGroup.get());
        EXPECT_EQ(child->getParent().get(), static_cast<IWindow*>(newParent.get())) << test.name;
        EXPECT_EQ(child->getParentGroup().get(), newGroup.get()) << test.name;
        EXPECT_EQ(itemIDs(newGroup.get()), (std::vector<std::string>{"child"})) << test.name;
        EXPECT_EQ(oldGroup->getItemCount(), 0) << test.name;
        EXPECT_FALSE(oldParent->enumChildren()->hasMoreElements()) << test.name;
        EXPECT_FALSE(oldParent->enumZOrder()->hasMoreElements()) << test.name;
        EXPECT_EQ(ids(newParent->enumChildrenConst()), (std::vector<std::string>{"child"})) << test.name;
        // The core is not carried over. It is destroyed under the old parent and a new one is
        // created under the new parent.
        EXPECT_EQ(log().take(), (std::vector<std::string>{"child destroy", "child create by native"})) << test.name;

        newParent->removeChild(child.get());
        // Takes out the groups added in this round, so the next one starts with two empty parents.
        oldParent->removeAllItems();
        newParent->removeAllItems();
    }
}

TEST_F(Window, aChildTakenFromAPlainGroupLeavesIt)
{
    // A group that is not a window. The child is in a group but has no parent window, so addChild
    // cannot rely on a parent to take it out.
    const P<CLayoutGroup> loose =
        adopt(new CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(), PFrail<ILayoutParams>()));
    const P<CTestWindow> child = makeWindow("child");
    loose->addItem(child.get(), nullptr);
    frame->addChild(child.get(), nullptr);
    EXPECT_EQ(loose->getItemCount(), 0);
    EXPECT_EQ(child->getParentGroup().get(), static_cast<ILayoutGroup*>(frame.get()));
}

// Guards the fault that adding a child twice gave it two entries.
TEST_F(Window, addingAChildTwiceIsACallerError)
{
    const P<CTestWindow> child = addTo(frame.get(), "child");
#ifdef NDEBUG
    // With assertions compiled out, the second call must leave the single entry as it is.
    // Otherwise the assertion ends the process, which the other branch expects.
    frame->addChild(child.get(), nullptr);
    EXPECT_EQ(ids(frame->enumChildrenConst()), (std::vector<std::string>{"child"}));
    EXPECT_EQ(frame->getItemCount(), 1);
#else
    EXPECT_DEATH(frame->addChild(child.get(), nullptr), "the window is a child already");
#endif
}

TEST_F(Window, raiseChildMovesAChildToTheTopOfTheStackingOrderOnly)
{
    const P<CTestWindow> a = addTo(frame.get(), "a");
    const P<CTestWindow> b = addTo(frame.get(), "b");
    const P<CTestWindow> c = addTo(frame.get(), "c");
    EXPECT_TRUE(frame->raiseChild(a.get()));
    // The end of the stacking order is the top: a, b, c becomes b, c, a. The child list keeps the
    // order in which the children were added, so the two must not be merged into one.
    EXPECT_EQ(ids(frame->enumZOrderConst()), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(ids(frame->enumChildrenConst()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(frame->enumZOrderArrayConst()->getSize(), 3);

    const P<CTestWindow> stranger = makeWindow("stranger");
    EXPECT_FALSE(frame->raiseChild(stranger.get()));
    EXPECT_EQ(ids(frame->enumZOrderConst()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(Window, findChildByIDTriesEveryDirectChildBeforeAnyGrandchild)
{
    const P<CTestWindow> first = addTo(frame.get(), "first");
    const P<CTestWindow> nested = addTo(first.get(), "name");
    const P<CTestWindow> deeper = addTo(nested.get(), "deep");
    const P<CTestWindow> second = addTo(frame.get(), "second");
    const P<CTestWindow> deepInSecond = addTo(second.get(), "deep");
    // Added last on purpose. A plain depth-first search would meet the "name" below "first" before
    // it got here.
    const P<CTestWindow> direct = addTo(frame.get(), "name");
    struct SCase {
        const char* id;
        bool recursive;
        IWindow* expected;
    };
    // Looking for "deep" first tries the frame's direct children first, second and name without a
    // match. It then descends into "first", tries its child "name", and goes on down to the "deep"
    // below that. This one wins although the "deep" in "second" lies a level higher, so the search
    // is not breadth-first.
    const SCase cases[] = {
        {"name", true, direct.get()}, {"name", false, direct.get()}, {"deep", true, deeper.get()},
        {"deep", false, nullptr},     {"Name", true, nullptr},       {"missing", true, nullptr},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(frame->findChildByID(text(test.id), test.recursive).get(), test.expected)
            << test.id << (test.recursive ? " recursive" : "");
        EXPECT_EQ(frame->findChildByIDConst(text(test.id), test.recursive).get(), test.expected)
            << test.id << (test.recursive ? " recursive" : "");
    }
}

TEST_F(Window, removeAllChildrenTakesThemFromTheFirstOn)
{
    // The returned reference is dropped at once. The frame keeps the child alive.
    addTo(frame.get(), "a");
    addTo(frame.get(), "b");
    log().take();
    frame->removeAllChildren();
    EXPECT_EQ(log().take(), (std::vector<std::string>{"a destroy", "b destroy"}));
    EXPECT_EQ(frame->getItemCount(), 0);
}

TEST_F(Window, clearParentOfAnotherWindowChangesNothing)
{
    const P<CTestWindow> child = addTo(frame.get(), "child");
    const P<CTestWindow> stranger = makeWindow("stranger");
    // The argument names the parent to be left. If it is not the current one, the call does
    // nothing, and the child keeps parent and core.
    child->clearParent(stranger.get());
    EXPECT_TRUE(child->hasCore());
    EXPECT_EQ(child->getParent().get(), static_cast<IWindow*>(frame.get()));
}

TEST_F(Window, setupSetsParametersAndTextAndJoinsTheParent)
{
    const P<CTestWindow> window = makeWindow("w");
    const P<ILayoutParams> params = adopt<ILayoutParams>(new CLayoutParams(1, 0));
    const P<ILayoutGroup> group = frame->addGroup(nullptr, nullptr, nullptr);
    window->setup(text("label"), frame.get(), group.get(), params.get(), nullptr);
    EXPECT_EQ(window->getLayoutParams().get(), params.get());
    EXPECT_EQ(utf8(window->getText()), "label");
    EXPECT_EQ(window->getParentGroup().get(), group.get());
    EXPECT_EQ(utf8(coreOf(window.get())->text), "label") << "the text was there before the core";

    const P<CTestWindow> loose = makeWindow("loose");
    // Without a parent, setup only sets the text. The window stays loose, and null layout
    // parameters are accepted.
    loose->setup(text("alone"), nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(loose->getParent());
    EXPECT_FALSE(loose->getLayoutParams());
}

TEST_F(Window, disposeTellsTheDestructListenersOnceAndEmptiesTheWindow)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    // Child, menu, parent and listener are all in place, so that dispose has each kind of link to
    // undo.
    addTo(window.get(), "child");
    const P<CRecordingWindowMenu> menu = adopt(new CRecordingWindowMenu(native->log));
    window->setMenu(menu.get());
    const P<CCountingDestructListener> listener = adopt(new CCountingDestructListener);
    window->addDestructListener(listener.get());

    window->dispose();
    // A second call must find nothing left to do. The listener would otherwise count 2.
    window->dispose();
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->object, static_cast<IBase*>(window.get()));
    // The test's own reference keeps the object itself alive, so a disposed window can still be
    // asked and answers as an empty one.
    EXPECT_EQ(window->getItemCount(), 0);
    EXPECT_FALSE(window->enumChildren()->hasMoreElements());
    EXPECT_FALSE(window->getParent());
    EXPECT_FALSE(window->getMenu());
    EXPECT_FALSE(menu->window);
    EXPECT_EQ(frame->getItemCount(), 0);
}

TEST_F(Window, theLastReleaseDisposesTheWindowAndTellsItsDestructListeners)
{
    const P<CCountingDestructListener> listener = adopt(new CCountingDestructListener);
    P<CTestWindow> window = makeWindow("w");
    // The kept form takes a reference to the listener, which the window has to give back when it
    // goes. The count of 1 below is the test's own.
    window->addKeptDestructListener(listener.get());
    // No dispose() beforehand: dropping the last reference has to lead to the same notification.
    window.reset();
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->getReferenceCount(), 1) << "the kept reference went with the window";
}

TEST_F(Window, setMenuDetachesTheOldMenuAndAttachesTheNewOneAroundTheCore)
{
    // Both menus write into the same log as the cores, which makes the order between menu and
    // window calls visible.
    const P<CRecordingWindowMenu> first = adopt(new CRecordingWindowMenu(native->log));
    const P<CRecordingWindowMenu> second = adopt(new CRecordingWindowMenu(native->log));
    frame->setMenu(first.get());
    EXPECT_EQ(log().take(),
              (std::vector<std::string>{"frame setMenu set", "menu setWindow frame", "menu ensureCore",
                                        "frame attachMenu set"}));
    frame->setMenu(second.get());
    // The old menu is unlinked and loses its core before the new one is linked and gets its own.
    // The attachment to the window's core comes last, when the new menu has a core to attach.
    EXPECT_EQ(log().take(),
              (std::vector<std::string>{"frame setMenu set", "menu clearWindow frame", "menu releaseCore",
                                        "menu setWindow frame", "menu ensureCore", "frame attachMenu set"}));
    EXPECT_EQ(frame->getMenu().get(), static_cast<IWindowMenu*>(second.get()));
    EXPECT_FALSE(first->window);
    frame->setMenu(nullptr);
    // Attaching null is still needed here, so that the window's core lets go of the old menu.
    EXPECT_EQ(log().take(),
              (std::vector<std::string>{"frame setMenu null", "menu clearWindow frame", "menu releaseCore",
                                        "frame attachMenu null"}));
    EXPECT_FALSE(frame->getMenuConst());
}

TEST_F(Window, theWindowSequenceAnswersNextAndPrevious)
{
    const P<CTestWindow> a = addTo(frame.get(), "a");
    const P<CTestWindow> b = addTo(frame.get(), "b");
    EXPECT_FALSE(a->getNextInSequence()) << "no sequence";
    EXPECT_FALSE(a->getPreviousInSequenceConst());

    const P<CRingSequence> sequence = adopt(new CRingSequence);
    // In a ring of two, the next and the previous window of a are both b, the latter by wrapping
    // round from index 0.
    sequence->members = {a.get(), b.get()};
    log().take();
    a->setWindowSequence(sequence.get());
    EXPECT_EQ(log().take(), (std::vector<std::string>{"a setWindowSequence set"}));
    EXPECT_EQ(a->getWindowSequence().get(), static_cast<IWindowSequence*>(sequence.get()));
    EXPECT_EQ(a->getNextInSequence().get(), static_cast<IWindow*>(b.get()));
    EXPECT_EQ(a->getNextInSequenceConst().get(), static_cast<const IWindow*>(b.get()));
    EXPECT_EQ(a->getPreviousInSequence().get(), static_cast<IWindow*>(b.get()));
    EXPECT_EQ(a->getPreviousInSequenceConst().get(), static_cast<const IWindow*>(b.get()));
}

TEST_F(Window, theValueListIsMadeOnFirstUseAndItsChangesReachTheCore)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<IValueList> values = window->getValueList();
    ASSERT_TRUE(values);
    EXPECT_EQ(window->getValueListConst().get(), static_cast<const IValueList*>(values.get()));
    log().take();
    values->set(text("name"), adopt<IBase>(new CValueList(nullptr)));
    // The same key again with a new value, so the core must hear of a change and not of a second
    // addition.
    values->set(text("name"), adopt<IBase>(new CValueList(nullptr)));
    values->remove(text("name"));
    values->clear();
    EXPECT_EQ(log().take(),
              (std::vector<std::string>{"w propertyAdded \"name\"", "w propertyChanged \"name\"",
                                        "w propertyRemoved \"name\"", "w propertiesCleared"}));

    // The window is itself the observer, so the test can call it directly with a list that is not
    // its own. It has to compare the sender before it tells the core.
    const P<IObservableValueList> foreign = createObservableValueList();
    window->valueAdded(foreign.get(), text("other"));
    window->valuesCleared(foreign.get());
    EXPECT_TRUE(log().take().empty()) << "another list's changes are not the window's";
}

TEST_F(Window, theValueListForgetsItsWindowWhenTheWindowGoes)
{
    P<CTestWindow> window = makeWindow("w");
    const P<IValueList> values = window->getValueList();
    // The list outlives the window here, so the window must have stopped observing it before it
    // went.
    window.reset();
    // The three calls below would notify the window if it were still observing. They have to work
    // as on any list.
    EXPECT_TRUE(values->set(text("after"), adopt<IBase>(new CValueList(nullptr))));
    EXPECT_TRUE(values->remove(text("after")));
    values->clear();
}

TEST_F(Window, queryCoreObjectAsksTheCoreAndIsNullWithoutOne)
{
    const P<CTestWindow> window = makeWindow("w");
    EXPECT_FALSE(window->queryCoreObject(text("handle")));
    // Starts out filled, so that the check below proves that the call sets it to null and does not
    // just leave it alone.
    P<IBase> object = adopt<IBase>(new CValueList(nullptr));
    window->queryCoreObjectInto(text("handle"), object);
    EXPECT_FALSE(object);

    frame->addChild(window.get(), nullptr);
    const P<IBase> handle = adopt<IBase>(new CValueList(nullptr));
    coreOf(window.get())->objects["handle"] = handle;
    EXPECT_EQ(window->queryCoreObject(text("handle")).get(), handle.get());
    window->queryCoreObjectInto(text("handle"), object);
    EXPECT_EQ(object.get(), handle.get());
    // The queries made before the window had a core are not counted, since there was nothing to
    // ask. The two are the plain form and the into form just above.
    EXPECT_EQ(coreOf(window.get())->queries["queryObjectInto"], 2) << "both forms ask queryObjectInto";
    EXPECT_FALSE(window->queryCoreObject(text("other")));
}

TEST_F(Window, textMeasuresAndTheDefaultFontComeFromTheCore)
{
    const P<CTestWindow> window = makeWindow("w");
    EXPECT_EQ(window->getTextExtent(text("abc"), PFrail<IFont>(), 1), (CSize{0, 0})) << "no core";
    frame->addChild(window.get(), nullptr);
    EXPECT_EQ(window->getDefaultFont().get(), native->defaultFont.get());
    // With no font given and none set, the default font measures: three characters of width 7 make
    // 21, and the height is its 13.
    EXPECT_EQ(window->getTextExtent(text("abc"), PFrail<IFont>(), 1), (CSize{21, 13}));
    const P<IFont> small = adopt<IFont>(new CMeasuringFont(2, 5));
    // A font passed in goes before the default one: three characters of width 2 make 6, at height
    // 5.
    EXPECT_EQ(window->getTextExtent(text("abc"), PFrail<IFont>(small.get(), false), 1), (CSize{6, 5}));
    // Once the window has a font of its own, a null argument means that font and not the default:
    // four characters of width 2 make 8.
    window->setFont(small.get());
    EXPECT_EQ(window->getTextExtent(text("abcd"), PFrail<IFont>(), 1), (CSize{8, 5}));
}
