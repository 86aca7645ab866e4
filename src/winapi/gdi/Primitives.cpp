// Pixels, lines, rectangles and ellipses with Win32's pixel rules.
#include "winapi/gdi/Canvas.h"

#include "winapi/kernel32.h"
#include "winapi/user32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace winapi {

namespace {

// Runs `action` with the DC and a canvas on it under the table's lock;
// `failure` (and ERROR_INVALID_HANDLE) for a handle that names no DC.
template <typename Result, typename Action>
Result withCanvas(HDC dc, Result failure, Action action)
{
    return withContext(dc, failure, [&](GdiTable& table, DeviceContext& context) {
        Canvas canvas(table, context);
        return action(table, context, canvas);
    });
}

// The pixels of a one-pixel line from `from` up to `to`, without `to`: on
// each step along the longer axis the pixel nearest to the line, halves
// away from `from`, as Bresenham's walk picks them. Only the steps within
// what the canvas may touch are taken, so a line from one end of the int
// range to the other costs no more than one across the canvas.
void addLinePixels(const Canvas& canvas, POINT from, POINT to)
{
    const int64_t dx = int64_t{to.x} - from.x;
    const int64_t dy = int64_t{to.y} - from.y;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const auto steps = static_cast<uint64_t>(std::max(std::abs(dx), std::abs(dy)));
    const auto across = static_cast<uint64_t>(std::min(std::abs(dx), std::abs(dy)));
    if (steps == 0)
        return;
    const int64_t start = alongX ? from.x : from.y;
    const int64_t step = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int64_t acrossStart = alongX ? from.y : from.x;
    const int64_t acrossStep = (alongX ? dy : dx) < 0 ? -1 : 1;
    const Canvas::LogicalBox box = canvas.drawableBox();
    const int64_t low = alongX ? box.left : box.top;
    const int64_t high = (alongX ? box.right : box.bottom) - 1;
    if (high < low)
        return;
    // The steps whose coordinate along the axis lies in [low, high].
    const int64_t first = std::max<int64_t>(0, step > 0 ? low - start : start - high);
    const int64_t last = std::min(static_cast<int64_t>(steps) - 1, step > 0 ? high - start : start - low);
    for (int64_t index = first; index <= last; ++index) {
        // Both below 2^32, so their product fits.
        const uint64_t scaled = across * static_cast<uint64_t>(index);
        const uint64_t offset = scaled / steps + (2 * (scaled % steps) >= steps ? 1 : 0);
        const int64_t along = start + step * index;
        const int64_t side = acrossStart + acrossStep * static_cast<int64_t>(offset);
        const int64_t x = alongX ? along : side;
        const int64_t y = alongX ? side : along;
        canvas.addBox(x, y, x + 1, y + 1);
    }
}

// Whether the DC may touch the pixel at the logical point; never one whose
// device point lies past the range of int.
bool isDrawable(GdiTable& table, const DeviceContext& context, int x, int y)
{
    const int64_t deviceX = int64_t{x} - context.origin.x;
    const int64_t deviceY = int64_t{y} - context.origin.y;
    return deviceX >= INT32_MIN && deviceX <= INT32_MAX && deviceY >= INT32_MIN && deviceY <= INT32_MAX
        && drawableRegion(table, context).contains(static_cast<int>(deviceX), static_cast<int>(deviceY));
}

const Pen* visiblePen(GdiTable& table, const DeviceContext& context)
{
    const Pen* pen = table.find<Pen>(context.pen);
    return pen && pen->style != PS_NULL ? pen : nullptr;
}

const Brush* visibleBrush(GdiTable& table, HBRUSH handle)
{
    const Brush* brush = table.find<Brush>(handle);
    return brush && !brush->null ? brush : nullptr;
}

// A brush handle or a system colour index plus one, as window classes and
// FillRect take them.
std::optional<COLORREF> brushColour(GdiTable& table, HBRUSH handle)
{
    const auto value = reinterpret_cast<uintptr_t>(handle);
    if (value > 0 && value <= COLOR_MENUBAR + 1)
        return GetSysColor(static_cast<int>(value - 1));
    if (const Brush* brush = table.find<Brush>(handle))
        return brush->null ? std::nullopt : std::optional<COLORREF>(brush->colour);
    return std::nullopt;
}

void fillBox(const Canvas& canvas, COLORREF colour, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    if (!canvas.addBox(left, top, right, bottom))
        return;
    canvas.setColour(colour);
    cairo_fill(canvas.cairo());
}

// A frame `thickness` pixels wide inside the box.
void frameBox(const Canvas& canvas, COLORREF colour, RECT box, int thickness)
{
    const int64_t left = box.left;
    const int64_t top = box.top;
    const int64_t right = box.right;
    const int64_t bottom = box.bottom;
    const int64_t width = thickness;
    if (right - left <= 2 * width || bottom - top <= 2 * width) {
        fillBox(canvas, colour, left, top, right, bottom);
        return;
    }
    fillBox(canvas, colour, left, top, right, top + width);
    fillBox(canvas, colour, left, bottom - width, right, bottom);
    fillBox(canvas, colour, left, top + width, left + width, bottom - width);
    fillBox(canvas, colour, right - width, top + width, right, bottom - width);
}

// Cairo's paths hold device coordinates of 24 bits: a shape reaching
// farther out cannot be drawn.
bool withinPathRange(const DeviceContext& context, int left, int top, int right, int bottom)
{
    constexpr int64_t limit = 1 << 22;
    const auto near = [](int64_t value) { return value >= -limit && value <= limit; };
    return near(int64_t{left} - context.origin.x) && near(int64_t{right} - context.origin.x)
        && near(int64_t{top} - context.origin.y) && near(int64_t{bottom} - context.origin.y);
}

void addEllipse(cairo_t* cairo, double centreX, double centreY, double radiusX, double radiusY)
{
    if (radiusX <= 0 || radiusY <= 0)
        return;
    cairo_save(cairo);
    cairo_translate(cairo, centreX, centreY);
    cairo_scale(cairo, radiusX, radiusY);
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cairo);
}

}

}

using namespace winapi;

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    return withCanvas(dc, COLORREF{CLR_INVALID}, [&](GdiTable& table, DeviceContext& context, Canvas& canvas) {
        if (!isDrawable(table, context, x, y))
            return COLORREF{CLR_INVALID};
        fillBox(canvas, colour & 0xFFFFFFu, x, y, int64_t{x} + 1, int64_t{y} + 1);
        return colour & 0xFFFFFFu;
    });
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    const DeviceContext* context = table.findContext(dc);
    if (!context || !context->memory())
        return CLR_INVALID;
    if (!isDrawable(table, *context, x, y))
        return CLR_INVALID;
    const int deviceX = x - context->origin.x;
    const int deviceY = y - context->origin.y;
    const uint8_t* pixel = table.find<Bitmap>(context->bitmap)->row(deviceY) + deviceX * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

BOOL WINAPI LineTo(HDC dc, int x, int y)
{
    return withCanvas(dc, FALSE, [&](GdiTable& table, DeviceContext& context, Canvas& canvas) {
        const POINT from = std::exchange(context.position, POINT{x, y});
        const Pen* pen = visiblePen(table, context);
        if (!pen)
            return TRUE;
        canvas.setColour(pen->colour);
        cairo_t* cairo = canvas.cairo();
        if (pen->width <= 1) {
            addLinePixels(canvas, from, POINT{x, y});
            cairo_fill(cairo);
        } else {
            cairo_set_line_width(cairo, pen->width);
            cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cairo, from.x + 0.5, from.y + 0.5);
            cairo_line_to(cairo, x + 0.5, y + 0.5);
            cairo_stroke(cairo);
        }
        return TRUE;
    });
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return withCanvas(dc, FALSE, [&](GdiTable& table, DeviceContext& context, Canvas& canvas) {
        const Pen* pen = visiblePen(table, context);
        if (const Brush* brush = visibleBrush(table, context.brush)) {
            // Without a pen the shape is one pixel smaller.
            const int shrink = pen ? 0 : 1;
            fillBox(canvas, brush->colour, left, top, int64_t{right} - shrink, int64_t{bottom} - shrink);
        }
        if (pen)
            frameBox(canvas, pen->colour, RECT{left, top, right, bottom}, pen->width);
        return TRUE;
    });
}

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return withCanvas(dc, FALSE, [&](GdiTable& table, DeviceContext& context, Canvas& canvas) {
        if (!withinPathRange(context, left, top, right, bottom)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        cairo_t* cairo = canvas.cairo();
        const double centreX = (static_cast<double>(left) + right) / 2;
        const double centreY = (static_cast<double>(top) + bottom) / 2;
        const double radiusX = (static_cast<double>(right) - left) / 2;
        const double radiusY = (static_cast<double>(bottom) - top) / 2;
        if (const Brush* brush = visibleBrush(table, context.brush)) {
            canvas.setColour(brush->colour);
            addEllipse(cairo, centreX, centreY, radiusX, radiusY);
            cairo_fill(cairo);
        }
        if (const Pen* pen = visiblePen(table, context)) {
            const double half = pen->width / 2.0;
            canvas.setColour(pen->colour);
            cairo_set_line_width(cairo, pen->width);
            addEllipse(cairo, centreX, centreY, radiusX - half, radiusY - half);
            cairo_stroke(cairo);
        }
        return TRUE;
    });
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!rect)
        return FALSE;
    return withCanvas(dc, FALSE, [&](GdiTable& table, DeviceContext&, Canvas& canvas) {
        const std::optional<COLORREF> colour = brushColour(table, brush);
        if (colour)
            fillBox(canvas, *colour, rect->left, rect->top, rect->right, rect->bottom);
        return TRUE;
    });
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!rect)
        return FALSE;
    return withCanvas(dc, FALSE, [&](GdiTable& table, DeviceContext&, Canvas& canvas) {
        const std::optional<COLORREF> colour = brushColour(table, brush);
        if (colour)
            frameBox(canvas, *colour, *rect, 1);
        return TRUE;
    });
}
