// BitBlt, SetDIBitsToDevice and AlphaBlend. Into a memory DC the pixels are
// written directly, row part by row part within the drawable region; into a
// paint DC through cairo. BitBlt also reads from a paint DC, through its
// cairo target.
#include "winapi/gdi/Canvas.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace winapi {

namespace {

// The source rectangle's pixels: `row(i)` points to the start of its row i,
// null for a row that is not there.
template <typename RowOf>
struct SourcePixels {
    RowOf row;
    int width;
    int height;
};
// Clang 14 does not deduce an aggregate's arguments without a guide.
template <typename RowOf>
SourcePixels(RowOf, int, int) -> SourcePixels<RowOf>;

// The rows of a memory DC's bitmap from a device point on; a row that
// leaves the bitmap is not there (the destination keeps its pixels).
struct BitmapRows {
    const Bitmap* bitmap;
    int left;
    int top;
    int width;

    const uint8_t* operator()(int row) const
    {
        const int y = top + row;
        if (y < 0 || y >= bitmap->height || left < 0 || left + width > bitmap->width)
            return nullptr;
        return bitmap->row(y) + left * 4;
    }
};

RECT intersection(const RECT& a, const RECT& b)
{
    const RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    return isEmptyRect(result) ? RECT{0, 0, 0, 0} : result;
}

// Calls `write(destinationPixel, sourcePixel, count)` for every run of the
// destination rectangle (device coordinates, the source's top-left at its
// top-left) that the DC may touch.
template <typename RowOf, typename Write>
void forEachRun(GdiTable& table, const DeviceContext& context, const RECT& destination,
                const SourcePixels<RowOf>& source, Write write)
{
    const Bitmap& bitmap = *table.find<Bitmap>(context.bitmap);
    const RECT sourceBounds{destination.left, destination.top, destination.left + source.width,
                            destination.top + source.height};
    const auto writePart = [&](const RECT& part) {
        const RECT run = intersection(intersection(part, destination), sourceBounds);
        if (isEmptyRect(run))
            return;
        for (int y = run.top; y < run.bottom; ++y) {
            const uint8_t* sourceRow = source.row(y - destination.top);
            if (sourceRow)
                write(bitmap.row(y) + run.left * 4, sourceRow + (run.left - destination.left) * 4,
                      run.right - run.left);
        }
    };
    // Without a clip region the bitmap is the one part (no region is made).
    if (!context.clip) {
        writePart(deviceArea(table, context));
        return;
    }
    for (const RECT& part : drawableRegion(table, context).rectangles())
        writePart(part);
}

void copyRun(uint8_t* destination, const uint8_t* source, int count)
{
    std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

// value × factor / 255 rounded to nearest, for bytes, without a division.
unsigned scale(unsigned value, unsigned factor)
{
    const unsigned product = value * factor + 128;
    return (product + (product >> 8)) >> 8;
}

// The pixel's bytes, blue to alpha from the low byte up.
uint32_t loadPixel(const uint8_t* bytes)
{
    uint32_t pixel;
    std::memcpy(&pixel, bytes, 4);
    return pixel;
}

// Premultiplied source over the destination at full constant alpha, where
// the source's colours go unscaled: each byte of the destination is scaled
// by 255 - source alpha (two bytes per multiply) and the source byte added.
void blendPremultipliedRun(uint8_t* out, const uint8_t* in, int count)
{
    if (count <= 0)
        return;
    // One source alpha for the run: every byte takes the same factor.
    const uint32_t first = loadPixel(in);
    uint32_t alphaDifferences = 0;
    for (int i = 1; i < count; ++i)
        alphaDifferences |= (loadPixel(in + i * 4) ^ first) & 0xFF000000u;
    if (alphaDifferences == 0) {
        const auto keep = static_cast<uint16_t>(255u - (first >> 24));
        for (int i = 0; i < count * 4; ++i) {
            const auto product = static_cast<uint16_t>(out[i] * keep + 128);
            out[i] = static_cast<uint8_t>(in[i] + ((product + (product >> 8)) >> 8));
        }
        return;
    }
    for (int i = 0; i < count; ++i, out += 4, in += 4) {
        const uint32_t source = loadPixel(in);
        const uint32_t destination = loadPixel(out);
        const uint32_t keep = 255u - (source >> 24);
        uint32_t even = (destination & 0x00FF00FFu) * keep + 0x00800080u;
        even = ((even + ((even >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t odd = ((destination >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
        odd = (odd + ((odd >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        const uint32_t result =
            (((source & 0x00FF00FFu) + even) & 0x00FF00FFu) | (((source & 0xFF00FF00u) + odd) & 0xFF00FF00u);
        std::memcpy(out, &result, 4);
    }
}

// The same with the constant alpha applied, and the source's alpha counted
// only when `sourceAlpha`.
void blendRun(uint8_t* out, const uint8_t* in, int count, bool sourceAlpha, unsigned constant)
{
    for (int i = 0; i < count; ++i, out += 4, in += 4) {
        const unsigned alpha = scale(sourceAlpha ? in[3] : 255u, constant);
        const unsigned keep = 255u - alpha;
        out[0] = static_cast<uint8_t>(scale(in[0], constant) + scale(out[0], keep));
        out[1] = static_cast<uint8_t>(scale(in[1], constant) + scale(out[1], keep));
        out[2] = static_cast<uint8_t>(scale(in[2], constant) + scale(out[2], keep));
        out[3] = static_cast<uint8_t>(alpha + scale(out[3], keep));
    }
}

// Rows painted as one surface: up to 4 MB. Under Xvfb a whole 1920 × 1080
// image in one paint took fresh shared memory for its upload every time and
// cost about twenty times as much as the same rows in bands of this size;
// much smaller bands cost more again.
constexpr size_t maxBandBytes = 4 * 1024 * 1024;

// The number of rows from `first` on that follow one another in memory at
// one stride, up to a band's bytes, and that stride; one row alone takes
// its own width.
template <typename RowOf>
int evenlySpacedRows(const SourcePixels<RowOf>& source, int first, size_t& stride)
{
    const size_t rowBytes = static_cast<size_t>(source.width) * 4;
    const auto address = [&](int row) { return reinterpret_cast<uintptr_t>(source.row(row)); };
    stride = rowBytes;
    if (first + 1 >= source.height || !source.row(first + 1) || address(first + 1) <= address(first))
        return 1;
    stride = address(first + 1) - address(first);
    if (stride < rowBytes || stride % 4 != 0 || stride > static_cast<size_t>(INT32_MAX)) {
        stride = rowBytes;
        return 1;
    }
    int count = 2;
    while (first + count < source.height && static_cast<size_t>(count + 1) * stride <= maxBandBytes
           && source.row(first + count) && address(first + count) == address(first + count - 1) + stride)
        ++count;
    return count;
}

// Source pixels of `width` × `height` through cairo onto a paint DC at the
// logical point; `format` says how their alpha counts. Rows evenly spaced
// in memory go as one surface.
template <typename RowOf>
void paintPixels(GdiTable& table, const DeviceContext& context, int x, int y, const SourcePixels<RowOf>& source,
                 cairo_format_t format, double alpha)
{
    Canvas canvas(table, context);
    cairo_t* cairo = canvas.cairo();
    for (int row = 0; row < source.height;) {
        const uint8_t* bits = source.row(row);
        if (!bits) {
            ++row;
            continue;
        }
        size_t stride = 0;
        const int rows = evenlySpacedRows(source, row, stride);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(bits), format,
                                                                       source.width, rows, static_cast<int>(stride));
        // save/restore narrows the canvas's clip to the rows and gives it
        // back (a reset would drop the DC's clip region with it).
        cairo_save(cairo);
        cairo_set_source_surface(cairo, surface, x, y + row);
        cairo_rectangle(cairo, x, y + row, source.width, rows);
        cairo_clip(cairo);
        cairo_paint_with_alpha(cairo, alpha);
        cairo_restore(cairo);
        cairo_surface_destroy(surface);
        row += rows;
    }
}

// The source DC's bitmap at the logical point; nothing when the source is
// no memory DC.
std::optional<BitmapRows> memorySource(GdiTable& table, HDC dc, int x, int y, int width)
{
    const DeviceContext* context = table.findContext(dc);
    if (!context || !context->memory())
        return std::nullopt;
    return BitmapRows{table.find<Bitmap>(context->bitmap), x - context->origin.x, y - context->origin.y, width};
}

// A copy of a source rectangle's pixels, each row there or not.
struct CopiedPixels {
    int width;
    std::vector<uint8_t> bytes;
    std::vector<bool> present;

    const uint8_t* operator()(int row) const
    {
        return present[static_cast<size_t>(row)]
            ? bytes.data() + static_cast<size_t>(row) * static_cast<size_t>(width) * 4
            : nullptr;
    }
};

CopiedPixels copyOfRows(const BitmapRows& rows, int width, int height)
{
    CopiedPixels copy{width, std::vector<uint8_t>(static_cast<size_t>(width) * 4 * static_cast<size_t>(height)),
                      std::vector<bool>(static_cast<size_t>(height))};
    for (int row = 0; row < height; ++row) {
        if (const uint8_t* bits = rows(row)) {
            std::memcpy(copy.bytes.data() + static_cast<size_t>(row) * static_cast<size_t>(width) * 4, bits,
                        static_cast<size_t>(width) * 4);
            copy.present[static_cast<size_t>(row)] = true;
        }
    }
    return copy;
}

// What a paint DC shows at the logical rectangle, read from its cairo
// target: the window's pixels there, black outside the target.
CopiedPixels copyOfPaintedPixels(const DeviceContext& context, int x, int y, int width, int height)
{
    CopiedPixels copy{width, std::vector<uint8_t>(static_cast<size_t>(width) * 4 * static_cast<size_t>(height)),
                      std::vector<bool>(static_cast<size_t>(height), true)};
    double left = x - context.origin.x;
    double top = y - context.origin.y;
    cairo_user_to_device(context.paintCairo, &left, &top);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(copy.bytes.data(), CAIRO_FORMAT_RGB24, width, height, width * 4);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo, cairo_get_target(context.paintCairo), -left, -top);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return copy;
}

// A copy between two DCs: a rectangle at (x, y) on one, the same size at
// (otherX, otherY) on the other, both logical.
struct Transfer {
    int x;
    int y;
    int width;
    int height;
    int otherX;
    int otherY;

    bool empty() const { return width <= 0 || height <= 0; }
    Transfer swapped() const { return Transfer{otherX, otherY, width, height, x, y}; }
};

// The transfer cut to a DC's device area (`area` under `origin`) at its
// first rectangle, the other cut with it; empty when nothing is left, none
// when a cut coordinate passes the range of int.
std::optional<Transfer> cutToArea(const RECT& area, POINT origin, const Transfer& whole)
{
    const int64_t left = int64_t{whole.x} - origin.x;
    const int64_t top = int64_t{whole.y} - origin.y;
    const int64_t cutLeft = std::max<int64_t>(left, area.left);
    const int64_t cutTop = std::max<int64_t>(top, area.top);
    const int64_t cutRight = std::min<int64_t>(left + whole.width, area.right);
    const int64_t cutBottom = std::min<int64_t>(top + whole.height, area.bottom);
    if (cutRight <= cutLeft || cutBottom <= cutTop)
        return Transfer{};
    // Each only moves up from a value in range, by what was cut off.
    const int64_t x = cutLeft + origin.x;
    const int64_t y = cutTop + origin.y;
    const int64_t otherX = whole.otherX + (cutLeft - left);
    const int64_t otherY = whole.otherY + (cutTop - top);
    if (std::max({x, y, otherX, otherY}) > INT32_MAX)
        return std::nullopt;
    return Transfer{static_cast<int>(x),
                    static_cast<int>(y),
                    static_cast<int>(cutRight - cutLeft),
                    static_cast<int>(cutBottom - cutTop),
                    static_cast<int>(otherX),
                    static_cast<int>(otherY)};
}

// What of a BitBlt exists: the part on the destination's area and, from a
// bitmap, on the source's (a paint DC shows black beyond its target).
std::optional<Transfer> partThatExists(GdiTable& table, const DeviceContext& target, const DeviceContext& source,
                                       const Transfer& whole)
{
    std::optional<Transfer> part = whole;
    if (source.memory()) {
        part = cutToArea(deviceArea(table, source), source.origin, whole.swapped());
        if (!part)
            return std::nullopt;
        part = part->swapped();
    }
    return part->empty() ? part : cutToArea(deviceArea(table, target), target.origin, *part);
}

}

}

using namespace winapi;

BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD operation)
{
    if (operation != SRCCOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    DeviceContext* target = table.findContext(destination);
    const DeviceContext* sourceContext = table.findContext(source);
    if (!target || !sourceContext) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (width <= 0 || height <= 0)
        return TRUE;
    // A huge rectangle costs no more than what it meets.
    const std::optional<Transfer> part =
        partThatExists(table, *target, *sourceContext, Transfer{x, y, width, height, sourceX, sourceY});
    if (!part) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (part->empty())
        return TRUE;
    x = part->x;
    y = part->y;
    width = part->width;
    height = part->height;
    sourceX = part->otherX;
    sourceY = part->otherY;
    // A bitmap cannot be a paint DC's target: it goes there uncopied.
    if (sourceContext->memory() && !target->memory()) {
        const SourcePixels rows{*memorySource(table, source, sourceX, sourceY, width), width, height};
        paintPixels(table, *target, x, y, rows, CAIRO_FORMAT_RGB24, 1.0);
        return TRUE;
    }
    // Otherwise the source is copied first: it may be the destination itself.
    const CopiedPixels copy = sourceContext->memory()
        ? copyOfRows(*memorySource(table, source, sourceX, sourceY, width), width, height)
        : copyOfPaintedPixels(*sourceContext, sourceX, sourceY, width, height);
    const SourcePixels copied{copy, width, height};
    if (!target->memory()) {
        paintPixels(table, *target, x, y, copied, CAIRO_FORMAT_RGB24, 1.0);
        return TRUE;
    }
    const RECT rect{x - target->origin.x, y - target->origin.y, x - target->origin.x + width,
                    y - target->origin.y + height};
    forEachRun(table, *target, rect, copied, copyRun);
    return TRUE;
}

int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                             UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!bits || !info || usage != DIB_RGB_COLORS || info->bmiHeader.biBitCount != 32
        || info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0
        || info->bmiHeader.biHeight == INT32_MIN || width > 0x7FFF'FFFF || height > 0x7FFF'FFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int bitmapWidth = info->bmiHeader.biWidth;
    const bool topDown = info->bmiHeader.biHeight < 0;
    const int bitmapHeight = topDown ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // A bottom-up bitmap counts the source's y from its bottom row.
    const int top = topDown ? sourceY : bitmapHeight - sourceY - h;
    const auto* start = static_cast<const uint8_t*>(bits);
    const size_t stride = static_cast<size_t>(bitmapWidth) * 4;
    const SourcePixels pixels{
        [&](int row) -> const uint8_t* {
            const int rowFromTop = top + row;
            if (rowFromTop < 0 || rowFromTop >= bitmapHeight || sourceX < 0 || sourceX + w > bitmapWidth)
                return nullptr;
            const auto scan = static_cast<UINT>(topDown ? rowFromTop : bitmapHeight - 1 - rowFromTop);
            if (scan < startScan || scan - startScan >= lines)
                return nullptr;
            return start + (scan - startScan) * stride + static_cast<size_t>(sourceX) * 4;
        },
        w, h};
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    DeviceContext* target = table.findContext(dc);
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (target->memory()) {
        const RECT rect{x - target->origin.x, y - target->origin.y, x - target->origin.x + w,
                        y - target->origin.y + h};
        forEachRun(table, *target, rect, pixels, copyRun);
    } else {
        paintPixels(table, *target, x, y, pixels, CAIRO_FORMAT_RGB24, 1.0);
    }
    return static_cast<int>(lines);
}

BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    if (width != sourceWidth || height != sourceHeight || width < 0 || height < 0 || blend.BlendOp != AC_SRC_OVER) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    DeviceContext* target = table.findContext(destination);
    const std::optional<BitmapRows> rows = memorySource(table, source, sourceX, sourceY, width);
    if (!target || !rows) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const SourcePixels pixels{*rows, width, height};
    const bool sourceAlpha = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    const unsigned constant = blend.SourceConstantAlpha;
    if (!target->memory()) {
        paintPixels(table, *target, x, y, pixels, sourceAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                    constant / 255.0);
        return TRUE;
    }
    const RECT rect{x - target->origin.x, y - target->origin.y, x - target->origin.x + width,
                    y - target->origin.y + height};
    // The source is premultiplied: its colour is already scaled by its alpha.
    forEachRun(table, *target, rect, pixels, [&](uint8_t* out, const uint8_t* in, int count) {
        if (sourceAlpha && constant == 255)
            blendPremultipliedRun(out, in, count);
        else
            blendRun(out, in, count, sourceAlpha, constant);
    });
    return TRUE;
}

BOOL WINAPI GdiFlush()
{
    return TRUE;
}
