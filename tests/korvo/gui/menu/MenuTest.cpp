/*
 * Checks the menu tree both on its own and attached to a window. Menus, items and separators keep
 * texts, order and parent links themselves; once the bar joins the frame of the fixture they also
 * get cores, and changes are passed on to these. The fake window system logs what happens to the
 * cores, and take() returns the lines and empties the log. Tests of cores therefore build the
 * tree, attach the bar, empty the log and then compare the lines of one step.
 */
#include "korvo/gui/menu/CMenuItem.h"
#include "korvo/gui/menu/CMenuSeparator.h"
#include "korvo/gui/menu/CSubMenu.h"
#include "korvo/gui/menu/CWindowMenu.h"

#include "korvo/Array.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

String text(const char* latin1)
{
    return String::fromLatin1Literal(latin1);
}

P<CSubMenu> subMenu(const char* title)
{
    return adopt(new CSubMenu(text(title)));
}

P<CMenuItem> item(const char* title)
{
    return adopt(new CMenuItem(text(title), nullptr));
}

// Goes through IMenuElement to name one path to IBase, since a class that reaches IBase by several
// interfaces has no unambiguous direct conversion.
IBase* base(IMenuElement* element)
{
    return element;
}

// Gives the text of each menu or item in list order, and "-" for an element that is neither, such
// as a separator.
std::vector<std::string> titles(IMenu& menu)
{
    std::vector<std::string> result;
    for (int32_t i = 0; i < menu.getElementCount(); ++i) {
        const P<IMenuElement> element = menu.getElement(i);
        const IMenu* asMenu = cast<IMenu>(element.get());
        const IMenuItem* asItem = cast<IMenuItem>(element.get());
        result.push_back(asMenu ? utf8(asMenu->getText()) : asItem ? utf8(asItem->getText()) : "-");
    }
    return result;
}

class Menu : public FakeWindowSystemTest {
protected:
    // A bar with "File" (items "Open", separator, "Quit") and "Help".
    void buildTree()
    {
        // The menu "File" is filled before the bar gets it. As long as the bar has no window, the
        // order of these calls creates no cores.
        file->addElement(base(open.get()));
        file->addElement(base(separator.get()));
        file->addElement(base(quit.get()));
        bar->addElement(base(file.get()));
        bar->addElement(base(help.get()));
    }

    P<CWindowMenu> bar = adopt(new CWindowMenu);
    P<CSubMenu> file = subMenu("File");
    P<CSubMenu> help = subMenu("Help");
    P<CMenuItem> open = item("Open");
    P<CMenuSeparator> separator = adopt(new CMenuSeparator);
    P<CMenuItem> quit = item("Quit");
};

TEST_F(Menu, aTreeGetsItsCoresTopDownWhenTheBarJoinsAWindowWithACore)
{
    buildTree();
    EXPECT_TRUE(log().take().empty()) << "no cores before the bar is attached";
    frame->setMenu(bar.get());
    // A parent gets its core before its children, and "File" is finished with its whole content
    // before "Help" starts. The numbers are places within the parent; the bar has no parent and
    // logs -1. The frame attaches the bar last, when the tree is complete.
    EXPECT_EQ(log().take(),
              (Lines{"frame setMenu set", "bar create at -1", "File create at 0", "Open create at 0",
                     "separator create at 1", "Quit create at 2", "Help create at 1", "frame attachMenu set"}));
}

TEST_F(Menu, detachingTheBarReleasesTheCoresBottomUp)
{
    buildTree();
    frame->setMenu(bar.get());
    log().take();
    frame->setMenu(nullptr);
    const Lines releases = log().take();
    Lines menuLines;
    // Setting the menu to null logs other lines too, so those of the releases are picked out.
    for (const std::string& line : releases) {
        if (line.find(" release") != std::string::npos)
            menuLines.push_back(line);
    }
    // This is the creation order reversed, so no core is released while one below it still exists.
    EXPECT_EQ(
        menuLines,
        (Lines{"Help release", "Quit release", "separator release", "Open release", "File release", "bar release"}));
    EXPECT_FALSE(open->hasCore());
    EXPECT_FALSE(bar->getWindow());
}

TEST_F(Menu, aRemovedSubMenuKeepsItsElementsAndGetsCoresAgainElsewhere)
{
    buildTree();
    frame->setMenu(bar.get());
    log().take();
    bar->removeElement(base(file.get()));
    // The cores below "File" go, while those of the bar and "Help" stay. The elements themselves
    // remain in the menu.
    EXPECT_EQ(log().take(), (Lines{"Quit release", "separator release", "Open release", "File release"}));
    EXPECT_EQ(titles(*file), (std::vector<std::string>{"Open", "-", "Quit"}));
    EXPECT_FALSE(file->getParentMenu());
    // "Help" has a core and is empty, so the moved menu gets its cores at once, at place 0.
    help->addElement(base(file.get()));
    EXPECT_EQ(log().take(),
              (Lines{"File create at 0", "Open create at 0", "separator create at 1", "Quit create at 2"}));
}

TEST_F(Menu, textAndEnabledGoToTheCoreWhenThereIsOne)
{
    open->setText(text("Open..."));
    open->setEnabled(false);
    // Without a core the item just stores text and state, and nothing reaches the window system.
    EXPECT_TRUE(log().take().empty());
    EXPECT_EQ(utf8(open->getText()), "Open...");
    EXPECT_FALSE(open->isEnabled());
    buildTree();
    frame->setMenu(bar.get());
    log().take();
    open->setText(text("Open"));
    file->setText(text("Files"));
    quit->setEnabled(false);
    // A line starts with the text the core had before the call, hence "Open... setText Open".
    EXPECT_EQ(log().take(), (Lines{"Open... setText Open", "File setText Files", "Quit setEnabled 0"}));
}

// Writes to a list owned by the test, which must exist whenever the listener is told of a choice.
class CRecordingListener : public CObject, public IMenuItemListener {
public:
    CRecordingListener(const char* name, Lines& heard) : m_name(name), m_heard(heard) {}
    void itemChosen(IMenuItem* chosen) override { m_heard.push_back(m_name + " " + utf8(chosen->getText())); }

private:
    std::string m_name;
    Lines& m_heard;
};

TEST_F(Menu, listenersAreToldNewestFirst)
{
    Lines heard;
    const P<CRecordingListener> a = adopt(new CRecordingListener("a", heard));
    open->addMenuItemListener(a.get());
    // The temporary pointer is gone after this statement, so the registration itself must keep the
    // listener alive for fireChosen.
    open->addKeptMenuItemListener(adopt(new CRecordingListener("b", heard)).get());
    open->fireChosen();
    EXPECT_EQ(heard, (Lines{"b Open", "a Open"}));
    EXPECT_TRUE(open->removeMenuItemListener(a.get()));
    // The listener was registered once, so a second removal finds nothing and answers false.
    EXPECT_FALSE(open->removeMenuItemListener(a.get()));
    EXPECT_EQ(open->enumMenuItemListeners()->getCount(), 1);
}

TEST_F(Menu, listenerRegistrationsArePassedToTheItemCore)
{
    buildTree();
    frame->setMenu(bar.get());
    log().take();
    Lines heard;
    const P<CRecordingListener> listener = adopt(new CRecordingListener("a", heard));
    open->addMenuItemListener(listener.get());
    open->addKeptMenuItemListener(listener.get());
    open->removeMenuItemListener(listener.get());
    // The item has a core, so the three calls are passed on in order, and the plain and the kept
    // registration stay distinct.
    EXPECT_EQ(log().take(),
              (Lines{"Open addMenuItemListener", "Open addKeptMenuItemListener", "Open removeMenuItemListener"}));
}

TEST_F(Menu, insertingPlacesElementsAndAppendsForAStranger)
{
    const P<CMenuItem> a = item("a");
    const P<CMenuItem> b = item("b");
    const P<CMenuItem> c = item("c");
    const P<CMenuItem> stranger = item("stranger");
    file->addElement(base(a.get()));
    file->insertElementAt(0, base(b.get()));
    // The stranger is not in the menu, so "c" goes to the end: b, a, c.
    file->insertElementBefore(base(stranger.get()), base(c.get()));
    EXPECT_EQ(titles(*file), (std::vector<std::string>{"b", "a", "c"}));
    // Now the stranger is the element to insert, and "a" is held, so it lands between "b" and "a"
    // and moves "c" to index 3.
    file->insertElementBefore(base(a.get()), base(stranger.get()));
    EXPECT_EQ(titles(*file), (std::vector<std::string>{"b", "stranger", "a", "c"}));
    EXPECT_EQ(file->indexOfElement(base(c.get())), 3);
    EXPECT_EQ(a->getParentMenu().get(), static_cast<IMenu*>(file.get()));
    file->removeElementAt(0);
    EXPECT_FALSE(b->getParentMenu());
    file->removeAllElements();
    EXPECT_EQ(file->getElementCount(), 0);
    EXPECT_FALSE(a->getParentMenu());
}

// Guards the fault that moving an element inside its own menu removed the
// new entry instead of the old one.
TEST_F(Menu, movingAnElementWithinItsMenuKeepsTheMove)
{
    struct SCase {
        const char* name;
        int32_t to;
        std::vector<std::string> order;
    };
    // The element "c" moves from index 2, and -1 means the end. The target counts in the list as
    // it is with "c" still in it: 3 is the place before "d", so the order stays a, b, c, d.
    // Counting after taking "c" out would give a, b, d, c.
    const std::vector<SCase> cases = {
        {"to the front", 0, {"c", "a", "b", "d"}},
        {"to the end", -1, {"a", "b", "d", "c"}},
        {"before the last", 3, {"a", "b", "c", "d"}},
        {"one down", 1, {"a", "c", "b", "d"}},
    };
    for (const SCase& moveCase : cases) {
        SCOPED_TRACE(moveCase.name);
        const P<CSubMenu> menu = subMenu("menu");
        std::vector<P<CMenuItem>> items = {item("a"), item("b"), item("c"), item("d")};
        for (const P<CMenuItem>& element : items)
            menu->addElement(base(element.get()));
        menu->insertElementAt(moveCase.to, base(items[2].get()));
        EXPECT_EQ(titles(*menu), moveCase.order);
        EXPECT_EQ(items[2]->getParentMenu().get(), static_cast<IMenu*>(menu.get()));
    }
}

TEST_F(Menu, movingAnElementWithinAMenuWithCoresMakesItsCoreAgain)
{
    buildTree();
    frame->setMenu(bar.get());
    log().take();
    file->addElement(base(open.get()));
    EXPECT_EQ(titles(*file), (std::vector<std::string>{"-", "Quit", "Open"}));
    // The old core is released before the new one is made. With "Open" gone the separator and
    // "Quit" take places 0 and 1, which leaves 2.
    EXPECT_EQ(log().take(), (Lines{"Open release", "Open create at 2"}));
    // An element inserted before itself must keep its place, although taking it out first would
    // remove the very mark it is placed by.
    file->insertElementBefore(base(quit.get()), base(quit.get()));
    EXPECT_EQ(titles(*file), (std::vector<std::string>{"-", "Quit", "Open"}));
}

TEST_F(Menu, movingAnElementToAnotherMenuLeavesTheFirst)
{
    buildTree();
    // No removal is needed beforehand: adding takes the element out of its former menu, so it
    // never stays in two lists.
    help->addElement(base(quit.get()));
    EXPECT_EQ(titles(*file), (std::vector<std::string>{"Open", "-"}));
    EXPECT_EQ(titles(*help), (std::vector<std::string>{"Quit"}));
}

// Guards the fault that a destroyed menu left its elements pointing at it.
TEST_F(Menu, aDestroyedMenuClearsItsElementsParent)
{
    P<CSubMenu> doomed = subMenu("doomed");
    const P<CMenuItem> survivor = item("survivor");
    doomed->addElement(base(survivor.get()));
    // This was the last pointer to the menu, so it is destroyed here while the item lives on.
    doomed = nullptr;
    EXPECT_FALSE(survivor->getParentMenu());
    // With the parent link cleared there is nothing to leave, and the call must not reach for the
    // destroyed menu.
    survivor->removeFromParentMenu();
}

// Guards the fault that a menu bar given to a menu stayed in its list after
// the error.
TEST_F(Menu, aMenuBarCannotJoinAMenuAndLeavesTheListAsItWas)
{
    file->addElement(base(open.get()));
    const P<CWindowMenu> otherBar = adopt(new CWindowMenu);
    try {
        file->addElement(base(otherBar.get()));
        // Without this line the test would pass if addElement threw nothing.
        FAIL() << "no error";
    } catch (const CObjectError& error) {
        // A find result of 0 means the description starts with this text; more may follow it.
        EXPECT_EQ(utf8(error.getDescription()).find("A window menu cannot be a submenu of another menu."), 0u);
        EXPECT_EQ(error.getObject().get(), static_cast<IBase*>(static_cast<IWindowMenu*>(otherBar.get())));
    }
    EXPECT_THROW(file->insertElementAt(0, base(otherBar.get())), CObjectError);
    // Both failed calls must leave the list untouched, so the check that refuses a bar may not
    // leave an entry behind.
    EXPECT_EQ(titles(*file), (std::vector<std::string>{"Open"}));
    EXPECT_THROW(otherBar->setParentMenu(file.get()), CObjectError);
}

TEST_F(Menu, anObjectThatIsNoElementThrowsBeforeAnythingChanges)
{
    const P<CArray> notAnElement = adopt(new CArray);
    // The array is a valid IBase, so this compiles, and the missing element interface shows up
    // only at run time.
    EXPECT_THROW(file->addElement(notAnElement.get()), CCastError);
    EXPECT_EQ(file->getElementCount(), 0);
}

TEST_F(Menu, removeFromWindowOnlyForgetsAWindowThatShowsAnotherBar)
{
    frame->setMenu(bar.get());
    const P<CWindowMenu> other = adopt(new CWindowMenu);
    // Tells the second bar about the frame but not the frame about the bar, so the frame goes on
    // showing the first one.
    other->setWindow(frame.get());
    other->removeFromWindow();
    EXPECT_FALSE(other->getWindow());
    // Leaving the window must compare bars first; clearing the menu of the frame without a check
    // would take away the first bar.
    EXPECT_EQ(frame->getMenu().get(), static_cast<IWindowMenu*>(bar.get()));
    bar->removeFromWindow();
    EXPECT_FALSE(frame->getMenu());
    EXPECT_FALSE(bar->getWindow());
}

TEST_F(Menu, userDataIsKept)
{
    const P<CArray> command = adopt(new CArray);
    const P<CMenuItem> withData = adopt(new CMenuItem(text("Run"), command.get()));
    EXPECT_EQ(withData->getUserData().get(), static_cast<IBase*>(command.get()));
    withData->setUserData(nullptr);
    EXPECT_FALSE(withData->getUserData());
}

}
