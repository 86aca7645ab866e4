// DrawIconEx: an icon's decoded image painted through cairo onto any DC.
#include "winapi/gdi/Canvas.h"
#include "winapi/gdi/IconPixels.h"

#include "winapi/user32.h"

#include <vector>

namespace winapi {

namespace {

// The icon's own size on one axis, else the stream's.
int iconSide(int icon, int stream)
{
    return icon > 0 ? icon : stream;
}

// Paints the icon's pixels with their top-left at (x, y), scaled to
// width × height, in logical coordinates.
void paintIcon(cairo_t* cairo, const IconPixels& pixels, int x, int y, int width, int height)
{
    cairo_translate(cairo, x, y);
    cairo_scale(cairo, static_cast<double>(width) / pixels.width, static_cast<double>(height) / pixels.height);
    // Monochrome images stay crisp; colour ones are filtered, their edge
    // pixels padded outwards so the border does not fade.
    const cairo_filter_t filter = pixels.monochrome || (width == pixels.width && height == pixels.height)
        ? CAIRO_FILTER_NEAREST
        : CAIRO_FILTER_GOOD;

    cairo_surface_t* colour =
        cairo_image_surface_create_for_data(const_cast<uint8_t*>(pixels.colour.data()), CAIRO_FORMAT_ARGB32,
                                            pixels.width, pixels.height, pixels.width * 4);
    cairo_set_source_surface(cairo, colour, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), filter);
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_rectangle(cairo, 0, 0, pixels.width, pixels.height);
    cairo_fill(cairo);
    cairo_surface_destroy(colour);

    if (!pixels.monochrome)
        return;
    // Where the AND mask lets the screen through and the XOR colour is set,
    // the screen is inverted: white taken as a difference.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, pixels.width);
    std::vector<uint8_t> inverted(static_cast<size_t>(stride) * static_cast<size_t>(pixels.height), 0);
    bool anyInverted = false;
    for (int row = 0; row < pixels.height; ++row) {
        for (int column = 0; column < pixels.width; ++column) {
            const size_t at =
                static_cast<size_t>(row) * static_cast<size_t>(pixels.width) + static_cast<size_t>(column);
            if (pixels.andMask[at] && pixels.xorMask[at]) {
                inverted[static_cast<size_t>(row) * static_cast<size_t>(stride) + static_cast<size_t>(column)] = 255;
                anyInverted = true;
            }
        }
    }
    if (!anyInverted)
        return;
    cairo_surface_t* mask =
        cairo_image_surface_create_for_data(inverted.data(), CAIRO_FORMAT_A8, pixels.width, pixels.height, stride);
    cairo_pattern_t* maskPattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(maskPattern, CAIRO_FILTER_NEAREST);
    cairo_set_operator(cairo, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_mask(cairo, maskPattern);
    cairo_pattern_destroy(maskPattern);
    cairo_surface_destroy(mask);
}

}

}

using namespace winapi;

BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags)
{
    if ((flags & DI_NORMAL) != DI_NORMAL || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    IconImage image;
    if (!getIconImage(icon, image))
        return FALSE;
    // Decoded at the stream's size: cairo scales it once, to the size drawn.
    const std::optional<IconPixels> pixels = decodeIconStream(image);
    if (!pixels) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    if (width == 0)
        width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : iconSide(image.width, pixels->width);
    if (height == 0)
        height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : iconSide(image.height, pixels->height);
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    const DeviceContext* context = table.findContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const Canvas canvas(table, *context);
    paintIcon(canvas.cairo(), *pixels, x, y, width, height);
    return TRUE;
}
