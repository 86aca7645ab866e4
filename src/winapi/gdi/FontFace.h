// What a font handle stands for in Pango: the face found for a LOGFONTW,
// its metrics, a layout reused for measuring and drawing, and a cache of
// text widths. Not thread-safe: used under the GDI table's lock.
#pragma once

#include "winapi/gdi32.h"

#include <string>
#include <string_view>
#include <unordered_map>

struct _cairo;
struct _PangoContext;
struct _PangoLayout;

namespace winapi {

class FontFace {
public:
    explicit FontFace(const LOGFONTW& font);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const TEXTMETRICW& metrics() const { return m_metrics; }
    // The family that was found.
    const std::u16string& family() const { return m_family; }
    int textWidth(std::u16string_view text);
    // The text with the cell's top-left at (x, y), in the cairo context's
    // current source.
    void draw(_cairo* cairo, int x, int y, std::u16string_view text);

private:
    void setText(std::u16string_view text);
    // The width in pixels, up to the largest int.
    int measure(std::u16string_view text);

    _PangoContext* m_context;
    _PangoLayout* m_layout;
    double m_emSize = 0;
    TEXTMETRICW m_metrics{};
    std::u16string m_family;
    std::unordered_map<std::u16string, int> m_widths;
};

}
