// Pixels, lines, rectangles and ellipses with Win32's pixel rules.
#include "winapi/gdi/Canvas.h"

#include "winapi/kernel32.h"
#include "winapi/user32.h"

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

void addPixel(cairo_t* cairo, int x, int y)
{
    cairo_rectangle(cairo, x, y, 1, 1);
}

// The pixels of a one-pixel line from `from` up to `to`, without `to`.
void addLinePixels(cairo_t* cairo, POINT from, POINT to)
{
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x;
    int y = from.y;
    while (x != to.x || y != to.y) {
        addPixel(cairo, x, y);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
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
        if (!drawableRegion(table, context).contains(x - context.origin.x, y - context.origin.y))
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
    const int deviceX = x - context->origin.x;
    const int deviceY = y - context->origin.y;
    if (!drawableRegion(table, *context).contains(deviceX, deviceY))
        return CLR_INVALID;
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
            addLinePixels(cairo, from, POINT{x, y});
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
