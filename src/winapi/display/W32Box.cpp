/*
 * Defines the GTK container that shows one HWND: it has its own GdkWindow, paints the HWND's
 * content and holds its children above that. Children are either further boxes, whose allocation
 * is computed from their HWND, or ordinary widgets, whose allocation was stored on them by
 * placeWidget. One list of children, bottom first, serves allocation, removal, iteration and
 * stacking. Once a box is detached it stays in the widget tree but no longer paints its HWND,
 * allocates its children or reveals its HWND.
 */
#include "winapi/display/W32Box.h"

#include "winapi/display/BoxDrawing.h"
#include "winapi/display/BoxPlacement.h"

#include <algorithm>
#include <vector>

// GObject allocates this struct as zeroed memory and runs no C++ constructor, so the vector is
// held by pointer, made in w32_box_init and deleted in boxFinalize. The parent instance must stay
// the first member for GObject's casts to work.
struct _W32Box {
    GtkContainer parent;
    HWND window;
    // Set by detachBox and not cleared again after that.
    bool detached;
    // Bottom first (drawing order).
    std::vector<GtkWidget*>* children;
};

// Also defines w32_box_parent_class, through which boxDraw and boxFinalize reach GtkContainer's
// versions.
G_DEFINE_TYPE(W32Box, w32_box, GTK_TYPE_CONTAINER)

namespace {

// GDK delivers only the kinds of event in a window's mask; boxRealize adds these to the ones asked
// for on the widget.
constexpr gint boxEvents = GDK_EXPOSURE_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK
    | GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK
    | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK;

// Where a placed widget goes, on the widget.
constexpr const char* placementKey = "w32-box-placement";

W32Box* asBox(GtkWidget* widget)
{
    return W32_BOX(widget);
}

// Replaces GTK's default, which makes no window of its own. Registering the window routes its
// events to this widget, and gtk_widget_set_window hands its ownership over, so the inherited
// unrealize destroys it.
void boxRealize(GtkWidget* widget)
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    GdkWindowAttr attributes{};
    attributes.window_type = GDK_WINDOW_CHILD;
    attributes.wclass = GDK_INPUT_OUTPUT;
    attributes.x = allocation.x;
    attributes.y = allocation.y;
    attributes.width = allocation.width;
    attributes.height = allocation.height;
    attributes.visual = gtk_widget_get_visual(widget);
    attributes.event_mask = gtk_widget_get_events(widget) | boxEvents;
    // The flags say which attributes count: without GDK_WA_X and GDK_WA_Y the position set above
    // would be ignored.
    GdkWindow* window =
        gdk_window_new(gtk_widget_get_parent_window(widget), &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
    gtk_widget_register_window(widget, window);
    gtk_widget_set_window(widget, window);
    gtk_widget_set_realized(widget, TRUE);
}

// A widget below its minimum size lays its parts out at negative sizes: it
// gets its minimum, and the box's window shows the part that fits, as of a
// small control.
void allocatePlacedWidget(GtkWidget* placed, const GtkAllocation& allocation)
{
    // A placement of 10 x 10 for a widget with a minimum of 30 x 24 becomes 30 x 24 at the same
    // origin.
    GtkRequisition minimum{};
    gtk_widget_get_preferred_size(placed, &minimum, nullptr);
    GtkAllocation atLeastMinimum = allocation;
    atLeastMinimum.width = std::max(atLeastMinimum.width, minimum.width);
    atLeastMinimum.height = std::max(atLeastMinimum.height, minimum.height);
    gtk_widget_size_allocate(placed, &atLeastMinimum);
}

// Moves the box's own window, then lays out the children relative to it. Before realization there
// is no window to move, and boxRealize later takes the allocation stored here.
void boxSizeAllocate(GtkWidget* widget, GtkAllocation* allocation)
{
    gtk_widget_set_allocation(widget, allocation);
    if (gtk_widget_get_realized(widget))
        gdk_window_move_resize(gtk_widget_get_window(widget), allocation->x, allocation->y, allocation->width,
                               allocation->height);
    W32Box* box = asBox(widget);
    if (box->detached)
        return;
    for (GtkWidget* child : *box->children) {
        GtkAllocation childAllocation{};
        if (!W32_IS_BOX(child)) {
            // A child that is no box and was never given to placeWidget has no stored placement
            // and is left unallocated.
            if (const auto* placed = static_cast<GtkAllocation*>(g_object_get_data(G_OBJECT(child), placementKey))) {
                allocatePlacedWidget(child, *placed);
            }
        } else if (winapi::display::childAllocation(winapi::display::windowOfBox(child), childAllocation)) {
            gtk_widget_size_allocate(child, &childAllocation);
        }
    }
}

// The minimum of 1 lets the box be made smaller than its natural size; a natural width of 0 is
// raised to 1 so that it never falls below the minimum.
void boxPreferredWidth(GtkWidget* widget, gint* minimum, gint* natural)
{
    *minimum = 1;
    *natural = std::max(1, winapi::display::naturalSize(asBox(widget)->window).cx);
}

void boxPreferredHeight(GtkWidget* widget, gint* minimum, gint* natural)
{
    *minimum = 1;
    *natural = std::max(1, winapi::display::naturalSize(asBox(widget)->window).cy);
}

// The HWND's content goes first, since the parent class then draws the children over it. A
// detached box still draws its children.
gboolean boxDraw(GtkWidget* widget, cairo_t* cairo)
{
    W32Box* box = asBox(widget);
    if (!box->detached)
        winapi::display::drawWindow(box->window, cairo);
    return GTK_WIDGET_CLASS(w32_box_parent_class)->draw(widget, cairo);
}

// A child added through gtk_container_add joins at the top of the order, with no placement of its
// own.
void boxAdd(GtkContainer* container, GtkWidget* child)
{
    winapi::display::addChildBox(GTK_WIDGET(container), child);
}

void boxRemove(GtkContainer* container, GtkWidget* child)
{
    W32Box* box = W32_BOX(container);
    const auto found = std::find(box->children->begin(), box->children->end(), child);
    if (found == box->children->end())
        return;
    // Read before gtk_widget_unparent, which drops the parent's reference and may free the child.
    const bool wasVisible = gtk_widget_get_visible(child);
    gtk_widget_unparent(child);
    box->children->erase(found);
    if (wasVisible)
        gtk_widget_queue_draw(GTK_WIDGET(container));
}

// Destroying a container reaches its children through here, and each destroyed child comes back to
// boxRemove, which erases it from the list.
void boxForall(GtkContainer* container, gboolean, GtkCallback callback, gpointer data)
{
    W32Box* box = W32_BOX(container);
    // A callback may remove the child it is given.
    const std::vector<GtkWidget*> children = *box->children;
    for (GtkWidget* child : children)
        callback(child, data);
}

// Frees the list alone; the widgets in it belong to GTK's reference counting.
void boxFinalize(GObject* object)
{
    delete W32_BOX(object)->children;
    G_OBJECT_CLASS(w32_box_parent_class)->finalize(object);
}

}

static void w32_box_class_init(W32BoxClass* boxClass)
{
    GObjectClass* objectClass = G_OBJECT_CLASS(boxClass);
    objectClass->finalize = boxFinalize;
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(boxClass);
    widgetClass->realize = boxRealize;
    widgetClass->size_allocate = boxSizeAllocate;
    widgetClass->get_preferred_width = boxPreferredWidth;
    widgetClass->get_preferred_height = boxPreferredHeight;
    widgetClass->draw = boxDraw;
    GtkContainerClass* containerClass = GTK_CONTAINER_CLASS(boxClass);
    containerClass->add = boxAdd;
    containerClass->remove = boxRemove;
    containerClass->forall = boxForall;
}

static void w32_box_init(W32Box* box)
{
    box->window = nullptr;
    box->detached = false;
    box->children = new std::vector<GtkWidget*>;
    // Must hold before the box is realized, as it tells GTK that the box brings its own GdkWindow.
    gtk_widget_set_has_window(GTK_WIDGET(box), TRUE);
    gtk_widget_set_can_focus(GTK_WIDGET(box), TRUE);
    // A change of size alone then does not make GTK redraw the whole box.
    gtk_widget_set_redraw_on_allocate(GTK_WIDGET(box), FALSE);
}

namespace winapi::display {

// The widget comes back with a floating reference, which the container that takes it in sinks.
GtkWidget* newBox(HWND window)
{
    auto* box = static_cast<W32Box*>(g_object_new(W32_TYPE_BOX, nullptr));
    box->window = window;
    return GTK_WIDGET(box);
}

HWND windowOfBox(GtkWidget* widget)
{
    W32Box* box = asBox(widget);
    return box->detached ? nullptr : box->window;
}

void detachBox(GtkWidget* box)
{
    asBox(box)->detached = true;
}

// Puts the child on top. It must have no parent yet, and it is listed before
// gtk_widget_set_parent, whose signal handlers can thus already find it.
void addChildBox(GtkWidget* widget, GtkWidget* child)
{
    W32Box* box = asBox(widget);
    box->children->push_back(child);
    gtk_widget_set_parent(child, widget);
}

void placeWidget(GtkWidget* widget, GtkWidget* placed, const GtkAllocation& allocation)
{
    // The placement is a heap copy that later runs of boxSizeAllocate read again; placing the
    // widget anew replaces it and frees the old one.
    g_object_set_data_full(G_OBJECT(placed), placementKey, g_memdup2(&allocation, sizeof allocation), g_free);
    if (gtk_widget_get_parent(placed) != widget)
        addChildBox(widget, placed);
    allocatePlacedWidget(placed, allocation);
}

// Unknown widgets in bottomFirst are ignored, and a child may be named only once, or it would be
// listed twice. Children left out go below the named ones: with a, b, c, d and the order d, b,
// first a and then c is put in front, giving c, a, d, b.
void orderChildBoxes(GtkWidget* widget, const std::vector<GtkWidget*>& bottomFirst)
{
    W32Box* box = asBox(widget);
    std::vector<GtkWidget*> ordered;
    for (GtkWidget* child : bottomFirst) {
        if (std::find(box->children->begin(), box->children->end(), child) != box->children->end())
            ordered.push_back(child);
    }
    for (GtkWidget* child : *box->children) {
        if (std::find(ordered.begin(), ordered.end(), child) == ordered.end())
            ordered.insert(ordered.begin(), child);
    }
    *box->children = std::move(ordered);
    // Each raise puts a window above its siblings, so going from the bottom up leaves the last
    // child topmost.
    for (GtkWidget* child : *box->children) {
        if (gtk_widget_get_realized(child))
            gdk_window_raise(gtk_widget_get_window(child));
    }
}

}
