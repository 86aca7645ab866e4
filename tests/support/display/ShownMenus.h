// The display's menu widgets as a test sees them: the context menu that
// shows now and the items of a menu shell.
#pragma once

#include <gtk/gtk.h>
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

}
