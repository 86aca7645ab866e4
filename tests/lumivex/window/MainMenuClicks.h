// Choosing an item of the main window's menu bar as a user does, with real
// clicks (XTEST): the menu opened with a click on its title, then a click on
// the item. What the item starts (a dialog's loop) runs inside the test's
// next pump.
#pragma once

#include "lumivex/mainwindow/MainWindow.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "winapi/display/NativeWindows.h"

#include "support/display/PumpMessages.h"
#include "support/display/ShownMenus.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

// Xlib's macros last, after the layer's headers.
#include "support/display/XTestInput.h"

namespace mainwindowtest {

// The screen centre of a widget's area inside its top-level window.
inline POINT screenCentreOf(GtkWidget* widget, GdkRectangle area)
{
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    gint x = 0;
    gint y = 0;
    gtk_widget_translate_coordinates(widget, toplevel, area.x + area.width / 2, area.y + area.height / 2, &x, &y);
    gint originX = 0;
    gint originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(toplevel), &originX, &originY);
    return POINT{originX + x, originY + y};
}

inline POINT screenCentreOf(GtkWidget* widget)
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    return screenCentreOf(widget, {0, 0, allocation.width, allocation.height});
}

// The menu item widget whose text (mnemonics taken out) is `text`.
inline GtkWidget* menuItemWithText(GtkWidget* shell, const std::string& text)
{
    for (GtkWidget* item : displaytest::menuItemsOf(shell)) {
        GtkWidget* label = displaytest::menuItemLabel(item);
        if (label && gtk_label_get_text(GTK_LABEL(label)) == text)
            return item;
    }
    return nullptr;
}

// Menu -> item with clicks.
inline void chooseMenuItem(lvx::CMainWindow& window, displaytest::XTestInput& input, const std::string& menuText,
                           const std::string& itemText)
{
    const auto clickAt = [&input](POINT point) {
        input.moveTo(point.x, point.y);
        input.click(1);
    };
    const winapi::NativeWindow* native = winapi::display::nativeOf(lvx::nativeWindowOf(window.getFrame().get()));
    ASSERT_NE(native, nullptr);
    GtkWidget* bar = native->menuBar;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return gtk_widget_get_mapped(bar) != FALSE; }));
    GtkWidget* menuTitle = menuItemWithText(bar, menuText);
    ASSERT_NE(menuTitle, nullptr);
    clickAt(screenCentreOf(menuTitle));
    GtkWidget* menu = nullptr;
    ASSERT_TRUE(displaytest::pumpUntil([&] {
        menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(menuTitle));
        return menu && gtk_widget_get_mapped(menu);
    }));
    GtkWidget* item = menuItemWithText(menu, itemText);
    ASSERT_NE(item, nullptr) << itemText;
    clickAt(screenCentreOf(item));
}

}
