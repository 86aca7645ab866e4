// The display's menu widgets as a test sees them: the context menu that
// shows now and the items of a menu shell.
#pragma once

#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace displaytest {

// The GtkMenu of a context menu that shows now, or null.
inline GtkWidget* shownPopupMenu()
{
    GtkWidget* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* entry = toplevels; entry && !found; entry = entry->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(entry->data));
        if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child))
            found = child;
    }
    g_list_free(toplevels);
    return found;
}

inline std::vector<GtkWidget*> menuItemsOf(GtkWidget* shell)
{
    std::vector<GtkWidget*> items;
    GList* list = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* child = list; child; child = child->next)
        items.push_back(GTK_WIDGET(child->data));
    g_list_free(list);
    return items;
}

// The label that shows a menu item's text: the item's child, or the first
// of the box that holds the text and the item's shortcut; null for none.
inline GtkWidget* menuItemLabel(GtkWidget* item)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    if (child && GTK_IS_BOX(child))
        child = menuItemsOf(child).front();
    return child && GTK_IS_LABEL(child) ? child : nullptr;
}

// The text of the shortcut a menu item shows beside its text; empty for
// none.
inline std::string menuItemShortcut(GtkWidget* item)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    if (!child || !GTK_IS_BOX(child))
        return {};
    return gtk_label_get_text(GTK_LABEL(menuItemsOf(child).back()));
}

}
