// Menus on the display: a window's menu bar as a GtkMenuBar above its
// client area, opened and chosen from with real input, and context menus
// that answer the chosen command or 0.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/ShownMenus.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

#include "winapi/display/NativeWindows.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace displaytest;

namespace {

struct ShownEntry {
    std::string label;
    std::string text;
    bool sensitive;
    bool hasMnemonic;
};

std::vector<ShownEntry> entriesOf(GtkWidget* shell)
{
    std::vector<ShownEntry> entries;
    for (GtkWidget* item : menuItemsOf(shell)) {
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
            entries.push_back(ShownEntry{"-", "-", gtk_widget_get_sensitive(item) != FALSE, false});
            continue;
        }
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
        entries.push_back(ShownEntry{gtk_menu_item_get_label(GTK_MENU_ITEM(item)),
                                     gtk_label_get_text(GTK_LABEL(label)), gtk_widget_get_sensitive(item) != FALSE,
                                     gtk_label_get_mnemonic_keyval(GTK_LABEL(label)) != GDK_KEY_VoidSymbol});
    }
    return entries;
}

bool operator==(const ShownEntry& a, const ShownEntry& b)
{
    return a.label == b.label && a.text == b.text && a.sensitive == b.sensitive && a.hasMnemonic == b.hasMnemonic;
}

void PrintTo(const ShownEntry& entry, std::ostream* out)
{
    *out << "{" << entry.label << ", " << entry.text << ", " << entry.sensitive << ", " << entry.hasMnemonic << "}";
}

GtkWidget* menuBarOf(HWND window)
{
    const winapi::NativeWindow* native = winapi::display::nativeOf(window);
    return native ? native->menuBar : nullptr;
}

// The screen centre of a widget without a window of its own (a menu item)
// that shows: its allocation lies in the window it draws on.
POINT centreOf(GtkWidget* widget)
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return POINT{x + allocation.x + allocation.width / 2, y + allocation.y + allocation.height / 2};
}

class MenuBar : public ::testing::Test {
protected:
    MenuBar()
    {
        EXPECT_TRUE(AppendMenuW(fileMenu, MF_STRING, 101, u"&Open"));
        EXPECT_TRUE(AppendMenuW(fileMenu, MF_SEPARATOR, 0, nullptr));
        EXPECT_TRUE(AppendMenuW(fileMenu, MF_STRING, 102, u"Save_as"));
        EXPECT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu), u"&File"));
        EXPECT_TRUE(AppendMenuW(bar, MF_STRING, 103, u"a && b"));
        EXPECT_TRUE(AppendMenuW(bar, MF_STRING | MF_GRAYED, 104, u"Gray"));
    }
    ~MenuBar() override
    {
        m_x.moveTo(1200, 1000);
        for (HWND window : m_windows)
            DestroyWindow(window);
        DestroyMenu(bar);
        testWindows().records.clear();
        pumpPending();
    }

    HWND showFrame()
    {
        const HWND window = m_class.topLevel(RECT{100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        m_windows.push_back(window);
        EXPECT_TRUE(pumpUntil([&] { return testWindows().paints[window] > 0; }));
        return window;
    }

    // Clicks an entry of the bar and waits for its menu to show; the menu,
    // or null when it did not show.
    GtkWidget* openByClick(GtkWidget* item)
    {
        const POINT centre = centreOf(item);
        m_x.moveTo(centre.x, centre.y);
        m_x.click(1);
        GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
        return pumpUntil([&] { return menu && gtk_widget_get_mapped(menu); }) ? menu : nullptr;
    }

    XTestInput m_x;
    TestWindowClass m_class{u"Test.MenuBar", 0};
    std::vector<HWND> m_windows;
    HMENU bar = CreateMenu();
    HMENU fileMenu = CreatePopupMenu();
};

TEST_F(MenuBar, showsTheEntriesAboveTheClientAreaWithWin32Mnemonics)
{
    const HWND window = showFrame();
    const HWND child = m_class.child(window, RECT{0, 0, 50, 50});
    ASSERT_TRUE(SetMenu(window, bar));
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[child] > 0; }));
    GtkWidget* shown = menuBarOf(window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(entriesOf(shown),
              (std::vector<ShownEntry>{
                  {"_File", "File", true, true}, {"a & b", "a & b", true, false}, {"Gray", "Gray", false, false}}));
    GtkWidget* fileShown = gtk_menu_item_get_submenu(GTK_MENU_ITEM(menuItemsOf(shown)[0]));
    ASSERT_NE(fileShown, nullptr);
    EXPECT_EQ(entriesOf(fileShown),
              (std::vector<ShownEntry>{
                  {"_Open", "Open", true, true}, {"-", "-", true, false}, {"Save__as", "Save_as", true, false}}));

    // The bar fills its band; the client area starts below it.
    GtkAllocation barAllocation;
    gtk_widget_get_allocation(shown, &barAllocation);
    GtkAllocation childAllocation;
    gtk_widget_get_allocation(winapi::display::nativeOf(child)->box, &childAllocation);
    EXPECT_EQ(barAllocation.y, 0);
    EXPECT_EQ(barAllocation.height, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(childAllocation.y, GetSystemMetrics(SM_CYMENU));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(barAllocation.width, client.right);
}

TEST_F(MenuBar, changesShowAfterDrawMenuBarAndTheBarGoesWithItsMenu)
{
    const HWND window = showFrame();
    ASSERT_TRUE(SetMenu(window, bar));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = MFS_ENABLED;
    ASSERT_TRUE(SetMenuItemInfoW(bar, 2, TRUE, &info));
    ASSERT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
    ASSERT_TRUE(DrawMenuBar(window));
    EXPECT_EQ(entriesOf(menuBarOf(window)),
              (std::vector<ShownEntry>{{"_File", "File", true, true}, {"Gray", "Gray", true, false}}));

    ASSERT_TRUE(SetMenu(window, nullptr));
    EXPECT_EQ(menuBarOf(window), nullptr);
}

TEST_F(MenuBar, openingTheBarSendsInitMenuAndAChoicePostsTheCommand)
{
    const HWND window = showFrame();
    ASSERT_TRUE(SetMenu(window, bar));
    GtkWidget* shown = menuBarOf(window);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(shown) != FALSE; }));
    GtkWidget* fileItem = menuItemsOf(shown)[0];
    // The menu opens from the table as it is when the bar is pressed.
    std::u16string later = u"Later";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = later.data();
    ASSERT_TRUE(SetMenuItemInfoW(fileMenu, 2, TRUE, &info));
    const POINT file = centreOf(fileItem);
    m_x.moveTo(file.x, file.y);
    m_x.click(1);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(window, WM_INITMENU).empty(); }));
    EXPECT_EQ(recordsOf(window, WM_INITMENU).front().wParam, reinterpret_cast<WPARAM>(bar));
    GtkWidget* fileShown = gtk_menu_item_get_submenu(GTK_MENU_ITEM(fileItem));
    ASSERT_TRUE(pumpUntil([&] { return fileShown && gtk_widget_get_mapped(fileShown); }));
    EXPECT_EQ(entriesOf(fileShown).back().text, "Later");
    // Down to "Open", past the separator to "Save_as", and choose it.
    for (KeySym key : {XK_Down, XK_Down, XK_Return})
        m_x.tap(key);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(window, WM_COMMAND).empty(); }));
    const Record command = recordsOf(window, WM_COMMAND).front();
    EXPECT_EQ(command.wParam, 102u);
    EXPECT_EQ(command.lParam, 0);
}

// A click on the bar, then a click on an entry of the menu that opened:
// the press on the entry reaches the bar too, and must not make the menu
// again under it.
TEST_F(MenuBar, aClickOnAnEntryOfTheOpenedMenuPostsTheCommand)
{
    const HWND window = showFrame();
    ASSERT_TRUE(SetMenu(window, bar));
    GtkWidget* shown = menuBarOf(window);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(shown) != FALSE; }));
    GtkWidget* fileShown = openByClick(menuItemsOf(shown)[0]);
    ASSERT_NE(fileShown, nullptr);
    GtkWidget* saveAs = menuItemsOf(fileShown).back();
    ASSERT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(saveAs)), "Save__as");
    const POINT entry = centreOf(saveAs);
    m_x.moveTo(entry.x, entry.y);
    m_x.click(1);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(window, WM_COMMAND).empty(); }));
    EXPECT_EQ(recordsOf(window, WM_COMMAND).front().wParam, 102u);
    EXPECT_FALSE(gtk_widget_get_mapped(fileShown));
}

// Text after a tab is the entry's shortcut: it shows at the entry's right
// end, apart from the label, which keeps its mnemonic; the entry is chosen
// as any other.
TEST_F(MenuBar, aShortcutAfterATabShowsAtTheEntrysRightEnd)
{
    ASSERT_TRUE(AppendMenuW(fileMenu, MF_STRING, 105, u"&Print\tCtrl+P"));
    const HWND window = showFrame();
    ASSERT_TRUE(SetMenu(window, bar));
    GtkWidget* shown = menuBarOf(window);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(shown) != FALSE; }));
    GtkWidget* fileShown = openByClick(menuItemsOf(shown)[0]);
    ASSERT_NE(fileShown, nullptr);
    GtkWidget* print = menuItemsOf(fileShown).back();
    GtkWidget* label = menuItemLabel(print);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "Print");
    EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(label)), static_cast<guint>(GDK_KEY_p));
    EXPECT_EQ(menuItemShortcut(print), "Ctrl+P");
    EXPECT_EQ(menuItemShortcut(menuItemsOf(fileShown).front()), "");
    // The shortcut ends where the entries' texts end, right of the label.
    GtkWidget* shortcut = gtk_widget_get_parent(label) ? menuItemsOf(gtk_widget_get_parent(label)).back() : nullptr;
    ASSERT_NE(shortcut, nullptr);
    GtkAllocation labelArea;
    GtkAllocation shortcutArea;
    GtkAllocation openArea;
    gtk_widget_get_allocation(label, &labelArea);
    gtk_widget_get_allocation(shortcut, &shortcutArea);
    gtk_widget_get_allocation(menuItemLabel(menuItemsOf(fileShown).front()), &openArea);
    EXPECT_GE(shortcutArea.x, labelArea.x + 24);
    EXPECT_EQ(shortcutArea.x + shortcutArea.width, openArea.x + openArea.width);
    for (KeySym key : {XK_Down, XK_Down, XK_Down, XK_Return})
        m_x.tap(key);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(window, WM_COMMAND).empty(); }));
    EXPECT_EQ(recordsOf(window, WM_COMMAND).front().wParam, 105u);
}

// As under a modal dialog: the disabled window's bar takes no click, and
// takes them again once the window is enabled.
TEST_F(MenuBar, theBarOfADisabledWindowDoesNotOpen)
{
    const HWND window = showFrame();
    const HWND other = m_class.topLevel(RECT{600, 100, 800, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    m_windows.push_back(other);
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[other] > 0; }));
    ASSERT_TRUE(SetMenu(window, bar));
    GtkWidget* shown = menuBarOf(window);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(shown) != FALSE; }));
    GtkWidget* fileItem = menuItemsOf(shown)[0];
    const POINT file = centreOf(fileItem);
    GtkWidget* fileShown = gtk_menu_item_get_submenu(GTK_MENU_ITEM(fileItem));
    EnableWindow(window, FALSE);
    m_x.moveTo(file.x, file.y);
    m_x.click(1);
    // The click on the bar has been served once a later one on the other
    // window arrives.
    POINT inOther{100, 100};
    ClientToScreen(other, &inOther);
    m_x.moveTo(inOther.x, inOther.y);
    m_x.click(1);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(other, WM_LBUTTONUP).empty(); }));
    EXPECT_TRUE(recordsOf(window, WM_INITMENU).empty());
    EXPECT_FALSE(fileShown && gtk_widget_get_mapped(fileShown));

    EnableWindow(window, TRUE);
    m_x.moveTo(file.x, file.y);
    m_x.click(1);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(window, WM_INITMENU).empty(); }));
    fileShown = gtk_menu_item_get_submenu(GTK_MENU_ITEM(fileItem));
    EXPECT_TRUE(pumpUntil([&] { return fileShown && gtk_widget_get_mapped(fileShown); }));
    for (KeySym key : {XK_Down, XK_Return})
        m_x.tap(key);
    EXPECT_TRUE(pumpUntil([&] { return !recordsOf(window, WM_COMMAND).empty(); }));
}

// F10 opens the bar's first menu, Alt with a letter the menu of that
// mnemonic (case ignored). For a letter that no entry has, the window is
// asked (WM_MENUCHAR): its answer opens an entry, or, by default, nothing.
TEST_F(MenuBar, theKeyboardOpensTheMenusOfTheBar)
{
    const HWND window = showFrame();
    ASSERT_TRUE(SetMenu(window, bar));
    GtkWidget* shown = menuBarOf(window);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(shown) != FALSE; }));
    const auto fileMenuShows = [&] {
        GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(menuItemsOf(shown)[0]));
        return menu && gtk_widget_get_mapped(menu);
    };
    testWindows().hook = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_MENUCHAR || LOWORD(wParam) != u'z')
            return false;
        result = MAKELRESULT(0, MNC_SELECT);
        return true;
    };
    const struct {
        const char* name;
        std::vector<KeySym> keys;
    } opening[] = {
        {"F10", {XK_F10}},
        {"Alt+F", {XK_Alt_L, XK_f}},
        {"Alt+Shift+F", {XK_Alt_L, XK_Shift_L, XK_f}},
        {"Alt+Z, answered with the first entry", {XK_Alt_L, XK_z}},
    };
    for (const auto& each : opening) {
        SCOPED_TRACE(each.name);
        testWindows().records.clear();
        ASSERT_TRUE(waitForKeyboard(m_x.display(), window));
        m_x.chord(each.keys);
        ASSERT_TRUE(pumpUntil(fileMenuShows));
        EXPECT_EQ(recordsOf(window, WM_INITMENU).size(), 1u);
        m_x.tap(XK_Escape);
        ASSERT_TRUE(pumpUntil([&] { return !fileMenuShows(); }));
    }
    const std::vector<Record> asked = recordsOf(window, WM_MENUCHAR);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].wParam, MAKEWPARAM(u'z', 0));
    EXPECT_EQ(asked[0].lParam, reinterpret_cast<LPARAM>(bar));

    // Alt+Q: no mnemonic, the default answer. The key typed after it reaches
    // the window, not an open menu.
    testWindows().records.clear();
    ASSERT_TRUE(waitForKeyboard(m_x.display(), window));
    m_x.chord({XK_Alt_L, XK_q});
    m_x.tap(XK_x);
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<Record> released = recordsOf(window, WM_KEYUP);
        return std::any_of(released.begin(), released.end(), [](const Record& key) { return key.wParam == 'X'; });
    }));
    EXPECT_EQ(recordsOf(window, WM_MENUCHAR).size(), 1u);
    EXPECT_FALSE(fileMenuShows());
    EXPECT_EQ(shownPopupMenu(), nullptr);
    testWindows().hook = nullptr;
}

// The menu that Alt+F opened holds the keyboard and gets the release of
// Alt: at the next key the key table has Alt up again.
TEST_F(MenuBar, anAltLetGoWhileTheMenuHeldTheKeyboardIsUpAtTheNextKey)
{
    const HWND window = showFrame();
    ASSERT_TRUE(SetMenu(window, bar));
    GtkWidget* shown = menuBarOf(window);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(shown) != FALSE; }));
    GtkWidget* fileItem = menuItemsOf(shown)[0];
    const auto fileMenuShows = [&] {
        GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(fileItem));
        return menu && gtk_widget_get_mapped(menu);
    };
    ASSERT_TRUE(waitForKeyboard(m_x.display(), window));
    m_x.keyDown(XK_Alt_L);
    m_x.tap(XK_f);
    ASSERT_TRUE(pumpUntil(fileMenuShows));
    m_x.keyUp(XK_Alt_L);
    m_x.tap(XK_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !fileMenuShows(); }));

    std::vector<SHORT> altAtKey;
    testWindows().hook = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_KEYDOWN && wParam == 'X')
            altAtKey.push_back(GetKeyState(VK_MENU));
        return false;
    };
    ASSERT_TRUE(waitForKeyboard(m_x.display(), window));
    m_x.tap(XK_x);
    ASSERT_TRUE(pumpUntil([&] { return !altAtKey.empty(); }));
    EXPECT_GE(altAtKey[0], 0);
    testWindows().hook = nullptr;
}

// Keys typed into the context menu once it shows, from a timer that our
// queue serves while the menu runs.
struct PopupKeys {
    XTestInput* input = nullptr;
    std::vector<KeySym> keys;
    bool typed = false;
};

PopupKeys* popupKeys = nullptr;

void CALLBACK typeWhenShown(HWND, UINT, UINT_PTR, DWORD)
{
    if (!popupKeys || popupKeys->typed || !shownPopupMenu())
        return;
    popupKeys->typed = true;
    for (KeySym key : popupKeys->keys)
        popupKeys->input->tap(key);
}

TEST_F(MenuBar, aContextMenuAnswersTheChosenCommandOrZero)
{
    const HWND window = showFrame();
    struct Case {
        const char* name;
        std::vector<KeySym> keys;
        UINT flags;
        BOOL answer;
        bool posted;
    };
    const Case cases[] = {
        {"dismissed", {XK_Escape}, TPM_RETURNCMD, 0, false},
        {"chosen, answered", {XK_Down, XK_Return}, TPM_RETURNCMD, 101, false},
        {"chosen, posted", {XK_Down, XK_Return}, 0, TRUE, true},
        {"dismissed, nothing posted", {XK_Escape}, 0, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testWindows().records.clear();
        PopupKeys keys{&m_x, c.keys, false};
        popupKeys = &keys;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, typeWhenShown);
        const BOOL answer = TrackPopupMenu(fileMenu, c.flags, 150, 150, 0, window, nullptr);
        KillTimer(nullptr, timer);
        popupKeys = nullptr;
        EXPECT_TRUE(keys.typed);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(recordsOf(window, WM_INITMENUPOPUP).size(), 1u);
        pumpPending();
        const std::vector<Record> commands = recordsOf(window, WM_COMMAND);
        ASSERT_EQ(commands.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(commands.front().wParam, 101u);
        }
        EXPECT_EQ(shownPopupMenu(), nullptr);
    }
}

}
