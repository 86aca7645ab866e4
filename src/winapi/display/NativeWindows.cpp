// Making, placing, showing and destroying the display's side of windows.
#include "winapi/display/NativeWindows.h"

#include "winapi/display/BoxPlacement.h"
#include "winapi/display/FileDrops.h"
#include "winapi/display/ForeignWidgets.h"
#include "winapi/display/HostedWidgets.h"
#include "winapi/display/IconPixbufs.h"
#include "winapi/display/W32Box.h"
#include "winapi/display/WidgetHost.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/Cursors.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/Painting.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

#include <cstring>
#include <gdk/gdkx.h>
// After Xlib, which gdkx.h includes.
#include <X11/extensions/shape.h>
#include <map>
#include <memory>
#include <string>

namespace winapi::display {

namespace {

// Keeps the GTK widgets of the program's windows in step with the window table. makeNative builds
// a NativeWindow with a box, plus a GtkWindow for a top-level window, and goes on to the children;
// after that each change function reads one side of the table's state and passes it to GTK, and
// windowDestroyed takes it all down. State is copied out inside a LockedWindow scope that ends
// before GTK is called. A NativeWindow is found through the table with nativeOf, so it must be
// registered there before other functions can work on it.
struct WindowFacts {
    bool exists = false;
    bool topLevel = false;
    bool visible = false;
    bool ownThread = false;
    bool minimized = false;
    HWND parent = nullptr;
    HWND owner = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::vector<HWND> children;
};

WindowFacts factsOf(HWND handle)
{
    WindowFacts facts;
    LockedWindow window(handle);
    // A window that is being destroyed reads as missing, so makeNative builds nothing new for it.
    if (!window || window->destroying)
        return facts;
    facts.exists = true;
    // A message-only window has no parent but is not top-level either; makeNative then finds no
    // parent for it and returns null.
    facts.topLevel = !window->parent && !window->messageOnly;
    facts.visible = (window->style & WS_VISIBLE) != 0;
    facts.ownThread = isOwnThread(*window);
    facts.minimized = window->showState == ShowState::minimized;
    facts.parent = window->parent;
    facts.owner = window->owner;
    facts.style = window->style;
    facts.exStyle = window->exStyle;
    facts.children = window->children;
    return facts;
}

void setNative(HWND handle, NativeWindow* native)
{
    LockedWindow window(handle);
    if (window)
        window->native = native;
}

// The native rectangle of a top-level window on the screen.
RECT nativeOnScreen(HWND handle)
{
    LockedWindow window(handle);
    if (!window)
        return RECT{};
    // The native rectangle is relative to the window's corner: a window at x 100 whose native part
    // starts at 3 gives 103.
    return offsetRect(nativeRectInWindow(*window), window->rect.left, window->rect.top);
}

void configureToplevel(NativeWindow& native, const WindowFacts& facts)
{
    GtkWindow* toplevel = GTK_WINDOW(native.toplevel);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a window with only
    // WS_BORDER gets no decoration.
    gtk_window_set_decorated(toplevel, (facts.style & WS_CAPTION) == WS_CAPTION);
    gtk_window_set_resizable(toplevel, (facts.style & WS_THICKFRAME) != 0);
    gtk_window_set_skip_taskbar_hint(toplevel, (facts.exStyle & WS_EX_TOOLWINDOW) != 0);
    // With static gravity the position given to gtk_window_move is that of the window's own area,
    // not of the frame the window manager draws around it.
    gtk_window_set_gravity(toplevel, GDK_GRAVITY_STATIC);
    if (facts.owner) {
        // An owner without a toplevel is passed over. geometryChanged configures the window again,
        // so the link can still be made later.
        if (NativeWindow* owner = nativeOf(facts.owner); owner && owner->toplevel)
            gtk_window_set_transient_for(toplevel, GTK_WINDOW(owner->toplevel));
    }
}

void placeToplevel(NativeWindow& native)
{
    const RECT rect = nativeOnScreen(native.window);
    // Recorded before GTK is asked, so that isOwnRequest can tell this rectangle from one that
    // came about otherwise.
    native.requested = rect;
    native.requestTime = std::chrono::steady_clock::now();
    GtkWindow* toplevel = GTK_WINDOW(native.toplevel);
    gtk_window_move(toplevel, rect.left, rect.top);
    // GTK takes no size below 1, so an empty rectangle is asked for as 1 by 1.
    gtk_window_resize(toplevel, std::max(1, width(rect)), std::max(1, height(rect)));
    GtkAllocation allocation{0, 0, std::max(1, width(rect)), std::max(1, height(rect))};
    // The box gets its size at once instead of at GTK's next layout, so painting straight
    // afterwards finds it in place.
    gtk_widget_size_allocate(native.box, &allocation);
}

void placeChild(NativeWindow& native)
{
    GtkAllocation allocation{};
    // When the window or its parent is gone the box keeps its old allocation. The hosted widget is
    // placed after the box in either case.
    if (childAllocation(native.window, allocation))
        gtk_widget_size_allocate(native.box, &allocation);
    placeHostedWidget(native);
}

// Redraws the non-client area, or all of the box when the client area
// moved within it.
void redrawFrame(NativeWindow& native)
{
    RECT client{};
    RECT box{};
    {
        LockedWindow window(native.window);
        if (!window)
            return;
        client = clientRectInNative(*window);
        const RECT nativeRect = nativeRectInWindow(*window);
        box = atOrigin(nativeRect);
    }
    // clientInBox holds the client rectangle of the last call. If it moved or changed size, the
    // old contents are in the wrong place and the frame alone would not be enough.
    if (std::memcmp(&client, &native.clientInBox, sizeof client) != 0) {
        native.clientInBox = client;
        gtk_widget_queue_draw(native.box);
        return;
    }
    Region frame{box};
    // What is left is the ring around the client area: a box of 100 by 80 with a client from (4,
    // 4) to (96, 76) leaves a border 4 wide.
    frame.subtract(Region(client));
    if (!frame.empty())
        gtk_widget_queue_draw_region(native.box, frame.raw());
}

std::vector<GtkWidget*> childBoxesBottomFirst(const WindowFacts& facts)
{
    std::vector<GtkWidget*> boxes;
    // Walked from the back of the list to give the bottom box first. Children that have no native
    // yet are left out.
    for (auto child = facts.children.rbegin(); child != facts.children.rend(); ++child) {
        if (NativeWindow* native = nativeOf(*child))
            boxes.push_back(native->box);
    }
    return boxes;
}

// Declared ahead because makeNative and makeChildNatives call each other down the window tree.
NativeWindow* makeNative(HWND handle);

// Sets the bounding shape of a top-level's X window now (null: no shape),
// clipped to the window.
void setServerShape(GdkWindow* gdkWindow, const Region* shape)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(gdkWindow));
    const ::Window id = gdk_x11_window_get_xid(gdkWindow);
    if (!shape) {
        // An empty mask takes the shape away and makes the window a full rectangle again. An empty
        // list of rectangles, as below for an empty region, would leave it with no area at all.
        XShapeCombineMask(display, id, ShapeBounding, 0, 0, 0, ShapeSet);
        return;
    }
    Region clipped = *shape;
    // Clipping also drops negative and far-off coordinates before they are narrowed to the 16 bits
    // of XRectangle.
    clipped.intersect(Region(RECT{0, 0, gdk_window_get_width(gdkWindow), gdk_window_get_height(gdkWindow)}));
    std::vector<XRectangle> rectangles;
    for (const RECT& part : clipped.rectangles())
        rectangles.push_back(XRectangle{static_cast<short>(part.left), static_cast<short>(part.top),
                                        static_cast<unsigned short>(width(part)),
                                        static_cast<unsigned short>(height(part))});
    // YXBanded promises the server rectangles sorted by y, then x, in bands of equal height.
    // Region::rectangles has to keep that order, or the request may fail with BadMatch.
    XShapeCombineRectangles(display, id, ShapeBounding, 0, 0, rectangles.data(), static_cast<int>(rectangles.size()),
                            ShapeSet, YXBanded);
}

void makeChildNatives(const WindowFacts& facts)
{
    for (auto child = facts.children.rbegin(); child != facts.children.rend(); ++child)
        makeNative(*child);
}

// Makes the display's side of a window (and of its children) whose parent
// shows on the display, or of a top-level window.
NativeWindow* makeNative(HWND handle)
{
    // Calling this again is harmless: an existing native is returned as it is, without being
    // placed or shown anew.
    if (NativeWindow* existing = nativeOf(handle))
        return existing;
    const WindowFacts facts = factsOf(handle);
    if (!facts.exists || !facts.ownThread || !isDisplayThread())
        return nullptr;
    NativeWindow* parent = nullptr;
    if (!facts.topLevel) {
        parent = facts.parent ? nativeOf(facts.parent) : nullptr;
        if (!parent)
            return nullptr;
    }
    auto* native = new NativeWindow;
    native->window = handle;
    native->box = newBox(handle);
    // Registered before anything else is set up, as textChanged, menuBarChanged,
    // childBoxesBottomFirst and the children's own makeNative all look it up through nativeOf.
    setNative(handle, native);
    if (facts.topLevel) {
        native->toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_add_events(native->toplevel,
                              GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK
                                  | GDK_SCROLL_MASK);
        configureToplevel(*native, facts);
        gtk_container_add(GTK_CONTAINER(native->toplevel), native->box);
        gtk_widget_show(native->box);
        connectToplevelSignals(*native);
        acceptFileDrops(*native);
        textChanged(handle);
        iconsChanged(handle);
        placeToplevel(*native);
        menuBarChanged(handle);
    } else {
        addChildBox(parent->box, native->box);
        // The parent's facts are read afresh, and the new box is already registered, so it takes
        // its place among its siblings.
        orderChildBoxes(parent->box, childBoxesBottomFirst(factsOf(facts.parent)));
        attachHostedWidget(*native);
        placeChild(*native);
        if (facts.visible)
            gtk_widget_show(native->box);
    }
    // The children come after this box is in its parent, as they add their boxes to it. Hidden
    // children are made too, just not shown.
    makeChildNatives(facts);
    // shapeChanged realizes the widget, so a top-level window has its X window from here on, even
    // while hidden. A child's box must be inside its parent by now, since GTK can't realize a
    // widget outside a toplevel.
    shapeChanged(handle);
    toolTipChanged(handle);
    return native;
}

std::map<std::string, GdkCursor*>& cursorCache()
{
    // Allocated once and not freed, so no destructor runs on it when the program exits.
    static auto* cursors = new std::map<std::string, GdkCursor*>;
    return *cursors;
}

GdkCursor* cursorNamed(const char* name)
{
    auto& cursors = cursorCache();
    const auto found = cursors.find(name);
    if (found != cursors.end())
        return found->second;
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_display_get_default(), name);
    // A name the cursor theme lacks gives null, which is kept as well, so the theme is not
    // searched again.
    cursors.emplace(name, cursor);
    return cursor;
}

}

NativeWindow* nativeOf(HWND handle)
{
    // The pointer outlives this lock and is good until windowDestroyed deletes it. Look it up
    // again after any call that may destroy the window.
    LockedWindow window(handle);
    return window ? window->native : nullptr;
}

NativeWindow* rootNativeOf(HWND handle)
{
    LockedWindow window(handle);
    if (!window)
        return nullptr;
    return rootOf(window.table(), *window)->native;
}

bool isOwnRequest(const NativeWindow& native, const RECT& rect)
{
    return std::memcmp(&native.requested, &rect, sizeof rect) == 0;
}

bool childAllocation(HWND handle, GtkAllocation& allocation)
{
    LockedWindow window(handle);
    if (!window || !window->parent)
        return false;
    const Window* parent = window.table().find(window->parent);
    if (!parent)
        return false;
    const RECT parentClient = clientRectInNative(*parent);
    const RECT native = nativeRectInWindow(*window);
    // The window's rectangle counts from the parent's client area: a parent client at x 4, a
    // window at 10 and a native part at 2 give 16. The allocation is left untouched when false is
    // returned.
    allocation.x = parentClient.left + window->rect.left + native.left;
    allocation.y = parentClient.top + window->rect.top + native.top;
    allocation.width = std::max(1, width(native));
    allocation.height = std::max(1, height(native));
    return true;
}

SIZE naturalSize(HWND handle)
{
    LockedWindow window(handle);
    if (!window)
        return SIZE{1, 1};
    const RECT native = nativeRectInWindow(*window);
    return SIZE{width(native), height(native)};
}

void visibilityChanged(HWND handle)
{
    const WindowFacts facts = factsOf(handle);
    if (!facts.exists || !facts.ownThread)
        return;
    if (facts.topLevel) {
        if (!facts.visible) {
            if (NativeWindow* native = nativeOf(handle))
                gtk_widget_hide(native->toplevel);
            return;
        }
        // Must come before makeNative, which returns null off the display thread.
        if (!startOnThisThread())
            return;
        NativeWindow* native = makeNative(handle);
        if (!native)
            return;
        // makeNative may have returned a native made earlier, whose place could be out of date.
        placeToplevel(*native);
        gtk_widget_show(native->toplevel);
        if (facts.minimized)
            gtk_window_iconify(GTK_WINDOW(native->toplevel));
        else
            gtk_window_deiconify(GTK_WINDOW(native->toplevel));
        return;
    }
    // Without a parent on the display there is nothing to do yet: when the parent is made,
    // makeChildNatives makes this window too.
    if (!facts.parent || !nativeOf(facts.parent))
        return;
    NativeWindow* native = makeNative(handle);
    if (!native)
        return;
    if (facts.visible)
        gtk_widget_show(native->box);
    else
        gtk_widget_hide(native->box);
}

void geometryChanged(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native || !isDisplayThread())
        return;
    const WindowFacts facts = factsOf(handle);
    if (native->toplevel) {
        // A minimized window keeps the place GTK last had, and its frame and opacity are left
        // alone too; visibilityChanged places it again.
        if (facts.minimized)
            return;
        configureToplevel(*native, facts);
        placeToplevel(*native);
        placeMenuBarOf(handle);
    } else {
        placeChild(*native);
    }
    redrawFrame(*native);
    opacityChanged(handle);
}

void stackingChanged(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native || !isDisplayThread())
        return;
    const WindowFacts facts = factsOf(handle);
    if (native->toplevel) {
        if (gtk_widget_get_realized(native->toplevel)) {
            HWND top = GetWindow(handle, GW_HWNDFIRST);
            // For top-level windows only a move to the very top is passed on. Children instead
            // have all their siblings' boxes put in order again.
            if (top == handle)
                gdk_window_raise(gtk_widget_get_window(native->toplevel));
        }
        return;
    }
    if (NativeWindow* parent = nativeOf(facts.parent))
        orderChildBoxes(parent->box, childBoxesBottomFirst(factsOf(facts.parent)));
}

void windowDestroyed(HWND handle)
{
    releaseForeignWidget(handle);
    NativeWindow* native = nativeOf(handle);
    if (!native)
        return;
    // The table forgets the native first, so code that runs while the widgets go away finds null
    // through nativeOf and not a pointer about to be deleted.
    setNative(handle, nullptr);
    detachBox(native->box);
    if (native->toplevel) {
        // Cleared for the same reason: handlers that read this key during the destroy must not
        // reach the native.
        g_object_set_data(G_OBJECT(native->toplevel), "winapi-native", nullptr);
        gtk_widget_destroy(native->toplevel);
    } else {
        gtk_widget_destroy(native->box);
    }
    delete native;
}

void paintNow(HWND handle, bool children)
{
    NativeWindow* root = rootNativeOf(handle);
    if (!root || !isDisplayThread() || !gtk_widget_get_realized(root->toplevel)
        || !gtk_widget_get_visible(root->toplevel))
        return;
    // Paints at once, outside GTK's own frame cycle. The early return above leaves the update
    // regions pending for a later paint.
    const Region region = regionToPaint(handle, children);
    if (!region.empty()) {
        GdkWindow* window = gtk_widget_get_window(root->toplevel);
        GdkDrawingContext* context = gdk_window_begin_draw_frame(window, region.raw());
        if (context) {
            cairo_t* cairo = gdk_drawing_context_get_cairo_context(context);
            GtkAllocation allocation;
            gtk_widget_get_allocation(root->box, &allocation);
            // A pending relayout would keep GTK from drawing.
            gtk_widget_size_allocate(root->box, &allocation);
            cairo_save(cairo);
            // gtk_widget_draw puts the widget's corner at the origin, so the origin is moved to
            // where the box lies in the toplevel.
            cairo_translate(cairo, allocation.x, allocation.y);
            gtk_widget_draw(root->box, cairo);
            cairo_restore(cairo);
            gdk_window_end_draw_frame(window, context);
        }
    }
    // Dropped even if the region was empty or no drawing context came, so the same areas are not
    // asked for again.
    dropUpdateRegions(handle, children);
}

void textChanged(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native)
        return;
    if (!native->toplevel) {
        hostedWidgetChanged(handle, WidgetChange::text);
        return;
    }
    std::u16string text;
    {
        LockedWindow window(handle);
        if (!window)
            return;
        text = window->text;
    }
    gtk_window_set_title(GTK_WINDOW(native->toplevel), shownUtf8(text).c_str());
}

void iconsChanged(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native || !native->toplevel)
        return;
    HICON icons[2] = {};
    {
        LockedWindow window(handle);
        if (!window)
            return;
        icons[0] = window->bigIcon;
        icons[1] = window->smallIcon;
    }
    GList* pixbufs = nullptr;
    for (HICON icon : icons) {
        if (GdkPixbuf* pixbuf = pixbufOfIcon(icon))
            pixbufs = g_list_append(pixbufs, pixbuf);
    }
    gtk_window_set_icon_list(GTK_WINDOW(native->toplevel), pixbufs);
    // GTK takes its own references to the icons, so the list and the references held here are
    // released. With no icons the list is null, which clears the window's icons.
    g_list_free_full(pixbufs, g_object_unref);
}

void shapeChanged(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native)
        return;
    GtkWidget* widget = native->toplevel ? native->toplevel : native->box;
    if (!gtk_widget_get_realized(widget))
        gtk_widget_realize(widget);
    std::unique_ptr<Region> shape;
    {
        LockedWindow window(handle);
        if (!window)
            return;
        if (window->shape) {
            shape = std::make_unique<Region>(*window->shape);
            const RECT nativeRect = nativeRectInWindow(*window);
            // From window to native coordinates: with the native part at (4, 30), the shape's
            // point (10, 40) becomes (6, 10).
            shape->translate(-nativeRect.left, -nativeRect.top);
        }
    }
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    gdk_window_shape_combine_region(gdkWindow, shape ? shape->raw() : nullptr, 0, 0);
    // GDK hands a top-level's shape to the server only when it next
    // processes its own invalidations, which our painting does not use.
    if (native->toplevel)
        setServerShape(gdkWindow, shape.get());
}

void opacityChanged(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native || !native->toplevel)
        return;
    double opacity = 1.0;
    {
        LockedWindow window(handle);
        if (!window)
            return;
        // Alpha counts only with both flags set; otherwise the window is opaque. An alpha of 128
        // gives about 0.5.
        if ((window->exStyle & WS_EX_LAYERED) && (window->layeredFlags & LWA_ALPHA))
            opacity = window->alpha / 255.0;
    }
    if (gtk_widget_get_opacity(native->toplevel) != opacity)
        gtk_widget_set_opacity(native->toplevel, opacity);
}

void focusChanged(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native)
        return;
    if (native->content && isForeignWidget(native->content)) {
        focusForeignWidget(native->content);
        return;
    }
    // host is read only when there is content, and foreign content has already been dealt with
    // above.
    const bool toContent = native->content && native->host->takesInput();
    gtk_widget_grab_focus(toContent ? native->content : native->box);
}

// X ignores a focus request older than the last focus change, and GTK
// dates its request at the last user input: after a focused window was
// destroyed the request would be lost. It is dated now instead.
void presentToplevel(GtkWidget* toplevel)
{
    GdkWindow* window = gtk_widget_get_window(toplevel);
    // Asking for the server's time is a round trip that waits for a property event, so the window
    // must receive those. A toplevel not yet realized has no GdkWindow and takes the plain call.
    if (window && GDK_IS_X11_WINDOW(window))
        gtk_window_present_with_time(GTK_WINDOW(toplevel), gdk_x11_get_server_time(window));
    else
        gtk_window_present(GTK_WINDOW(toplevel));
}

void activate(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    // Presenting a hidden toplevel would show it, so hidden ones are skipped.
    if (native && native->toplevel && gtk_widget_get_visible(native->toplevel))
        presentToplevel(native->toplevel);
}

void captureChanged(HWND captor)
{
    if (!isDisplayThread())
        return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    // The old grab ends first in every case; a null captor means that capture was released and
    // nothing follows.
    gdk_seat_ungrab(seat);
    if (!captor)
        return;
    NativeWindow* root = rootNativeOf(captor);
    if (!root || !gtk_widget_get_mapped(root->toplevel))
        return;
    // With owner events off, pointer events are reported for the toplevel's window wherever the
    // pointer is. X grabs only for a viewable window, hence the check for mapped.
    gdk_seat_grab(seat, gtk_widget_get_window(root->toplevel), GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                  nullptr, nullptr, nullptr);
}

void cursorChanged(HCURSOR cursor)
{
    if (!isDisplayThread())
        return;
    const char* name = cursorName(cursor);
    // A cursor without a known name shows as "default", while a null cursor passes null and leaves
    // the toplevel without one of its own.
    GdkCursor* shape = cursor ? cursorNamed(name ? name : "default") : nullptr;
    std::vector<HWND> topLevels;
    {
        WindowTable& table = windowTable();
        std::lock_guard lock(table.mutex);
        // Copied so that the mutex is free again before nativeOf locks the table for each window.
        topLevels = table.topLevels;
    }
    for (HWND topLevel : topLevels) {
        NativeWindow* native = nativeOf(topLevel);
        if (native && native->toplevel && gtk_widget_get_realized(native->toplevel))
            gdk_window_set_cursor(gtk_widget_get_window(native->toplevel), shape);
    }
}

unsigned long nativeWindowId(HWND handle)
{
    NativeWindow* native = nativeOf(handle);
    if (!native || !native->toplevel || !gtk_widget_get_realized(native->toplevel))
        return 0;
    return GDK_WINDOW_XID(gtk_widget_get_window(native->toplevel));
}

}

namespace winapi {

unsigned long nativeWindowId(HWND__* window)
{
    return display::nativeWindowId(window);
}

}
