// The main window's menu bar from the keyboard, with real keys (XTEST): F10
// opens the first menu, Alt with the first letter of a title that menu (the
// titles carry no mnemonic of their own).
#include "MainMenuClicks.h"
#include "MainWindowFixture.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/StringLocalizer.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/wx/WxHost.h"
#include "support/display/ShownMenus.h"
#include "winapi/display/NativeWindows.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/KeyboardFocus.h"
#include "support/display/XTestInput.h"

#include <string>
#include <utility>
#include <vector>

namespace mainwindowtest {
namespace {

// The bar's entry that shows the title; null when none does.
GtkWidget* barEntryTitled(GtkWidget* bar, const std::string& title)
{
    for (GtkWidget* item : displaytest::menuItemsOf(bar)) {
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
        if (label && GTK_IS_LABEL(label) && gtk_label_get_text(GTK_LABEL(label)) == title)
            return item;
    }
    return nullptr;
}

class MainWindowMenuKeys : public MainWindowTest {
protected:
    // The folder tree shows a control of the general GUI library.
    static void SetUpTestSuite() { ASSERT_TRUE(lvx::startWxLibrary()); }
    static void TearDownTestSuite() { lvx::stopWxLibrary(); }

    struct SKeysCase {
        const char* name;
        std::vector<KeySym> keys;
        const char* opens;
    };

    // Types each case's keys once the window holds the keyboard, waits for
    // the menu to show, and closes it with Escape.
    void expectMenusOpen(const std::vector<SKeysCase>& cases)
    {
        const HWND frame = lvx::nativeWindowOf(window->getFrame().get());
        const winapi::NativeWindow* native = winapi::display::nativeOf(frame);
        ASSERT_TRUE(native && native->menuBar);
        GtkWidget* bar = native->menuBar;
        ASSERT_TRUE(displaytest::pumpUntil([&] { return gtk_widget_get_mapped(bar) != FALSE; }));
        const auto menuShows = [&](const char* title) {
            GtkWidget* entry = barEntryTitled(bar, title);
            GtkWidget* menu = entry ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry)) : nullptr;
            return menu && gtk_widget_get_mapped(menu);
        };
        for (const SKeysCase& each : cases) {
            SCOPED_TRACE(each.name);
            ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), frame));
            m_input.chord(each.keys);
            ASSERT_TRUE(displaytest::pumpUntil([&] { return menuShows(each.opens); }));
            m_input.tap(XK_Escape);
            ASSERT_TRUE(displaytest::pumpUntil([&] { return !menuShows(each.opens); }));
        }
    }

    displaytest::XTestInput m_input;
};

TEST_F(MainWindowMenuKeys, f10AndAltWithTheFirstLetterOfATitleOpenTheMenus)
{
    writePicture(pictures() / "first.jpg");
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("first.jpg"));
    expectMenusOpen({
        {"F10", {XK_F10}, "File"},
        {"Alt+F", {XK_Alt_L, XK_f}, "File"},
        {"Alt+E, the first of the titles with E", {XK_Alt_L, XK_e}, "Edit"},
        {"Alt+V", {XK_Alt_L, XK_v}, "View"},
        {"Alt+H", {XK_Alt_L, XK_h}, "Help"},
    });
}

// The menus show the keys of their commands beside them, as desktop menus
// do, in the language in use.
TEST_F(MainWindowMenuKeys, theMenusShowTheKeysOfTheirCommands)
{
    struct SShown {
        const char* menu;
        const char* item;
        const char* english;
        const char* german;
    };
    const SShown shown[] = {
        {"File", "Save File", "Ctrl+S", "Strg+S"},
        {"File", "Next File", "Right", "Rechts"},
        {"File", "Previous File", "Left", "Links"},
        {"File", "Open Folder...", "", ""},
        {"View", "Refresh", "F5", "F5"},
        {"Help", "Contents", "F1", "F1"},
    };
    const std::pair<const char*, KeySym> menus[] = {{"File", XK_f}, {"View", XK_v}, {"Help", XK_h}};
    writePicture(pictures() / "first.jpg");
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        const korvo::P<korvo::CStringLocalizer> texts = korvo::adopt(new korvo::CStringLocalizer);
        for (const auto& [key, text] : {std::pair{"Save", "Strg+S"}, {"NextFile", "Rechts"}, {"PrevFile", "Links"}})
            texts->setText(korvo::String(("lvx.CMainWindow.Shortcut." + std::string(key)).c_str()),
                           korvo::String(text));
        const korvo::P<korvo::IStringLocalizer> previous = korvo::IStringLocalizer::global;
        if (german)
            korvo::IStringLocalizer::global = texts;
        openWindowOn(pictures());
        korvo::IStringLocalizer::global = previous;
        ASSERT_TRUE(waitForPicture("first.jpg"));
        const HWND frame = lvx::nativeWindowOf(window->getFrame().get());
        GtkWidget* bar = winapi::display::nativeOf(frame)->menuBar;
        ASSERT_TRUE(displaytest::pumpUntil([&] { return gtk_widget_get_mapped(bar) != FALSE; }));
        for (const auto& [title, letter] : menus) {
            ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), frame));
            m_input.chord({XK_Alt_L, letter});
            GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(barEntryTitled(bar, title)));
            ASSERT_TRUE(displaytest::pumpUntil([&] { return menu && gtk_widget_get_mapped(menu); })) << title;
            for (const SShown& each : shown) {
                if (std::string(each.menu) != title)
                    continue;
                GtkWidget* item = menuItemWithText(menu, each.item);
                ASSERT_NE(item, nullptr) << each.item;
                EXPECT_EQ(displaytest::menuItemShortcut(item), german ? each.german : each.english) << each.item;
            }
            m_input.tap(XK_Escape);
            ASSERT_TRUE(displaytest::pumpUntil([&] { return !gtk_widget_get_mapped(menu); }));
        }
        window->getFrame()->setVisible(false);
        window = nullptr;
        displaytest::pumpPending();
    }
}

// The folder tree, a control of the general GUI library, keeps the keys it
// has the focus for, but not the menu keys.
TEST_F(MainWindowMenuKeys, theMenuKeysOpenTheMenusFromTheFolderTree)
{
    ASSERT_NO_FATAL_FAILURE(openWithTheFolderTreeOnOnePicture());
    const korvo::P<korvo::IEnum> trees =
        window->getFrame()->findChildByID(korvo::String("folderTreeParent"), true)->enumChildren();
    ASSERT_TRUE(trees->hasMoreElements());
    const korvo::P<korvo::gui::IWindow> tree = korvo::nextAs<korvo::gui::IWindow>(trees);
    tree->setFocus();
    ASSERT_TRUE(displaytest::pumpUntil([&] { return tree->hasFocus(); }));
    expectMenusOpen({
        {"F10", {XK_F10}, "File"},
        {"Alt+F", {XK_Alt_L, XK_f}, "File"},
    });
}

}
}
