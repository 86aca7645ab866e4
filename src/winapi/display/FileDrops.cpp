/*
 * Turns a GTK file drag into WM_DROPFILES. After acceptFileDrops connects the handlers,
 * drag-motion tells the source whether a window under the pointer takes files, drag-drop stores
 * the screen point on the top-level widget and requests the URI list, and drag-data-received hands
 * both to dropUris. Motion, drop and delivery all ask fileDropTargetAt, so they follow one rule.
 */
#include "winapi/display/FileDrops.h"

#include "winapi/linux.h"
#include "winapi/shell32.h"
#include "winapi/support/Utf.h"

#include <gtk/gtk.h>

namespace winapi::display {

namespace {

constexpr const char* uriListTarget = "text/uri-list";
// The window a drop goes to, on the top-level widget between drag-drop and
// drag-data-received.
constexpr const char* pendingDropKey = "winapi-pending-drop";

struct PendingDrop {
    POINT screen{};
};

POINT screenPointOf(GtkWidget* toplevel, gint x, gint y)
{
    gint originX = 0;
    gint originY = 0;
    if (GdkWindow* window = gtk_widget_get_window(toplevel))
        gdk_window_get_origin(window, &originX, &originY);
    return POINT{originX + x, originY + y};
}

bool acceptsFiles(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

gboolean onDragMotion(GtkWidget* toplevel, GdkDragContext* context, gint x, gint y, guint time, gpointer)
{
    const bool takes = fileDropTargetAt(screenPointOf(toplevel, x, y)) != nullptr;
    gdk_drag_status(context, takes ? GDK_ACTION_COPY : static_cast<GdkDragAction>(0), time);
    return TRUE;
}

gboolean onDragDrop(GtkWidget* toplevel, GdkDragContext* context, gint x, gint y, guint time, gpointer)
{
    const POINT screen = screenPointOf(toplevel, x, y);
    // A refused drop still has to be finished, or the source would keep waiting for the end of the
    // drag.
    if (!fileDropTargetAt(screen)) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        return TRUE;
    }
    // The destroy function frees the point when the key is cleared, when a later drop replaces it,
    // or when the widget goes.
    g_object_set_data_full(G_OBJECT(toplevel), pendingDropKey, new PendingDrop{screen},
                           [](gpointer data) { delete static_cast<PendingDrop*>(data); });
    gtk_drag_get_data(toplevel, context, gdk_atom_intern_static_string(uriListTarget), time);
    return TRUE;
}

void onDragDataReceived(GtkWidget* toplevel, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint,
                        guint time, gpointer)
{
    const auto* pending = static_cast<PendingDrop*>(g_object_get_data(G_OBJECT(toplevel), pendingDropKey));
    // The point is copied because clearing the key below deletes the PendingDrop.
    const POINT screen = pending ? pending->screen : screenPointOf(toplevel, x, y);
    std::vector<std::string> uris;
    if (gchar** list = gtk_selection_data_get_uris(data)) {
        for (gchar** uri = list; *uri; ++uri)
            uris.emplace_back(*uri);
        g_strfreev(list);
    }
    g_object_set_data(G_OBJECT(toplevel), pendingDropKey, nullptr);
    gtk_drag_finish(context, dropUris(screen, uris) ? TRUE : FALSE, FALSE, time);
}

}

HWND fileDropTargetAt(POINT screen)
{
    for (HWND window = WindowFromPoint(screen); window; window = GetAncestor(window, GA_PARENT)) {
        // The first window that accepts files ends the walk even when it is disabled: the drop is
        // then refused, not offered to a parent.
        if (acceptsFiles(window))
            return IsWindowEnabled(window) ? window : nullptr;
    }
    return nullptr;
}

bool dropUris(POINT screen, const std::vector<std::string>& uris)
{
    const HWND target = fileDropTargetAt(screen);
    if (!target)
        return false;
    std::vector<std::u16string> paths;
    for (const std::string& uri : uris) {
        // Null for a URI that names no local file; it is skipped and the others are still
        // delivered.
        gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
        if (!path)
            continue;
        paths.push_back(utf16FromFileName(path));
        g_free(path);
    }
    if (paths.empty())
        return false;
    POINT client = screen;
    ScreenToClient(target, &client);
    RECT clientRect{};
    GetClientRect(target, &clientRect);
    // The right and bottom edges lie outside: in a client area of 200 by 100, (199, 99) is client,
    // while (200, 50) and (10, -5) are not.
    const bool nonClient = client.x < clientRect.left || client.x >= clientRect.right || client.y < clientRect.top
        || client.y >= clientRect.bottom;
    HDROP drop = makeDropHandle(paths, client, nonClient);
    if (!drop)
        return false;
    // Once posted, the handle is the receiver's to free with DragFinish; after a failed post it is
    // still owned here.
    if (!PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        DragFinish(drop);
        return false;
    }
    return true;
}

void acceptFileDrops(NativeWindow& native)
{
    GtkTargetEntry target{const_cast<gchar*>(uriListTarget), 0, 0};
    // Without default flags GTK does not answer motion, request the data or finish the drag by
    // itself, so the three handlers must.
    gtk_drag_dest_set(native.toplevel, static_cast<GtkDestDefaults>(0), &target, 1, GDK_ACTION_COPY);
    g_signal_connect(native.toplevel, "drag-motion", G_CALLBACK(onDragMotion), nullptr);
    g_signal_connect(native.toplevel, "drag-drop", G_CALLBACK(onDragDrop), nullptr);
    g_signal_connect(native.toplevel, "drag-data-received", G_CALLBACK(onDragDataReceived), nullptr);
}

}
