/*
 * Gives one drawing call a clipped cairo context for a DC and undoes it afterwards. A memory DC
 * gets a new surface and context over its bitmap's bits, while a paint DC lends its own context,
 * whose state is saved and later restored. The clip is laid down in device coordinates before the
 * origin shift, and boxes are cut in device coordinates too, then shifted back to logical ones.
 */
#include "winapi/gdi/Canvas.h"

#include <algorithm>

namespace winapi {

cairo_surface_t* bitmapSurface(const Bitmap& bitmap, cairo_format_t format)
{
    return cairo_image_surface_create_for_data(bitmap.bits.get(), format, bitmap.width, bitmap.height,
                                               bitmap.stride());
}

Canvas::Canvas(GdiTable& table, const DeviceContext& context)
{
    if (context.memory()) {
        m_surface = bitmapSurface(*table.find<Bitmap>(context.bitmap), CAIRO_FORMAT_RGB24);
        m_cairo = cairo_create(m_surface);
    } else {
        m_cairo = context.paintCairo;
        cairo_save(m_cairo);
    }
    // A borrowed context may still hold a path, which would otherwise become part of the clip.
    cairo_new_path(m_cairo);
    const Region drawable = drawableRegion(table, context);
    m_drawable = drawable.extents();
    m_origin = context.origin;
    for (const RECT& part : drawable.rectangles())
        cairo_rectangle(m_cairo, part.left, part.top, part.right - part.left, part.bottom - part.top);
    cairo_clip(m_cairo);
    cairo_translate(m_cairo, -context.origin.x, -context.origin.y);
    cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
}

Canvas::~Canvas()
{
    // Only a memory DC sets m_surface, so it tells the owned context from the borrowed one.
    if (m_surface) {
        cairo_destroy(m_cairo);
        cairo_surface_flush(m_surface);
        cairo_surface_destroy(m_surface);
    } else {
        cairo_restore(m_cairo);
    }
}

void Canvas::setColour(COLORREF colour) const
{
    cairo_set_source_rgb(m_cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

bool Canvas::addBox(int64_t left, int64_t top, int64_t right, int64_t bottom) const
{
    // With origin 100 and a drawable span of 0 to 50, 90 to 120 becomes -10 to 20, is cut to 0 to
    // 20 and added as 100 to 120.
    const int64_t cutLeft = std::max(left - m_origin.x, int64_t{m_drawable.left});
    const int64_t cutTop = std::max(top - m_origin.y, int64_t{m_drawable.top});
    const int64_t cutRight = std::min(right - m_origin.x, int64_t{m_drawable.right});
    const int64_t cutBottom = std::min(bottom - m_origin.y, int64_t{m_drawable.bottom});
    if (cutRight <= cutLeft || cutBottom <= cutTop)
        return false;
    cairo_rectangle(m_cairo, static_cast<double>(cutLeft + m_origin.x), static_cast<double>(cutTop + m_origin.y),
                    static_cast<double>(cutRight - cutLeft), static_cast<double>(cutBottom - cutTop));
    return true;
}

Canvas::LogicalBox Canvas::drawableBox() const
{
    return LogicalBox{int64_t{m_drawable.left} + m_origin.x, int64_t{m_drawable.top} + m_origin.y,
                      int64_t{m_drawable.right} + m_origin.x, int64_t{m_drawable.bottom} + m_origin.y};
}

}
