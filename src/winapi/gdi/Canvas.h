// A cairo context over a DC for one drawing call: clipped to what the DC
// may touch, in logical coordinates, without anti-aliasing. The GDI table's
// lock is held while it lives.
#pragma once

#include "winapi/gdi/GdiObjects.h"

#include <cairo.h>
#include <cstdint>

namespace winapi {

class Canvas {
public:
    Canvas(GdiTable& table, const DeviceContext& context);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cairo() const { return m_cairo; }
    void setColour(COLORREF colour) const;
    // Adds the box (logical, right and bottom edges excluded) to the path,
    // cut to what the canvas may touch: cairo's paths take no coordinates
    // far beyond the surface. False when nothing of it may be touched.
    bool addBox(int64_t left, int64_t top, int64_t right, int64_t bottom) const;

    // What the canvas may touch, in logical coordinates, right and bottom
    // edges excluded (the DC's origin may move them past the range of int).
    struct LogicalBox {
        int64_t left;
        int64_t top;
        int64_t right;
        int64_t bottom;
    };
    LogicalBox drawableBox() const;

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
    // What may be touched, in device coordinates, and the DC's origin.
    RECT m_drawable{};
    POINT m_origin{};
};

// An image surface over a bitmap's bits (RGB24 ignores the alpha byte;
// ARGB32 takes it as premultiplied alpha); destroy it when done.
cairo_surface_t* bitmapSurface(const Bitmap& bitmap, cairo_format_t format);

}
