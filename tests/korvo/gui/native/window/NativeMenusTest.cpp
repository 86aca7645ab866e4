// The native menu cores under a frame: the Win32 menu they build, the
// command ids, enabling through a disabled bar, and the command road from
// WM_INITMENU and WM_COMMAND to the item's listeners.
#include "NativeWindowFixture.h"

#include "support/display/ShownMenus.h"

#include "korvo/gui/menu/CMenuBase.h"
#include "korvo/gui/menu/CMenuItem.h"
#include "korvo/gui/menu/CMenuSeparator.h"
#include "korvo/gui/menu/CSubMenu.h"
#include "korvo/gui/menu/CWindowMenu.h"
#include "korvo/gui/native/controls/CoreMenus.h"
#include "korvo/gui/window/GuiKeys.h"

#include <string>
#include <vector>

namespace {

using korvo::adopt;
using korvo::P;
using korvo::gui::CMenuItem;
using korvo::gui::CMenuSeparator;
using korvo::gui::CSubMenu;
using korvo::gui::CWindowMenu;
using testsupport::fromUtf8;

// Keeps the text of each chosen item in the order of the choices. Nothing clears the list, so a
// test that chooses several times compares the whole history, which also shows that no extra item
// ran.
class CChoiceCounter : public korvo::CObject, public virtual korvo::gui::IMenuItemListener {
public:
    void itemChosen(korvo::gui::IMenuItem* item) override { chosen.push_back(testsupport::utf8(item->getText())); }
    std::vector<std::string> chosen;
};

P<CMenuItem> item(const char* text)
{
    return adopt(new CMenuItem(fromUtf8(text), nullptr));
}

P<CSubMenu> subMenu(const char* text)
{
    return adopt(new CSubMenu(fromUtf8(text)));
}

// Reads an entry's text by position. The buffer holds 64 units with the terminator, so a text
// longer than 63 would come back cut; a failed read has length 0 and gives an empty string.
std::u16string entryText(HMENU menu, int position)
{
    WCHAR buffer[64];
    const int length = GetMenuStringW(menu, static_cast<UINT>(position), buffer, 64, MF_BYPOSITION);
    return std::u16string(buffer, static_cast<size_t>(length));
}

// Only the state is asked for, by position and not by command id. The struct starts zeroed, so
// after a failed read the entry counts as not gray, but the EXPECT has already failed the test.
bool isGrayed(HMENU menu, int position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info));
    return (info.fState & MFS_GRAYED) != 0;
}

// The menu shared by these tests: a bar with File (Open, separator, Quit) and Edit (Undo), all
// three items reporting to one counter. Tests rely on this order for positions as well as for
// command ids.
class NativeMenus : public nativetest::NativeWindowTest {
protected:
    NativeMenus()
    {
        // The base constructor has already given the frame its core, so the menu factories have to
        // be registered before setMenu puts a bar on a live window. The entries added below then
        // go into a bar that is already set.
        windowSystem->registerFactories();
        frame->setMenu(bar.get());
        bar->addElement(file.get());
        file->addElement(open.get());
        file->addElement(adopt(new CMenuSeparator).get());
        file->addElement(quit.get());
        bar->addElement(edit.get());
        edit->addElement(undo.get());
        open->addMenuItemListener(counter.get());
        quit->addMenuItemListener(counter.get());
        undo->addMenuItemListener(counter.get());
    }

    HWND frameWindow() { return windowOf(frame.get()); }
    HMENU barMenu() { return GetMenu(frameWindow()); }
    // A menu command as the display sends it after the bar was opened.
    void choose(UINT id, bool opened = true)
    {
        if (opened)
            SendMessageW(frameWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(barMenu()), 0);
        // The high word of the WPARAM and the LPARAM are both 0, which marks a command from a
        // menu. SendMessageW returns after the window has handled the message, so the counter can
        // be checked right after the call.
        SendMessageW(frameWindow(), WM_COMMAND, id, 0);
    }

    // These members are built after the base constructor, so the window system and the frame exist
    // by then. They are also released before the base destructor drops the frame and the window
    // system.
    P<CWindowMenu> bar = adopt(new CWindowMenu);
    P<CSubMenu> file = subMenu("File");
    P<CMenuItem> open = item("Open");
    P<CMenuItem> quit = item("Quit");
    P<CSubMenu> edit = subMenu("Edit");
    P<CMenuItem> undo = item("Undo");
    P<CChoiceCounter> counter = adopt(new CChoiceCounter);
};

TEST_F(NativeMenus, theBarMirrorsTheFrontsOnItsWindow)
{
    const HMENU menu = barMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(entryText(menu, 0), u"File");
    EXPECT_EQ(entryText(menu, 1), u"Edit");
    const HMENU fileMenu = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(fileMenu), 3);
    EXPECT_EQ(entryText(fileMenu, 0), u"Open");
    // The separator is an entry with id 0 and takes a position of its own, which is why Quit is
    // found at 2.
    EXPECT_EQ(GetMenuItemID(fileMenu, 1), 0u);
    EXPECT_EQ(entryText(fileMenu, 2), u"Quit");

    // Taken off the window and back: the bar follows.
    frame->setMenu(nullptr);
    EXPECT_EQ(GetMenu(frameWindow()), nullptr);
    // Taking the bar off destroys its Win32 menu and doesn't just detach it. The handle in `menu`
    // is dead from here on, so the checks after the bar is set again fetch a new one.
    EXPECT_FALSE(IsMenu(menu));
    frame->setMenu(bar.get());
    EXPECT_NE(barMenu(), nullptr);
    EXPECT_EQ(GetMenuItemCount(barMenu()), 2);
}

// Guards a menu set before its window had a core staying off the window.
TEST_F(NativeMenus, aMenuSetBeforeTheWindowsCoreComesOnWithIt)
{
    const P<testsupport::CTestTopLevelWindow> other =
        testsupport::makeWindow<testsupport::CTestTopLevelWindow>("other");
    const P<CWindowMenu> otherBar = adopt(new CWindowMenu);
    otherBar->addElement(item("Only").get());
    other->setMenu(otherBar.get());
    // The reverse of the fixture's order: the bar is already set and filled when the window gets
    // its core here.
    other->ensureCore();
    const HMENU menu = GetMenu(windowOf(other.get()));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entryText(menu, 0), u"Only");
}

TEST_F(NativeMenus, commandIdsCountFrom1000AcrossSubMenusAndAreNeverReused)
{
    const HMENU fileMenu = GetSubMenu(barMenu(), 0);
    const HMENU editMenu = GetSubMenu(barMenu(), 1);
    // Ids go to items in the order they were added, and the separator uses none up: Open 1000,
    // Quit 1001, then Undo in the next sub menu 1002.
    EXPECT_EQ(GetMenuItemID(fileMenu, 0), 1000u);
    EXPECT_EQ(GetMenuItemID(fileMenu, 2), 1001u);
    EXPECT_EQ(GetMenuItemID(editMenu, 0), 1002u);

    // Removing Open retires 1000. Save takes the same position 0 but gets 1003, the next number
    // after Undo, so a late command with the old id can't hit the new item.
    file->removeElement(open.get());
    const P<CMenuItem> save = item("Save");
    file->insertElementAt(0, save.get());
    EXPECT_EQ(GetMenuItemID(fileMenu, 0), 1003u);
    // The old id runs nothing, the new one its item.
    save->addMenuItemListener(counter.get());
    // Three commands are sent but only two items run: 1000 finds nothing, 1003 is Save and 1001 is
    // still Quit, whose id the removal and insertion left alone.
    choose(1000);
    choose(1003);
    choose(1001);
    EXPECT_EQ(counter->chosen, (std::vector<std::string>{"Save", "Quit"}));
}

TEST_F(NativeMenus, aCommandRunsOnlyAfterTheBarWasOpened)
{
    // 1002 is Undo. Without a WM_INITMENU before it, the command finds no opened menu and is
    // dropped.
    choose(1002, false);
    EXPECT_TRUE(counter->chosen.empty());
    choose(1002);
    EXPECT_EQ(counter->chosen, (std::vector<std::string>{"Undo"}));
    // The opened menu is spent by the command.
    choose(1002, false);
    EXPECT_EQ(counter->chosen.size(), 1u);
    // Notifications other than menu commands leave it alone.
    SendMessageW(frameWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(barMenu()), 0);
    // A high word of 1 marks an accelerator, not a menu choice. It must neither run Undo nor use
    // up the opened bar, so the plain command for 1000 that follows still runs Open without a
    // second WM_INITMENU.
    SendMessageW(frameWindow(), WM_COMMAND, MAKEWPARAM(1002, 1), 0);
    SendMessageW(frameWindow(), WM_COMMAND, 1000, 0);
    EXPECT_EQ(counter->chosen, (std::vector<std::string>{"Undo", "Open"}));
}

TEST_F(NativeMenus, disablingTheBarGraysItsEnabledEntriesAndRestoresExactlyThose)
{
    const P<CMenuItem> help = item("Help");
    const P<CMenuItem> about = item("About");
    bar->addElement(help.get());
    bar->addElement(about.get());
    // About is disabled by itself before the bar is, so the test can tell an entry's own state
    // from the gray that the bar lays over it.
    about->setEnabled(false);
    const HMENU menu = barMenu();
    // Entries: File, Edit, Help, About (disabled).
    EXPECT_EQ((std::vector<bool>{isGrayed(menu, 0), isGrayed(menu, 1), isGrayed(menu, 2), isGrayed(menu, 3)}),
              (std::vector<bool>{false, false, false, true}));

    bar->setEnabled(false);
    EXPECT_EQ((std::vector<bool>{isGrayed(menu, 0), isGrayed(menu, 1), isGrayed(menu, 2), isGrayed(menu, 3)}),
              (std::vector<bool>{true, true, true, true}));
    // Changes while the bar is disabled show when it is enabled again; a
    // new entry is gray at once.
    edit->setEnabled(false);
    // Both changes run against the state before the bar was disabled: Edit was enabled and About
    // was not. Restoring a remembered state would therefore give the wrong answer for each of
    // them.
    about->setEnabled(true);
    const P<CMenuItem> late = item("Late");
    bar->addElement(late.get());
    EXPECT_TRUE(isGrayed(menu, 1));
    EXPECT_TRUE(isGrayed(menu, 3));
    EXPECT_TRUE(isGrayed(menu, 4));
    // Entries inside sub menus are not the bar's to gray.
    EXPECT_FALSE(isGrayed(GetSubMenu(menu, 0), 0));

    bar->setEnabled(true);
    // Each entry shows its own current state again: only Edit, disabled in the meantime, stays
    // gray. Late was added under the disabled bar and loses its gray as well.
    EXPECT_EQ((std::vector<bool>{isGrayed(menu, 0), isGrayed(menu, 1), isGrayed(menu, 2), isGrayed(menu, 3),
                                 isGrayed(menu, 4)}),
              (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(NativeMenus, textsShowEveryAmpersandLiterally)
{
    struct Case {
        const char* text;
        const char16_t* shown;
    };
    // Win32 takes a single ampersand in a menu text as a mnemonic mark, so each one is doubled.
    // This holds for ampersands that already stand in pairs: the two in "R&&D" become four.
    const Case cases[] = {{"a & b", u"a && b"}, {"&Open", u"&&Open"}, {"R&&D", u"R&&&&D"}, {"plain", u"plain"}};
    const HMENU fileMenu = GetSubMenu(barMenu(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        open->setText(fromUtf8(c.text));
        EXPECT_EQ(entryText(fileMenu, 0), c.shown);
        // The same text goes to a sub menu's entry in the bar, since items and sub menus both have
        // to double their ampersands.
        file->setText(fromUtf8(c.text));
        EXPECT_EQ(entryText(barMenu(), 0), c.shown);
    }
}

// An item's shortcut follows its text after a tab, set before the core or
// after, and goes with an empty one.
TEST_F(NativeMenus, anItemsShortcutFollowsItsTextAfterATab)
{
    const HMENU fileMenu = GetSubMenu(barMenu(), 0);
    open->setShortcutText(fromUtf8("Ctrl+O"));
    EXPECT_EQ(entryText(fileMenu, 0), u"Open\tCtrl+O");
    // A new text keeps the shortcut set earlier; the entry is put together again from both parts.
    open->setText(fromUtf8("Open & Go"));
    EXPECT_EQ(entryText(fileMenu, 0), u"Open && Go\tCtrl+O");
    // With an empty shortcut the tab goes too, not only the text after it.
    open->setShortcutText(korvo::String::emptyUTF8());
    EXPECT_EQ(entryText(fileMenu, 0), u"Open && Go");

    const P<CMenuItem> print = item("Print");
    // Print is in no menu yet, so the front has to keep the shortcut until the item is added. It
    // then lands at position 3, after Open, the separator and Quit.
    print->setShortcutText(fromUtf8("Ctrl+P"));
    file->addElement(print.get());
    EXPECT_EQ(entryText(fileMenu, 3), u"Print\tCtrl+P");
}

// Guards the sub menu's handle being destroyed again after DeleteMenu
// destroyed it with its entry.
TEST_F(NativeMenus, removingASubMenuDestroysItsHandleOnce)
{
    const HMENU fileMenu = GetSubMenu(barMenu(), 0);
    // The last error is cleared first, so that a second destroy of the dead handle would leave its
    // error code for the check after the removal.
    SetLastError(0);
    bar->removeElement(file.get());
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_FALSE(IsMenu(fileMenu));
    ASSERT_EQ(GetMenuItemCount(barMenu()), 1);
    EXPECT_EQ(entryText(barMenu(), 0), u"Edit");
    // Undo still answers to 1002 although its sub menu moved from position 1 to 0: commands go by
    // id, not by position.
    choose(1002);
    EXPECT_EQ(counter->chosen, (std::vector<std::string>{"Undo"}));
}

TEST_F(NativeMenus, theWindowSystemRecordsOneMenuPerMenuCore)
{
    const HMENU menu = barMenu();
    const HMENU fileMenu = GetSubMenu(menu, 0);
    // The lookup leads from a Win32 handle back to the front that owns it, for the bar and for a
    // sub menu alike.
    EXPECT_EQ(windowSystem->findMenuOwner(menu).get(), static_cast<korvo::IBase*>(bar.get()));
    EXPECT_EQ(windowSystem->findMenuOwner(fileMenu).get(), static_cast<korvo::IBase*>(file.get()));
    // Taking off the bar drops the records of its sub menus as well, so neither old handle leads
    // to a front any more.
    frame->setMenu(nullptr);
    EXPECT_EQ(windowSystem->findMenuOwner(menu), nullptr);
    EXPECT_EQ(windowSystem->findMenuOwner(fileMenu), nullptr);
}

// A context menu front: a menu of its own whose core the popup factory
// makes.
class CTestPopupMenu : public korvo::gui::CMenuBase {
public:
    CTestPopupMenu() : CMenuBase(korvo::String()) {}
    P<korvo::gui::ICorePopupMenu> popupCore()
    {
        return P<korvo::gui::ICorePopupMenu>(korvo::cast<korvo::gui::ICorePopupMenu>(getCore().get()));
    }

protected:
    // Asks the window system's popup factory for a core with this menu as its front, then stores
    // it with setMenuCore, from where popupCore() gets it back.
    void createCore() override
    {
        const P<korvo::gui::ICorePopupMenu> core =
            getCoreFactory<korvo::gui::ICorePopupMenuFactory>(korvo::gui::corePopupMenuFactoryKey)->createCore(this);
        setMenuCore(core.get());
    }
    // Allows a core without any condition, since this menu hangs in no bar or window that could
    // bring one.
    bool canCreateCore() const override { return true; }
};

// What the user does with the context menu once it shows, from a timer
// that our queue serves while the menu runs: -1 dismisses it, else the
// item at that index is chosen.
int popupAction = -1;
// Set once the callback has acted. The timer repeats, so without this flag a later tick could act
// a second time on the same menu.
bool popupActed = false;

void CALLBACK actWhenShown(HWND, UINT, UINT_PTR, DWORD)
{
    GtkWidget* shown = displaytest::shownPopupMenu();
    // Ticks that come before the menu shows find no shown menu and leave the work to the next one.
    if (popupActed || !shown)
        return;
    popupActed = true;
    if (popupAction < 0)
        gtk_menu_shell_cancel(GTK_MENU_SHELL(shown));
    else
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(shown), displaytest::menuItemsOf(shown)[popupAction], TRUE);
}

TEST_F(NativeMenus, aContextMenuRunsTheChosenItemOrNothing)
{
    // The menu stands alone, so the test calls ensureCore itself before it asks for the popup
    // core.
    const P<CTestPopupMenu> popup = adopt(new CTestPopupMenu);
    const P<CMenuItem> first = item("a & b");
    const P<CMenuItem> second = item("Second");
    popup->addElement(first.get());
    popup->addElement(second.get());
    first->addMenuItemListener(counter.get());
    second->addMenuItemListener(counter.get());
    popup->ensureCore();
    ASSERT_TRUE(IsWindowVisible(frameWindow()));
    struct Case {
        const char* name;
        int action;
        int32_t answer;
        std::vector<std::string> chosen;
    };
    // show() answers the chosen id, or 0 when dismissed. The popup counts from 1000 by itself,
    // although the frame's bar has items with the same ids. The expected choices grow from case to
    // case because the counter is not cleared.
    const Case cases[] = {
        {"dismissed", -1, 0, {}},
        {"second chosen", 1, 1001, {"Second"}},
        {"first chosen", 0, 1000, {"Second", "a & b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popupAction = c.action;
        popupActed = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, actWhenShown);
        // Returns only after the menu has closed, so the timer has to be running before the call.
        const int32_t answer = popup->popupCore()->show(frame.get(), korvo::CPoint{10, 10});
        KillTimer(nullptr, timer);
        // Without this check a menu that never showed would pass for the dismissed case, as both
        // answer 0.
        EXPECT_TRUE(popupActed);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(counter->chosen, c.chosen);
    }
}

}
