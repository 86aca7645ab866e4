/*
 * Draws one window in a single pass from a snapshot of its geometry, styles and scroll bar values.
 * The snapshot is taken first, and the non-client parts are then painted from it with system
 * colours, borders before scroll bars. Last, the draw's clip is cut down to the visible client
 * area and handed on for client painting. Three coordinate systems meet here: the native window's,
 * in which cairo draws, the root's, in which visibility is known, and the client area's, which the
 * final painting expects.
 */
#include "winapi/display/BoxDrawing.h"

#include "winapi/windowing/Painting.h"
#include "winapi/windowing/ScrollBarGeometry.h"
#include "winapi/windowing/ScrollBars.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

#include <gdk/gdk.h>

namespace winapi::display {

namespace {

// Everything drawing needs, copied out of the window. The members box, client and bars are in the
// native window's coordinates; clientInRoot and visible are in the root's, and rootOffset leads
// from the first to the second.
struct FrameFacts {
    DWORD style = 0;
    DWORD exStyle = 0;
    bool child = false;
    RECT box{};
    RECT client{};
    RECT bars[2]{};
    ScrollBar values[2]{};
    POINT rootOffset{};
    RECT clientInRoot{};
    Region visible;
};

// The locked window is local to this function, so drawing and client painting work on the copy
// after it has gone out of scope. False means the window is gone or being destroyed, and
// drawWindow then draws nothing.
bool readFacts(HWND handle, FrameFacts& facts)
{
    LockedWindow window(handle);
    if (!window || window->destroying)
        return false;
    WindowTable& table = window.table();
    facts.style = window->style;
    facts.exStyle = window->exStyle;
    facts.child = window->parent != nullptr;
    const RECT native = nativeRectInWindow(*window);
    facts.box = atOrigin(native);
    // A menu bar's widget covers its band.
    facts.box.top += height(menuBarInNative(*window));
    facts.client = clientRectInNative(*window);
    // SB_HORZ is 0 and SB_VERT is 1, so they index the arrays directly. Both entries are filled
    // whatever the style says; drawNonClient checks the style before it uses them.
    for (int bar : {SB_HORZ, SB_VERT}) {
        facts.bars[bar] = scrollBarRect(*window, bar);
        facts.values[bar] = window->bars[bar];
    }
    const RECT inRoot = nativeRectInRoot(table, *window);
    facts.rootOffset = POINT{inRoot.left, inRoot.top};
    facts.clientInRoot = clientRectInRoot(table, *window);
    facts.visible = visibleClientArea(table, *window);
    return true;
}

void setColour(cairo_t* cairo, int index)
{
    const COLORREF colour = GetSysColor(index);
    // Cairo takes channels from 0 to 1, so a byte of 255 becomes 1.0.
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

void fill(cairo_t* cairo, const RECT& rect, int colour)
{
    if (isEmptyRect(rect))
        return;
    setColour(cairo, colour);
    cairo_rectangle(cairo, rect.left, rect.top, width(rect), height(rect));
    cairo_fill(cairo);
}

// A one-pixel frame: `topLeft` on the top and left, `bottomRight` on the
// bottom and right.
void frame(cairo_t* cairo, const RECT& rect, int topLeft, int bottomRight)
{
    fill(cairo, RECT{rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    fill(cairo, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    // The later strips overlap the earlier ones, so the top right and bottom left corner pixels
    // end up in the bottomRight colour.
    fill(cairo, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    fill(cairo, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

RECT inset(const RECT& rect, int by)
{
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// The style borders are drawn for child windows only, while the extended edges are drawn for
// top-level windows as well.
void drawBorders(cairo_t* cairo, const FrameFacts& facts)
{
    RECT rect = facts.box;
    if (facts.child) {
        // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this holds only for a border
        // without a dialog frame. A plain test for WS_BORDER would also catch captioned windows.
        if ((facts.style & WS_CAPTION) == WS_BORDER) {
            frame(cairo, rect, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
            // Moves the edges below inside the border line; without it they would paint over it.
            rect = inset(rect, 1);
        } else if (facts.style & (WS_DLGFRAME | WS_THICKFRAME)) {
            fill(cairo, rect, COLOR_3DFACE);
        }
    }
    // The client edge is two nested one-pixel frames and wins over the static edge, which is a
    // single one.
    if (facts.exStyle & WS_EX_CLIENTEDGE) {
        frame(cairo, rect, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        frame(cairo, inset(rect, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    } else if (facts.exStyle & WS_EX_STATICEDGE) {
        frame(cairo, rect, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    }
}

// `forward` means down or right. A 16 by 16 button at the origin has its centre at (8, 8) and size
// 4, so a down arrow runs from (4, 6) to (12, 6) with its tip at (8, 10).
void drawArrow(cairo_t* cairo, const RECT& rect, bool vertical, bool forward)
{
    fill(cairo, rect, COLOR_3DFACE);
    frame(cairo, rect, COLOR_3DHILIGHT, COLOR_3DSHADOW);
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    const double size = std::min(width(rect), height(rect)) / 4.0;
    const double direction = forward ? 1.0 : -1.0;
    // Set only now because the fill and frame above leave their own colours as cairo's source.
    setColour(cairo, COLOR_BTNTEXT);
    if (vertical) {
        cairo_move_to(cairo, cx - size, cy - direction * size / 2);
        cairo_line_to(cairo, cx + size, cy - direction * size / 2);
        cairo_line_to(cairo, cx, cy + direction * size / 2);
    } else {
        cairo_move_to(cairo, cx - direction * size / 2, cy - size);
        cairo_line_to(cairo, cx - direction * size / 2, cy + size);
        cairo_line_to(cairo, cx + direction * size / 2, cy);
    }
    cairo_close_path(cairo);
    cairo_fill(cairo);
}

// The layout is worked out along one axis only, from the bar's length and thickness; `along` then
// turns its distances into rectangles for either direction.
void drawScrollBar(cairo_t* cairo, HWND window, const FrameFacts& facts, int bar)
{
    const RECT rect = facts.bars[bar];
    const bool vertical = bar == SB_VERT;
    const int length = vertical ? height(rect) : width(rect);
    const int thickness = vertical ? width(rect) : height(rect);
    const ScrollBarLayout layout =
        layoutScrollBar(facts.values[bar], length, thickness, drawnScrollPosition(window, bar));
    fill(cairo, rect, COLOR_SCROLLBAR);
    // Distances count from the bar's top or left end. For a vertical bar {100, 20, 116, 220},
    // along(0, 16) is {100, 20, 116, 36}.
    auto along = [&](int start, int end) {
        return vertical ? RECT{rect.left, rect.top + start, rect.right, rect.top + end}
                        : RECT{rect.left + start, rect.top, rect.left + end, rect.bottom};
    };
    drawArrow(cairo, along(0, layout.arrow), vertical, false);
    drawArrow(cairo, along(length - layout.arrow, length), vertical, true);
    if (layout.thumbLength > 0) {
        const RECT thumb = along(layout.thumbStart, layout.thumbStart + layout.thumbLength);
        fill(cairo, thumb, COLOR_3DFACE);
        frame(cairo, thumb, COLOR_3DHILIGHT, COLOR_3DSHADOW);
    }
}

void drawNonClient(cairo_t* cairo, HWND window, const FrameFacts& facts)
{
    cairo_save(cairo);
    drawBorders(cairo, facts);
    if (facts.style & WS_HSCROLL)
        drawScrollBar(cairo, window, facts, SB_HORZ);
    if (facts.style & WS_VSCROLL)
        drawScrollBar(cairo, window, facts, SB_VERT);
    // With both bars present, the square where they meet belongs to neither. It takes its columns
    // from the vertical bar and its rows from the horizontal one.
    if ((facts.style & WS_HSCROLL) && (facts.style & WS_VSCROLL))
        fill(cairo,
             RECT{facts.bars[SB_VERT].left, facts.bars[SB_HORZ].top, facts.bars[SB_VERT].right,
                  facts.bars[SB_HORZ].bottom},
             COLOR_3DFACE);
    cairo_restore(cairo);
}

// The draw's clip in the box's coordinates.
Region clipOf(cairo_t* cairo)
{
    Region clip;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cairo);
    // Cairo reports a failure status when the clip can't be given as whole-unit rectangles. The
    // clip's bounding box then stands in, which may cover more than the clip itself.
    if (list->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            const auto left = static_cast<int>(r.x);
            const auto top = static_cast<int>(r.y);
            // Fractions widen the rectangle to whole pixels: x 10.5 with width 4 ends at 14.5, and
            // gives left 10 and right 15.
            clip.unite(Region(RECT{left, top, left + static_cast<int>(r.width + (r.x - left) + 0.999),
                                   top + static_cast<int>(r.height + (r.y - top) + 0.999)}));
        }
    } else {
        GdkRectangle extents;
        if (gdk_cairo_get_clip_rectangle(cairo, &extents))
            clip = Region(RECT{extents.x, extents.y, extents.x + extents.width, extents.y + extents.height});
    }
    cairo_rectangle_list_destroy(list);
    return clip;
}

}

void drawWindow(HWND window, cairo_t* cairo)
{
    FrameFacts facts;
    if (!readFacts(window, facts))
        return;
    drawNonClient(cairo, window, facts);
    Region paint = clipOf(cairo);
    // The clip goes from native to root coordinates to meet `visible`, then to client coordinates
    // below. With rootOffset.x 10 and clientInRoot.left 12, a clip edge at 5 becomes 15, then 3.
    paint.translate(facts.rootOffset.x, facts.rootOffset.y);
    paint.intersect(facts.visible);
    if (paint.empty())
        return;
    paint.translate(-facts.clientInRoot.left, -facts.clientInRoot.top);
    cairo_save(cairo);
    // Puts cairo's origin at the client area's corner, to match the region just translated. The
    // save and restore around it keep the shift from the caller.
    cairo_translate(cairo, facts.client.left, facts.client.top);
    paintInDraw(window, cairo, paint);
    cairo_restore(cairo);
}

}
