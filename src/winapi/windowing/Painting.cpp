// Update regions, BeginPaint and EndPaint.
#include "winapi/windowing/Painting.h"

#include "winapi/gdi/GdiObjects.h"
#include "winapi/gdi/Regions.h"
#include "winapi/linux.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>
#include <cairo.h>

namespace winapi {

namespace {

// One WM_PAINT sent from the display's draw; BeginPaint turns it into a
// device context.
struct PaintSession {
    HWND window;
    cairo_t* cairo;
    Region region;
    HDC dc = nullptr;
    // Stays true after EndPaint, so that a second BeginPaint in the same WM_PAINT does not reuse
    // the session and paintInDraw() knows that painting took place.
    bool begun = false;
};

// Points to sessions on the stack of paintInDraw(), the innermost last, as one draw may lead to
// another.
thread_local std::vector<PaintSession*> paintSessions;

PaintSession* sessionOfWindow(HWND window)
{
    for (auto session = paintSessions.rbegin(); session != paintSessions.rend(); ++session) {
        if ((*session)->window == window && !(*session)->begun)
            return *session;
    }
    return nullptr;
}

RECT clientBounds(const Window& window)
{
    const RECT client = clientRectInWindow(window);
    return atOrigin(client);
}

// Adds to or takes from the update region of the window and, with
// RDW_ALLCHILDREN, of its descendants (each the part under it).
void changeUpdateRegion(WindowTable& table, Window& window, Region region, UINT flags)
{
    // Clipping first keeps the update region inside the client area and limits the children to
    // what lies within their parent.
    region.intersect(Region(clientBounds(window)));
    if (flags & RDW_INVALIDATE) {
        window.updateRegion.unite(region);
        // Erasing is noted only while there is something to paint; BeginPaint uses up the flag.
        if ((flags & RDW_ERASE) && !window.updateRegion.empty())
            window.erasePending = true;
    } else if (flags & RDW_VALIDATE) {
        window.updateRegion.subtract(region);
        if (flags & RDW_NOERASE)
            window.erasePending = false;
    }
    if (!(flags & RDW_ALLCHILDREN))
        return;
    for (HWND handle : window.children) {
        Window* child = table.find(handle);
        // A hidden child is skipped together with its whole subtree.
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        const RECT inParent = offsetRect(clientRectInWindow(*child), child->rect.left, child->rect.top);
        Region part = region;
        // Moves the region into the child's client coordinates. For a child at (20,30) whose
        // client area is inset by 5, (0,0)-(100,100) becomes (-25,-35)-(75,65), which the call
        // below clips. Widened before the negation, since the smallest 32-bit value has no
        // positive counterpart.
        part.translate(-int64_t{inParent.left}, -int64_t{inParent.top});
        changeUpdateRegion(table, *child, std::move(part), flags);
    }
}

void collect(WindowTable& table, Window& window, bool children, std::vector<Window*>& windows)
{
    windows.push_back(&window);
    if (!children)
        return;
    for (HWND handle : window.children) {
        Window* child = table.find(handle);
        if (child && (child->style & WS_VISIBLE))
            collect(table, *child, true, windows);
    }
}

void wakeForPaint(HWND window)
{
    if (const WindowRoute route = routeOfWindow(window); route.queue)
        route.queue->wakeForPaint();
}

}

void paintInDraw(HWND window, cairo_t* cairo, const Region& clientRegion)
{
    {
        LockedWindow locked(window);
        if (!locked)
            return;
        locked->updateRegion.unite(clientRegion);
    }
    PaintSession session{window, cairo, clientRegion};
    paintSessions.push_back(&session);
    // Pops on every way out, exceptions included; otherwise the list would keep a pointer to a
    // dead stack object.
    struct Pop {
        ~Pop() { paintSessions.pop_back(); }
    } pop;
    // The lock is released by now, so that the procedure can lock the window again in BeginPaint.
    callProcedure(window, WM_PAINT, 0, 0);
    if (session.begun) {
        // Ends the painting if the procedure did not; after its own EndPaint the session's dc is
        // null and this does nothing.
        EndPaint(window, nullptr);
    } else {
        // The draw is over: what it did not paint stays as it is now.
        LockedWindow locked(window);
        // Looked up again, because the procedure may have destroyed the window.
        if (locked)
            locked->updateRegion.subtract(clientRegion);
    }
}

HWND windowNeedingPaint(const MessageFilter& filter)
{
    if (!filter.acceptsNumber(WM_PAINT))
        return nullptr;
    const DWORD thread = GetCurrentThreadId();
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    for (const auto& [value, window] : table.windows) {
        // The table is not limited to one thread, so the owner is compared here. isShowing() comes
        // last and is asked only for windows that pass the other tests.
        if (window->native && !window->updateRegion.empty() && !window->destroying
            && window->queue->threadId() == thread && filter.acceptsWindow(window->handle)
            && isShowing(table, *window))
            return window->handle;
    }
    return nullptr;
}

Region regionToPaint(HWND handle, bool children)
{
    LockedWindow window(handle);
    Region result;
    if (!window)
        return result;
    std::vector<Window*> windows;
    collect(window.table(), *window, children, windows);
    for (Window* member : windows) {
        Region update = member->updateRegion;
        const RECT client = clientRectInRoot(window.table(), *member);
        // Each update region counts from its own client corner. With that corner at (40,60) in the
        // root, (0,0)-(10,10) becomes (40,60)-(50,70), and the regions can be united.
        update.translate(client.left, client.top);
        update.intersect(visibleClientArea(window.table(), *member));
        result.unite(update);
    }
    return result;
}

void dropUpdateRegions(HWND handle, bool children)
{
    LockedWindow window(handle);
    if (!window)
        return;
    std::vector<Window*> windows;
    collect(window.table(), *window, children, windows);
    for (Window* member : windows) {
        member->updateRegion = Region();
        // Cleared along with the region, or a later invalidation that asked for no erasing would
        // still erase.
        member->erasePending = false;
    }
}

}

using namespace winapi;

BOOL WINAPI RedrawWindow(HWND handle, const RECT* rect, HRGN regionHandle, UINT flags)
{
    bool paint = false;
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        // The whole client area is the default; when both a rectangle and a region are given, the
        // rectangle wins.
        Region region(clientBounds(*window));
        if (rect) {
            region = Region(*rect);
        } else if (regionHandle && !copyRegion(regionHandle, region)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (flags & (RDW_INVALIDATE | RDW_VALIDATE))
            changeUpdateRegion(window.table(), *window, region, flags);
        paint = (flags & RDW_INVALIDATE) != 0;
    }
    // Done outside the lock, since painting runs window procedures that lock the window
    // themselves. Validation alone wakes no thread, as it adds nothing to paint.
    if (flags & RDW_UPDATENOW)
        display::paintNow(handle, (flags & RDW_ALLCHILDREN) != 0);
    else if (paint)
        wakeForPaint(handle);
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rect)
{
    return RedrawWindow(window, rect, nullptr, RDW_VALIDATE);
}

BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rect, BOOL)
{
    LockedWindow window(handle);
    if (!window)
        return FALSE;
    const bool any = !window->updateRegion.empty();
    // Gives the bounding rectangle: parts (0,0)-(10,10) and (50,50)-(60,60) yield (0,0)-(60,60).
    if (rect)
        *rect = any ? window->updateRegion.extents() : RECT{0, 0, 0, 0};
    return any ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    display::paintNow(window, false);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    PaintSession* session = sessionOfWindow(handle);
    bool erase = false;
    RECT area{};
    {
        LockedWindow window(handle);
        if (!window)
            return nullptr;
        area = clientBounds(*window);
        // Read and cleared under one lock, so that one request erases once.
        erase = window->erasePending;
        window->erasePending = false;
        if (session) {
            // Takes out only what this draw covers; the rest stays and can bring another WM_PAINT.
            window->updateRegion.subtract(session->region);
            paint->rcPaint = session->region.extents();
        } else {
            // Without a session there is no surface to draw on: the update region is reported and
            // cleared, and the call returns null below.
            paint->rcPaint = window->updateRegion.extents();
            window->updateRegion = Region();
        }
    }
    if (!session)
        return nullptr;
    session->dc = createPaintDc(session->cairo, area, session->region);
    // begun is still false here, so paintInDraw() will not call EndPaint, and there is no saved
    // cairo state to restore.
    if (!session->dc)
        return nullptr;
    // Set before WM_ERASEBKGND is sent, so that a BeginPaint in its handler does not take this
    // session again.
    session->begun = true;
    // Paired with the restore in EndPaint, which also undoes the clip.
    cairo_save(session->cairo);
    // The rectangles form one path that is clipped once, which gives their union; a clip after
    // each would leave only their intersection.
    for (const RECT& part : session->region.rectangles())
        cairo_rectangle(session->cairo, part.left, part.top, width(part), height(part));
    cairo_clip(session->cairo);
    paint->hdc = session->dc;
    // Set only when erasing was pending and the handler returned 0, which leaves the erasing to
    // the program. With nothing pending the message is not sent.
    paint->fErase = erase && !SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(session->dc), 0);
    return session->dc;
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT*)
{
    for (PaintSession* session : paintSessions) {
        // The dc test makes a repeated EndPaint harmless to the cairo state, which must be
        // restored exactly once per save.
        if (session->window == handle && session->begun && session->dc) {
            cairo_restore(session->cairo);
            deletePaintDc(session->dc);
            session->dc = nullptr;
        }
    }
    return TRUE;
}
