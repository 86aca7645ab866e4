// The widget of "SysListView32" windows: a GtkTreeView over a GtkListStore
// of empty rows in a GtkScrolledWindow, one tree-view column per list-view
// column, in fixed-height mode for owner data so that only the rows that
// show are measured and drawn. Every cell is asked from the parent when GTK
// draws it (askCell). The list view's own procedure handles clicks and the
// arrow keys, its window Space and Return; the tree view only shows the
// selection it is given.
#include "winapi/display/WidgetHosts.h"

#include "winapi/comctl32.h"
#include "winapi/display/IconPixbufs.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/controls/ListViews.h"

#include <map>
#include <optional>
#include <string>

namespace winapi::display {

namespace {

constexpr const char* widgetKey = "w32-list-view";
constexpr const char* subItemKey = "w32-sub-item";
constexpr const char* roleKey = "w32-role";

// The roles start at 1 because they are stored as object data, where 0 would be a null pointer and
// look the same as no role set.
enum class CellRole { check = 1, icon, text };

// The view of one list view window. The store holds one dummy value per item, which gives GTK the
// rows to count, scroll and select, while the contents are fetched in showCell. Changes of the
// list arrive through the overridden methods; arrow, Home and End keys leave as WM_KEYDOWN to the
// window. The store's rows must match the model's items one to one, because an item's index is
// used as its row number throughout.
class ListViewWidget : public ListViewView {
public:
    explicit ListViewWidget(HWND window) : m_window(window)
    {
        m_store = gtk_list_store_new(1, G_TYPE_BOOLEAN);
        m_tree = GTK_TREE_VIEW(gtk_tree_view_new());
        m_scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_container_add(GTK_CONTAINER(m_scrolled), GTK_WIDGET(m_tree));
        gtk_tree_view_set_enable_search(m_tree, FALSE);
        gtk_tree_view_set_headers_clickable(m_tree, FALSE);
        GtkTreeSelection* selection = gtk_tree_view_get_selection(m_tree);
        gtk_tree_selection_set_mode(selection, GTK_SELECTION_MULTIPLE);
        // Refuses each selection change that statesChanged does not make itself, so the rows
        // cannot drift from the list's own states.
        gtk_tree_selection_set_select_function(selection, onSelect, this, nullptr);
        // Fixed-height mode requires columns of fixed sizing and rows of one height;
        // rebuildColumns provides both.
        if (GetWindowLongPtrW(window, GWL_STYLE) & LVS_OWNERDATA)
            gtk_tree_view_set_fixed_height_mode(m_tree, TRUE);
        g_signal_connect(m_tree, "button-press-event", G_CALLBACK(onButtonPress), this);
        g_signal_connect(m_tree, "key-press-event", G_CALLBACK(onKeyPress), this);
        // The items that exist already get their rows before the store is attached, so the tree
        // does not handle each insertion.
        if (const ListView* list = listViewOf(window)) {
            for (int index = 0; index < list->model.itemCount(); ++index) {
                GtkTreeIter iter;
                gtk_list_store_insert_with_values(m_store, &iter, -1, 0, FALSE, -1);
            }
        }
        gtk_tree_view_set_model(m_tree, GTK_TREE_MODEL(m_store));
        // The initial m_layout has -1 columns and matches no real layout, so this first call
        // builds the columns. The states come after the model is set, since the cursor and the
        // selection need its rows.
        columnsChanged();
        statesChanged();
        gtk_widget_show(GTK_WIDGET(m_tree));
    }
    // Runs when the scrolled window drops its object data, so the widgets are not released here.
    // What remains are the cached pixbufs, where a null entry marks an image that gave none, and
    // the reference from creating the store; the tree view holds its own.
    ~ListViewWidget() override
    {
        for (const auto& [index, pixbuf] : m_pixbufs) {
            if (pixbuf)
                g_object_unref(pixbuf);
        }
        g_object_unref(m_store);
    }
    ListViewWidget(const ListViewWidget&) = delete;
    ListViewWidget& operator=(const ListViewWidget&) = delete;

    GtkWidget* widget() const { return m_scrolled; }
    HWND window() const { return m_window; }

    // Only a change in the number of columns, the check boxes or the presence of images rebuilds
    // the columns. A new caption, width or sub-item is written into the existing ones.
    void columnsChanged() override
    {
        const ListView* list = listViewOf(m_window);
        if (!list)
            return;
        const Layout layout{list->model.columnCount(), (list->extendedStyle & LVS_EX_CHECKBOXES) != 0,
                            list->smallImages != nullptr};
        if (layout != m_layout) {
            rebuildColumns(*list, layout);
            return;
        }
        for (int index = 0; index < list->model.columnCount(); ++index)
            showColumn(gtk_tree_view_get_column(m_tree, index), list->model.column(index));
    }
    void itemInserted(int index) override
    {
        GtkTreeIter iter;
        gtk_list_store_insert_with_values(m_store, &iter, index, 0, FALSE, -1);
        // The cached cell is keyed by item index, and an insertion shifts the indices: after one
        // at 1, the former item 3 is item 4. Deletions need the same.
        forgetCells();
    }
    void itemDeleted(int index) override
    {
        GtkTreeIter iter;
        // An index without a row leaves the store as it is.
        if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(m_store), &iter, nullptr, index))
            gtk_list_store_remove(m_store, &iter);
        forgetCells();
    }
    void allItemsDeleted() override
    {
        gtk_list_store_clear(m_store);
        forgetCells();
    }
    // Copies the focus and the selection from the model to the tree, visiting each row of the
    // store.
    void statesChanged() override
    {
        const ListView* list = listViewOf(m_window);
        if (!list)
            return;
        // The cursor first: moving it may touch the selection, which the
        // list's states then set.
        showFocusedItem(list->model.focusedItem());
        GtkTreeSelection* selection = gtk_tree_view_get_selection(m_tree);
        // onSelect lets selection changes pass only while this is set, so it must enclose the
        // whole loop and be reset after it.
        m_syncing = true;
        GtkTreeIter iter;
        bool valid = gtk_tree_model_get_iter_first(GTK_TREE_MODEL(m_store), &iter);
        for (int index = 0; valid; ++index) {
            if (list->model.state(index) & LVIS_SELECTED)
                gtk_tree_selection_select_iter(selection, &iter);
            else
                gtk_tree_selection_unselect_iter(selection, &iter);
            valid = gtk_tree_model_iter_next(GTK_TREE_MODEL(m_store), &iter);
        }
        m_syncing = false;
    }
    // The index is not used: the whole tree is redrawn, and the rows that show ask for their cells
    // again.
    void itemUpdated(int) override
    {
        forgetCells();
        gtk_widget_queue_draw(GTK_WIDGET(m_tree));
    }
    void ensureVisible(int index) override
    {
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        // Without alignment GTK scrolls no further than needed, and not at all when the row shows
        // already.
        gtk_tree_view_scroll_to_cell(m_tree, path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
    }
    // The image list or the extended style may differ now, so the cached pixbufs go first.
    // columnsChanged then adds or drops the check box and icon renderers; the redraw is still
    // needed for the case that the layout stayed the same.
    void appearanceChanged() override
    {
        forgetPixbufs();
        forgetCells();
        columnsChanged();
        gtk_widget_queue_draw(GTK_WIDGET(m_tree));
    }
    // Answers false for a point outside the row area. Inside it the answer is true, with item and
    // subItem left at -1 when no row lies under the point, as below the last one.
    bool hitTest(POINT point, int& item, int& subItem, bool& onCheckBox) const override
    {
        item = -1;
        subItem = -1;
        onCheckBox = false;
        int binX = 0;
        int binY = 0;
        if (!toBinWindow(point, binX, binY))
            return false;
        GtkTreePath* path = nullptr;
        GtkTreeViewColumn* column = nullptr;
        int cellX = 0;
        if (!gtk_tree_view_get_path_at_pos(m_tree, binX, binY, &path, &column, &cellX, nullptr))
            return true;
        item = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        // The column's stored sub-item is used, not its position, as the two may differ.
        subItem = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(column), subItemKey));
        // The check box sits at the left of the first column, whatever sub-item that column shows,
        // so the column itself is compared. cellX counts from the left edge of the cell.
        onCheckBox =
            m_layout.checkBoxes && column == gtk_tree_view_get_column(m_tree, 0) && cellX < listViewCheckBoxWidth;
        return true;
    }
    // Falls back to 0 when the tree has no visible range, as with an empty list.
    int topIndex() const override
    {
        GtkTreePath* start = nullptr;
        if (!gtk_tree_view_get_visible_range(m_tree, &start, nullptr))
            return 0;
        const int index = gtk_tree_path_get_indices(start)[0];
        gtk_tree_path_free(start);
        return index;
    }

private:
    // What decides which columns and renderers exist; two equal layouts can share the same set.
    struct Layout {
        int columns = -1;
        bool checkBoxes = false;
        bool images = false;
        bool operator==(const Layout&) const = default;
    };

    // The answer for the cell drawn last, asked once for all its renderers.
    struct CellKey {
        int item;
        int subItem;
        bool operator==(const CellKey&) const = default;
    };

    // GTK asks this before it changes a row's selection; TRUE permits the change.
    static gboolean onSelect(GtkTreeSelection*, GtkTreeModel*, GtkTreePath*, gboolean, gpointer data)
    {
        return static_cast<ListViewWidget*>(data)->m_syncing ? TRUE : FALSE;
    }
    // Presses on the rows were the list view's already (WM_LBUTTONDOWN).
    static gboolean onButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer)
    {
        // TRUE keeps GTK from moving its cursor or selection on a press in the rows. Presses on
        // the tree's other windows, such as the header's, go on to GTK.
        return event->window == gtk_tree_view_get_bin_window(GTK_TREE_VIEW(widget)) ? TRUE : FALSE;
    }
    static gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data)
    {
        WPARAM key = 0;
        switch (event->keyval) {
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            key = VK_UP;
            break;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            key = VK_DOWN;
            break;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home:
            key = VK_HOME;
            break;
        case GDK_KEY_End:
        case GDK_KEY_KP_End:
            key = VK_END;
            break;
        // The window's keys, not the tree view's bindings (which would
        // take them for its cursor row): Space for the check box, Return
        // for a dialog's default button.
        case GDK_KEY_space:
        case GDK_KEY_KP_Space:
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            // Stopping the emission keeps the tree view's default handler from running, while
            // FALSE still reports the key as not handled. onKey of the top-level window then
            // passes it on through keyChanged.
            g_signal_stop_emission_by_name(widget, "key-press-event");
            return FALSE;
        default:
            return FALSE;
        }
        // The list view's procedure moves the focus and the selection, and statesChanged brings
        // the result back. TRUE keeps the tree view from moving its own cursor as well.
        SendMessageW(static_cast<ListViewWidget*>(data)->m_window, WM_KEYDOWN, key, 0);
        return TRUE;
    }
    static void onCellData(GtkTreeViewColumn* column, GtkCellRenderer* renderer, GtkTreeModel* model,
                           GtkTreeIter* iter, gpointer data)
    {
        static_cast<ListViewWidget*>(data)->showCell(column, renderer, model, iter);
    }

    // Called once for each renderer of a cell, so a first column with check box and icon comes
    // here three times for one cell. The role stored on the renderer tells which part of the
    // answer it shows.
    void showCell(GtkTreeViewColumn* column, GtkCellRenderer* renderer, GtkTreeModel* model, GtkTreeIter* iter)
    {
        GtkTreePath* path = gtk_tree_model_get_path(model, iter);
        const int item = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        const int subItem = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(column), subItemKey));
        const ListViewCell& cell = cellOf(item, subItem);
        switch (static_cast<CellRole>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(renderer), roleKey)))) {
        case CellRole::check:
            // State image 2 is the checked box; 1 is the unchecked one.
            g_object_set(renderer, "active", cell.stateImage == 2 ? TRUE : FALSE, nullptr);
            break;
        case CellRole::icon:
            g_object_set(renderer, "pixbuf", pixbufOf(cell.image), nullptr);
            break;
        case CellRole::text:
            g_object_set(renderer, "text", shownUtf8(cell.text).c_str(), nullptr);
            break;
        }
    }

    // Remembers one cell, so the renderers of a cell share a single question to the parent. The
    // reference is to m_cell, which the next call for another cell overwrites, so it must not be
    // kept.
    const ListViewCell& cellOf(int item, int subItem)
    {
        const CellKey key{item, subItem};
        if (!m_cellKey || *m_cellKey != key) {
            const ListView* list = listViewOf(m_window);
            // The image is asked for only in sub-item 0 and only when there is a small image list.
            m_cell = askCell(m_window, item, subItem, list && list->smallImages && subItem == 0);
            m_cellKey = key;
        }
        return m_cell;
    }
    void forgetCells() { m_cellKey.reset(); }

    // The tree view's cursor, which shows the keyboard focus, on the list
    // view's focused item.
    void showFocusedItem(int index)
    {
        // With no focused item (-1), or one the store has no row for yet, the cursor stays where
        // it is.
        if (index < 0 || index >= gtk_tree_model_iter_n_children(GTK_TREE_MODEL(m_store), nullptr))
            return;
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        gtk_tree_view_set_cursor(m_tree, path, nullptr, FALSE);
        gtk_tree_path_free(path);
    }

    // The pixbuf stays owned by m_pixbufs, and callers only borrow it until forgetPixbufs.
    GdkPixbuf* pixbufOf(int image)
    {
        const ListView* list = listViewOf(m_window);
        if (image < 0 || !list || !list->smallImages)
            return nullptr;
        const auto found = m_pixbufs.find(image);
        if (found != m_pixbufs.end())
            return found->second;
        GdkPixbuf* pixbuf = nullptr;
        if (const HICON icon = ImageList_GetIcon(list->smallImages, image, ILD_NORMAL)) {
            pixbuf = pixbufOfIcon(icon);
            // The icon was made for this call and the pixbuf does not depend on it, so it goes at
            // once.
            DestroyIcon(icon);
        }
        // A null result is stored too, so an image without a usable icon is not tried again at
        // every draw.
        m_pixbufs.emplace(image, pixbuf);
        return pixbuf;
    }
    void forgetPixbufs()
    {
        for (const auto& [index, pixbuf] : m_pixbufs) {
            if (pixbuf)
                g_object_unref(pixbuf);
        }
        m_pixbufs.clear();
    }

    // Prepares a renderer and packs it. The column takes over its reference, so the returned
    // pointer is only for further settings.
    GtkCellRenderer* addRenderer(GtkTreeViewColumn* column, GtkCellRenderer* renderer, CellRole role, bool expand)
    {
        g_object_set_data(G_OBJECT(renderer), roleKey, GINT_TO_POINTER(static_cast<int>(role)));
        gtk_cell_renderer_set_padding(renderer, 1, 0);
        gtk_tree_view_column_pack_start(column, renderer, expand ? TRUE : FALSE);
        gtk_tree_view_column_set_cell_data_func(column, renderer, onCellData, this, nullptr);
        return renderer;
    }

    void rebuildColumns(const ListView& list, const Layout& layout)
    {
        // Removing a column moves the next one to position 0, so the loop ends when none is left.
        while (GtkTreeViewColumn* column = gtk_tree_view_get_column(m_tree, 0))
            gtk_tree_view_remove_column(m_tree, column);
        for (int index = 0; index < list.model.columnCount(); ++index) {
            GtkTreeViewColumn* column = gtk_tree_view_column_new();
            gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
            // Packing order is the order on screen: check box, icon, then text, which takes the
            // remaining width. The renderers share listViewRowHeight, so the rows are equally
            // high.
            if (index == 0 && layout.checkBoxes) {
                GtkCellRenderer* check = addRenderer(column, gtk_cell_renderer_toggle_new(), CellRole::check, false);
                gtk_cell_renderer_set_fixed_size(check, listViewCheckBoxWidth, listViewRowHeight);
            }
            if (index == 0 && layout.images) {
                GtkCellRenderer* icon = addRenderer(column, gtk_cell_renderer_pixbuf_new(), CellRole::icon, false);
                gtk_cell_renderer_set_fixed_size(icon, listViewIconWidth, listViewRowHeight);
            }
            GtkCellRenderer* text = addRenderer(column, gtk_cell_renderer_text_new(), CellRole::text, true);
            gtk_cell_renderer_set_fixed_size(text, -1, listViewRowHeight);
            g_object_set(text, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
            showColumn(column, list.model.column(index));
            gtk_tree_view_append_column(m_tree, column);
        }
        m_layout = layout;
    }

    static void showColumn(GtkTreeViewColumn* column, const ListViewColumn& model)
    {
        // Sub-item 0 is stored as a null pointer and reads back as 0, so it needs no special case.
        g_object_set_data(G_OBJECT(column), subItemKey, GINT_TO_POINTER(model.subItem));
        gtk_tree_view_column_set_title(column, shownUtf8(model.caption).c_str());
        // A width of 0 or less becomes 1, because GTK takes -1 to mean that no fixed width is set.
        gtk_tree_view_column_set_fixed_width(column, std::max(1, model.width));
    }

    // A client point of the list view in the tree's row area; false beside
    // the rows (the header, the scroll bars).
    bool toBinWindow(POINT point, int& binX, int& binY) const
    {
        int treeX = 0;
        int treeY = 0;
        // Until the tree is realized it has no bin window to convert to.
        if (!gtk_widget_get_realized(GTK_WIDGET(m_tree))
            || !gtk_widget_translate_coordinates(m_scrolled, GTK_WIDGET(m_tree), point.x, point.y, &treeX, &treeY))
            return false;
        GtkAllocation allocation;
        gtk_widget_get_allocation(GTK_WIDGET(m_tree), &allocation);
        if (treeX < 0 || treeY < 0 || treeX >= allocation.width || treeY >= allocation.height)
            return false;
        gtk_tree_view_convert_widget_to_bin_window_coords(m_tree, treeX, treeY, &binX, &binY);
        // The bin window begins below the header, so a point on the header gets a negative y: with
        // a header 24 high, treeY 10 gives -14.
        return binY >= 0;
    }

    HWND m_window;
    GtkListStore* m_store;
    GtkTreeView* m_tree;
    GtkWidget* m_scrolled;
    Layout m_layout;
    bool m_syncing = false;
    // Empty when m_cell holds no valid answer; forgetCells only resets this key.
    std::optional<CellKey> m_cellKey;
    ListViewCell m_cell;
    std::map<int, GdkPixbuf*> m_pixbufs;
};

// Creates the list view's widget and links the two: the list points to the view, and the view is
// owned by the scrolled window as its object data.
class ListViewWidgetHost : public WidgetHost {
public:
    GtkWidget* createWidget(HWND window) const override
    {
        ListView* list = listViewOf(window);
        if (!list)
            return nullptr;
        auto* widget = new ListViewWidget(window);
        list->view = widget;
        g_object_set_data_full(G_OBJECT(widget->widget()), widgetKey, widget, [](gpointer data) {
            auto* each = static_cast<ListViewWidget*>(data);
            // The window may be gone already or have another view by now, so the pointer is
            // cleared only while it still names this one.
            if (ListView* owner = listViewOf(each->window()); owner && owner->view == each)
                owner->view = nullptr;
            delete each;
        });
        return widget->widget();
    }

    // Nothing to do here, since the list's changes reach the widget through the ListViewView
    // methods.
    void update(HWND, GtkWidget*, WidgetChange) const override {}
    bool takesInput() const override { return true; }
    UINT colourMessage(HWND) const override { return WM_CTLCOLORLISTBOX; }
};

}

// The host keeps no state, so one instance serves all list views.
const WidgetHost& listViewWidgetHost()
{
    static const ListViewWidgetHost host;
    return host;
}

}
