// Menus on the display: a top-level window's menu bar as a GtkMenuBar in
// the band above its client area, context menus as a GtkMenu that runs
// until it closes. The widgets are made from the menu table: the bar's
// entries when the bar is set or drawn again, its menus again each time the
// bar opens, after WM_INITMENU. An entry's shortcut, written after a tab in
// its text, shows at the entry's right end.
#include "winapi/display/NativeWindows.h"
#include "winapi/display/W32Box.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

#include <gtk/gtk.h>
#include <string>
#include <utility>
#include <vector>

namespace winapi::display {

namespace {

// Nested menus deeper than this are left out.
constexpr int deepestMenu = 16;
// Between an entry's label and its shortcut, at the least.
constexpr int shortcutGap = 24;

// What choosing an entry does: a bar's entry posts WM_COMMAND to the
// window, a context menu's records the id.
struct EntryTarget {
    HWND owner = nullptr;
    UINT id = 0;
    UINT* chosen = nullptr;
};

constexpr const char* targetKey = "winapi-menu-target";
constexpr const char* menuKey = "winapi-menu";

struct Entry {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::u16string text;
};

std::vector<Entry> entriesOf(HMENU menu)
{
    std::vector<Entry> entries;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        Entry entry;
        entry.type = info.fType;
        entry.state = info.fState;
        entry.id = info.wID;
        entry.subMenu = info.hSubMenu;
        entry.text.resize(info.cch + 1);
        info.fMask = MIIM_STRING;
        info.dwTypeData = entry.text.data();
        info.cch = static_cast<UINT>(entry.text.size());
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        entry.text.resize(info.cch);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A Win32 menu text as a GTK label: "&&" is an ampersand, "&" marks the
// next letter as the mnemonic, "_" is written "__".
std::string labelOf(const std::u16string& text)
{
    std::u16string label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] == u'_')
                label += u"__";
            else if (text[i] == u'&')
                label += u'&';
            else
                label += std::u16string{u'_', text[i]};
        } else if (text[i] == u'_') {
            label += u"__";
        } else if (text[i] != u'&') {
            label += text[i];
        }
    }
    return shownUtf8(label);
}

void onEntryActivated(GtkMenuItem* item, gpointer)
{
    const auto* target = static_cast<EntryTarget*>(g_object_get_data(G_OBJECT(item), targetKey));
    if (!target || gtk_menu_item_get_submenu(item))
        return;
    if (target->chosen)
        *target->chosen = target->id;
    else
        PostMessageW(target->owner, WM_COMMAND, target->id & 0xFFFFu, 0);
}

void fillMenu(GtkWidget* shell, HMENU menu, const EntryTarget& target, int depth);

// Makes the entry's menu, or empties it for a new fill.
GtkWidget* subMenuOf(GtkWidget* item)
{
    GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
    if (!menu) {
        menu = gtk_menu_new();
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
    }
    return menu;
}

// An entry's text with a shortcut after a tab ("&Save\tCtrl+S") shows the
// shortcut at the item's right end, dimmed as GTK shows accelerators: the
// item's child is then a box of the label and the shortcut.
void showText(GtkWidget* item, const std::u16string& text)
{
    const size_t tab = text.find(u'\t');
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    if (tab == std::u16string::npos) {
        if (child && !GTK_IS_LABEL(child))
            gtk_widget_destroy(child);
        gtk_menu_item_set_use_underline(GTK_MENU_ITEM(item), TRUE);
        gtk_menu_item_set_label(GTK_MENU_ITEM(item), labelOf(text).c_str());
        return;
    }
    if (!child || !GTK_IS_BOX(child)) {
        if (child)
            gtk_widget_destroy(child);
        child = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, shortcutGap);
        GtkWidget* label = gtk_label_new(nullptr);
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_widget_set_hexpand(label, TRUE);
        GtkWidget* shortcut = gtk_label_new(nullptr);
        gtk_style_context_add_class(gtk_widget_get_style_context(shortcut), GTK_STYLE_CLASS_DIM_LABEL);
        gtk_container_add(GTK_CONTAINER(child), label);
        gtk_container_add(GTK_CONTAINER(child), shortcut);
        gtk_container_add(GTK_CONTAINER(item), child);
        gtk_widget_show_all(child);
    }
    GList* parts = gtk_container_get_children(GTK_CONTAINER(child));
    gtk_label_set_text_with_mnemonic(GTK_LABEL(parts->data), labelOf(text.substr(0, tab)).c_str());
    gtk_label_set_text(GTK_LABEL(parts->next->data), shownUtf8(text.substr(tab + 1)).c_str());
    g_list_free(parts);
}

// Gives the item the entry's label, state and target (and menu).
void updateItem(GtkWidget* item, const Entry& entry, const EntryTarget& target, int depth)
{
    showText(item, entry.text);
    gtk_widget_set_sensitive(item, (entry.state & MFS_GRAYED) == 0);
    auto* itemTarget = new EntryTarget{target.owner, entry.id, target.chosen};
    g_object_set_data_full(G_OBJECT(item), targetKey, itemTarget,
                           [](gpointer data) { delete static_cast<EntryTarget*>(data); });
    g_object_set_data(G_OBJECT(item), menuKey, entry.subMenu);
    if (entry.subMenu && depth < deepestMenu)
        fillMenu(subMenuOf(item), entry.subMenu, target, depth + 1);
    else
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), nullptr);
}

GtkWidget* newItem(const Entry& entry, const EntryTarget& target, int depth)
{
    if (entry.type & MFT_SEPARATOR)
        return gtk_separator_menu_item_new();
    GtkWidget* item = gtk_menu_item_new();
    g_signal_connect(item, "activate", G_CALLBACK(onEntryActivated), nullptr);
    updateItem(item, entry, target, depth);
    return item;
}

void fillMenu(GtkWidget* shell, HMENU menu, const EntryTarget& target, int depth)
{
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* child = children; child; child = child->next)
        gtk_widget_destroy(GTK_WIDGET(child->data));
    g_list_free(children);
    for (const Entry& entry : entriesOf(menu)) {
        GtkWidget* item = newItem(entry, target, depth);
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
        gtk_widget_show(item);
    }
}

// Brings the bar's entries up to date, keeping the widgets of entries that
// stay entries (a press on the bar may be under way).
void fillBar(GtkWidget* bar, HMENU menu, HWND window)
{
    const std::vector<Entry> entries = entriesOf(menu);
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    size_t position = 0;
    const EntryTarget target{window, 0, nullptr};
    for (GList* child = children; child; child = child->next, ++position) {
        GtkWidget* item = GTK_WIDGET(child->data);
        const bool separator = GTK_IS_SEPARATOR_MENU_ITEM(item);
        if (position < entries.size() && separator == ((entries[position].type & MFT_SEPARATOR) != 0)) {
            if (!separator)
                updateItem(item, entries[position], target, 1);
            continue;
        }
        gtk_widget_destroy(item);
        if (position < entries.size()) {
            GtkWidget* replacement = newItem(entries[position], target, 1);
            gtk_menu_shell_insert(GTK_MENU_SHELL(bar), replacement, static_cast<gint>(position));
            gtk_widget_show(replacement);
        }
    }
    g_list_free(children);
    for (; position < entries.size(); ++position) {
        GtkWidget* item = newItem(entries[position], target, 1);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
        gtk_widget_show(item);
    }
}

HWND windowOfBar(gpointer data)
{
    return static_cast<HWND>(data);
}

// The bar opens: the window hears WM_INITMENU, then the menus are made
// from the table as it is now. GTK hands the bar the presses in its open
// menus too: those leave the menus alone, as making them again would take
// away the item under the press before its release chooses it.
gboolean onBarPressed(GtkWidget* bar, GdkEventButton* event, gpointer data)
{
    GdkWindow* barWindow = gtk_widget_get_window(bar);
    if (event && event->window && barWindow
        && gdk_window_get_toplevel(event->window) != gdk_window_get_toplevel(barWindow))
        return FALSE;
    const HWND window = windowOfBar(data);
    const HMENU menu = GetMenu(window);
    if (!menu)
        return FALSE;
    SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    NativeWindow* native = nativeOf(window);
    if (native && native->menuBar == bar && GetMenu(window) == menu)
        fillBar(bar, menu, window);
    return FALSE;
}

// The bar's enabled entry whose mnemonic is the character (GTK keeps it in
// lower case); the first enabled entry for 0.
GtkWidget* entryWithMnemonic(GtkWidget* bar, char32_t mnemonic)
{
    const guint wanted = mnemonic ? gdk_keyval_to_lower(gdk_unicode_to_keyval(mnemonic)) : 0;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    for (GList* child = children; child && !found; child = child->next) {
        GtkWidget* item = GTK_WIDGET(child->data);
        if (GTK_IS_SEPARATOR_MENU_ITEM(item) || !gtk_widget_is_sensitive(item))
            continue;
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
        if (!mnemonic
            || (label && GTK_IS_LABEL(label)
                && gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(GTK_LABEL(label))) == wanted))
            found = item;
    }
    g_list_free(children);
    return found;
}

// The bar's entry at the position when it is enabled; else null.
GtkWidget* enabledEntryAt(GtkWidget* bar, guint position)
{
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    auto* item = static_cast<GtkWidget*>(g_list_nth_data(children, position));
    g_list_free(children);
    return item && !GTK_IS_SEPARATOR_MENU_ITEM(item) && gtk_widget_is_sensitive(item) ? item : nullptr;
}

void removeMenuBar(NativeWindow& native)
{
    if (!native.menuBar)
        return;
    gtk_widget_destroy(native.menuBar);
    native.menuBar = nullptr;
}

// Puts the bar at its band; a window that lost its menu loses the bar.
void placeMenuBar(NativeWindow& native)
{
    RECT band{};
    {
        LockedWindow window(native.window);
        if (!window)
            return;
        band = menuBarInNative(*window);
    }
    if (width(band) <= 0 || height(band) <= 0) {
        removeMenuBar(native);
        return;
    }
    const GtkAllocation allocation{band.left, band.top, width(band), height(band)};
    placeWidget(native.box, native.menuBar, allocation);
}

// Quits the context menu's loop once the entry it closed for has run.
void onPopupDeactivated(GtkMenuShell*, gpointer data)
{
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        g_main_loop_ref(static_cast<GMainLoop*>(data)), reinterpret_cast<GDestroyNotify>(g_main_loop_unref));
}

thread_local bool popupShows = false;

// The bar's entry whose menu a key of the program opens next. GTK opens a
// menu from the event that asked for it (its time, its device) and warns
// without one, but SC_KEYMENU arrives in a message of the program, after
// GTK's own key event: a key event of our own is queued for GTK, which
// hands it to the window (openQueuedMenu).
thread_local GtkWidget* queuedEntry = nullptr;

void queueMenuOpening(GtkWidget* toplevel, GtkWidget* entry)
{
    if (queuedEntry)
        g_object_unref(queuedEntry);
    queuedEntry = GTK_WIDGET(g_object_ref(entry));
    GdkWindow* window = gtk_widget_get_window(toplevel);
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = GDK_KEY_VoidSymbol;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window))));
    gdk_event_put(event);
    gdk_event_free(event);
}

// The bar's entries fit the band that the fixed metrics give it.
constexpr const char* menuBarStyle = R"css(
menubar.w32-menubar { padding: 0; margin: 0; min-height: 0; border: none; box-shadow: none; }
menubar.w32-menubar > menuitem { padding: 0 6px; margin: 0; min-height: 0; }
)css";

void installMenuBarStyle()
{
    static GdkScreen* installedOn = nullptr;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen || screen == installedOn)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, menuBarStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    installedOn = screen;
}

// A press of the pointer now, for GTK's grab of a context menu that no
// event of its own opened.
GdkEvent* newTriggerEvent(GdkWindow* window)
{
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.time = gtk_get_current_event_time();
    event->button.button = 3;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
    return event;
}

}

void menuBarChanged(HWND window)
{
    NativeWindow* native = nativeOf(window);
    if (!native || !native->toplevel || !isDisplayThread())
        return;
    const HMENU menu = GetMenu(window);
    if (!menu || !IsMenu(menu)) {
        removeMenuBar(*native);
        return;
    }
    if (!native->menuBar) {
        installMenuBarStyle();
        native->menuBar = gtk_menu_bar_new();
        gtk_style_context_add_class(gtk_widget_get_style_context(native->menuBar), "w32-menubar");
        g_signal_connect(native->menuBar, "button-press-event", G_CALLBACK(onBarPressed), window);
        gtk_widget_set_sensitive(native->menuBar, IsWindowEnabled(window));
        gtk_widget_show(native->menuBar);
    }
    fillBar(native->menuBar, menu, window);
    placeMenuBar(*native);
}

void menuBarEnablingChanged(HWND window)
{
    NativeWindow* native = nativeOf(window);
    if (native && native->menuBar && isDisplayThread())
        gtk_widget_set_sensitive(native->menuBar, IsWindowEnabled(window));
}

void openMenuBar(HWND window, char32_t mnemonic)
{
    NativeWindow* native = nativeOf(window);
    if (!native || !native->menuBar || !isDisplayThread() || !gtk_widget_is_sensitive(native->menuBar)
        || !gtk_widget_get_mapped(native->menuBar))
        return;
    const HMENU menu = GetMenu(window);
    if (!menu)
        return;
    // As for a press on the bar: the menus are made from the table as the
    // window leaves it after WM_INITMENU.
    SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    native = nativeOf(window);
    if (!native || !native->menuBar || GetMenu(window) != menu)
        return;
    fillBar(native->menuBar, menu, window);
    GtkWidget* entry = entryWithMnemonic(native->menuBar, mnemonic);
    if (!entry && mnemonic) {
        const LRESULT answer =
            SendMessageW(window, WM_MENUCHAR, MAKEWPARAM(mnemonic & 0xFFFFu, 0), reinterpret_cast<LPARAM>(menu));
        const UINT command = HIWORD(answer);
        native = nativeOf(window);
        if ((command == MNC_SELECT || command == MNC_EXECUTE) && native && native->menuBar
            && GetMenu(window) == menu)
            entry = enabledEntryAt(native->menuBar, LOWORD(answer));
    }
    if (entry)
        queueMenuOpening(native->toplevel, entry);
}

bool openQueuedMenu(const GdkEventKey& event)
{
    if (!queuedEntry || !event.send_event || event.type != GDK_KEY_PRESS || event.keyval != GDK_KEY_VoidSymbol)
        return false;
    GtkWidget* entry = std::exchange(queuedEntry, nullptr);
    // Opens the entry's menu with its first item selected, as GTK does for
    // a mnemonic of the bar.
    if (gtk_widget_get_mapped(entry) && gtk_widget_is_sensitive(entry))
        gtk_widget_mnemonic_activate(entry, FALSE);
    g_object_unref(entry);
    return true;
}

void placeMenuBarOf(HWND window)
{
    NativeWindow* native = nativeOf(window);
    if (native && native->menuBar)
        placeMenuBar(*native);
}

UINT trackPopupMenu(HMENU menu, POINT screen, HWND owner)
{
    NativeWindow* root = rootNativeOf(owner);
    if (popupShows || !isDisplayThread() || !root || !root->toplevel || !gtk_widget_get_realized(root->toplevel))
        return 0;
    UINT chosen = 0;
    GtkWidget* popup = gtk_menu_new();
    fillMenu(popup, menu, EntryTarget{owner, 0, &chosen}, 0);
    gtk_menu_attach_to_widget(GTK_MENU(popup), root->toplevel, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(popup, "deactivate", G_CALLBACK(onPopupDeactivated), loop);
    GdkWindow* parent = gtk_widget_get_window(root->toplevel);
    gint originX = 0;
    gint originY = 0;
    gdk_window_get_origin(parent, &originX, &originY);
    const GdkRectangle at{screen.x - originX, screen.y - originY, 1, 1};
    GdkEvent* trigger = newTriggerEvent(parent);
    gtk_menu_popup_at_rect(GTK_MENU(popup), parent, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    if (gtk_widget_get_visible(popup)) {
        popupShows = true;
        g_main_loop_run(loop);
        popupShows = false;
    }
    g_signal_handlers_disconnect_by_data(popup, loop);
    gtk_widget_destroy(popup);
    g_main_loop_unref(loop);
    return chosen;
}

}
