// The main window's menu bar from the keyboard, with real keys (XTEST): F10
// opens the first menu, Alt with the first letter of a title that menu (the
// titles carry no mnemonic of their own).
#include "MainWindowFixture.h"

#include "lumivex/shell/NativeWindowHandle.h"
#include "support/display/ShownMenus.h"
#include "winapi/display/NativeWindows.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/KeyboardFocus.h"
#include "support/display/XTestInput.h"

#include <string>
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

using MainWindowMenuKeys = MainWindowTest;

TEST_F(MainWindowMenuKeys, f10AndAltWithTheFirstLetterOfATitleOpenTheMenus)
{
    writePicture(pictures() / "first.jpg");
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("first.jpg"));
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
    displaytest::XTestInput input;
    const struct {
        const char* name;
        std::vector<KeySym> keys;
        const char* opens;
    } cases[] = {
        {"F10", {XK_F10}, "File"},
        {"Alt+F", {XK_Alt_L, XK_f}, "File"},
        {"Alt+E, the first of the titles with E", {XK_Alt_L, XK_e}, "Edit"},
        {"Alt+V", {XK_Alt_L, XK_v}, "View"},
        {"Alt+H", {XK_Alt_L, XK_h}, "Help"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(displaytest::waitForKeyboard(input.display(), frame));
        input.chord(each.keys);
        ASSERT_TRUE(displaytest::pumpUntil([&] { return menuShows(each.opens); }));
        input.tap(XK_Escape);
        ASSERT_TRUE(displaytest::pumpUntil([&] { return !menuShows(each.opens); }));
    }
}

}
}
