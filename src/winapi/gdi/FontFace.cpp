/*
 * Turns a LOGFONTW into a Pango face with GDI-style metrics, then measures and draws text with it.
 * The constructor finds the em size for the requested height, sets up the layout and fills in the
 * metrics, with the layout and em size ready before it measures a sample character. Measuring and
 * drawing both replace the text of that one layout, so calls on the same face must not overlap.
 * Widths are cached, while drawing lays its text out each time.
 */
#include "winapi/gdi/FontFace.h"

#include "winapi/support/Utf.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <optional>
#include <pango/pangocairo.h>

namespace winapi {

namespace {

// Every face and layout is made on one font map of our own.
PangoFontMap* fontMap()
{
    // Made on first use and never released, so the contexts and fonts taken from it can rely on it
    // until the process ends.
    static PangoFontMap* map = pango_cairo_font_map_new();
    return map;
}

// Cell height of a LOGFONTW height 0.
constexpr int defaultCellHeight = 16;
// The largest em or cell height in pixels: no text is taller than the
// largest bitmap.
constexpr int maxFontHeight = 32767;
// Pango lays text out in ints of 1/1024 pixel: longer text is measured in
// parts of at most this width, counting eight ems a character.
constexpr double maxMeasuredWidth = 1 << 20;
// Widths cached per font before the cache starts again.
constexpr size_t widthCacheLimit = 8192;

// Pango needs valid UTF-8, so a surrogate without its partner becomes U+FFFD instead of being
// encoded as it stands.
std::string utf8Of(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            point = codePointOfPair(text[i], text[i + 1]);
            // Skips the low half just used; otherwise the next round would take it for a lone
            // surrogate and add a replacement character.
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            point = U'\uFFFD';
        }
        if (point < 0x80)
            result += static_cast<char>(point);
        else
            appendUtf8(result, point);
    }
    return result;
}

std::string faceNameOf(const LOGFONTW& font)
{
    // A name may fill the whole array without a terminator, so the search stops at LF_FACESIZE.
    const WCHAR* end = std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0');
    const std::string name =
        utf8Of(std::u16string_view(font.lfFaceName, static_cast<size_t>(end - font.lfFaceName)));
    return name.empty() ? "Sans" : name;
}

PangoFontDescription* describe(const LOGFONTW& font)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, faceNameOf(font).c_str());
    // A weight of zero or less means normal; others are brought into range, so 50 becomes 100.
    const LONG weight = font.lfWeight <= 0 ? FW_NORMAL : std::clamp(font.lfWeight, LONG{100}, LONG{1000});
    pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(description, font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

// Ascent and descent in Pango units of the description at its size.
std::pair<int, int> extentsOf(PangoContext* context, const PangoFontDescription* description)
{
    // Loading gives a reference that must be released here, as must the metrics. Without a font
    // the result is zero for both, which emSizeOf handles.
    PangoFont* font = pango_font_map_load_font(fontMap(), context, description);
    if (!font)
        return {0, 0};
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    const std::pair<int, int> result{pango_font_metrics_get_ascent(metrics),
                                     pango_font_metrics_get_descent(metrics)};
    pango_font_metrics_unref(metrics);
    g_object_unref(font);
    return result;
}

// The cell height the LOGFONTW's height asks for; none for a negative
// height, the em height.
std::optional<int> cellHeightOf(LONG height)
{
    if (height < 0)
        return std::nullopt;
    return height == 0 ? defaultCellHeight : std::min(height, LONG{maxFontHeight});
}

// The em size in pixels for the LOGFONTW's height.
double emSizeOf(PangoContext* context, PangoFontDescription* description, LONG height)
{
    const std::optional<int> cell = cellHeightOf(height);
    // A negative height is the em size itself: -12 gives 12 pixels. Converting before negating
    // keeps the smallest LONG from overflowing.
    if (!cell)
        return std::min(-static_cast<double>(height), double{maxFontHeight});
    // The em size for a cell is found by measuring at a trial size of 1000 pixels and scaling: if
    // ascent and descent add up to 1200 pixels there, a cell of 24 gives an em of 20. The
    // description is left at the trial size, so the caller must set the real one.
    constexpr double reference = 1000;
    pango_font_description_set_absolute_size(description, reference * PANGO_SCALE);
    const auto [ascent, descent] = extentsOf(context, description);
    return ascent + descent > 0 ? *cell * reference * PANGO_SCALE / (ascent + descent) : *cell;
}

}

FontFace::FontFace(const LOGFONTW& font) : m_context(pango_font_map_create_context(fontMap()))
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(
        options, font.lfQuality == NONANTIALIASED_QUALITY ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);

    PangoFontDescription* description = describe(font);
    const double em = emSizeOf(m_context, description, font.lfHeight);
    m_emSize = em;
    // Replaces the trial size that emSizeOf may have left behind.
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    m_layout = pango_layout_new(m_context);
    pango_layout_set_font_description(m_layout, description);
    // Line breaks in the text do not start new lines, so a text is always one line high.
    pango_layout_set_single_paragraph_mode(m_layout, TRUE);
    if (font.lfUnderline || font.lfStrikeOut) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.lfUnderline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.lfStrikeOut)
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(m_layout, attributes);
        // The layout holds its own reference to the list, so ours can go.
        pango_attr_list_unref(attributes);
    }

    PangoFont* loaded = pango_font_map_load_font(fontMap(), m_context, description);
    // If no font loads, the metrics stay zero and the family empty; a requested cell height is
    // still applied below.
    if (loaded) {
        PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
        m_metrics.tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics));
        m_metrics.tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
        m_metrics.tmAveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics));
        m_metrics.tmExternalLeading = std::max(
            0, PANGO_PIXELS(pango_font_metrics_get_height(metrics)) - m_metrics.tmAscent - m_metrics.tmDescent);
        pango_font_metrics_unref(metrics);
        PangoFontDescription* found = pango_font_describe(loaded);
        m_family = utf16FromUtf8Replacing(pango_font_description_get_family(found));
        pango_font_description_free(found);
        g_object_unref(loaded);
    }
    pango_font_description_free(description);
    // Ascent and descent are each rounded up: the descent gives back what
    // that added to the cell asked for.
    if (const std::optional<int> cell = cellHeightOf(font.lfHeight)) {
        // For a cell of 16, an ascent of 12.6 and a descent of 3.4 round up to 13 and 4, which is
        // one too many; the ascent stays 13 and the descent becomes 3.
        m_metrics.tmAscent = std::min(m_metrics.tmAscent, *cell);
        m_metrics.tmDescent = *cell - m_metrics.tmAscent;
    }
    m_metrics.tmHeight = m_metrics.tmAscent + m_metrics.tmDescent;
    // The part of the cell beyond the em: a height of 16 with an em of 13.3 gives 3.
    m_metrics.tmInternalLeading = std::max(0, m_metrics.tmHeight - static_cast<int>(std::lround(em)));
    // This runs a real measurement, so m_layout and m_emSize must be set by now.
    m_metrics.tmMaxCharWidth = textWidth(u"W");
    m_metrics.tmWeight = font.lfWeight <= 0 ? FW_NORMAL : font.lfWeight;
    m_metrics.tmDigitizedAspectX = 96;
    m_metrics.tmDigitizedAspectY = 96;
    m_metrics.tmFirstChar = u' ';
    m_metrics.tmLastChar = u'\xFFFC';
    m_metrics.tmDefaultChar = u'?';
    m_metrics.tmBreakChar = u' ';
    m_metrics.tmItalic = font.lfItalic ? 1 : 0;
    m_metrics.tmUnderlined = font.lfUnderline ? 1 : 0;
    m_metrics.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    m_metrics.tmCharSet = font.lfCharSet;
}

FontFace::~FontFace()
{
    g_object_unref(m_layout);
    g_object_unref(m_context);
}

void FontFace::setText(std::u16string_view text)
{
    const std::string utf8 = utf8Of(text);
    pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.size()));
}

int FontFace::textWidth(std::u16string_view text)
{
    // The cache needs its own copy of the text, as the view may not outlive the call.
    const std::u16string key(text);
    if (const auto found = m_widths.find(key); found != m_widths.end())
        return found->second;
    const int width = measure(text);
    // At the limit the whole cache is dropped, which bounds its memory without tracking which
    // entries are in use.
    if (m_widths.size() >= widthCacheLimit)
        m_widths.clear();
    m_widths.emplace(key, width);
    return width;
}

int FontFace::measure(std::u16string_view text)
{
    // An em of 16 gives parts of 1048576 / 128 = 8192 characters, and the largest em gives 4. The
    // inner floor of 1 prevents a division by zero.
    const auto partLength = static_cast<size_t>(std::max(1.0, maxMeasuredWidth / (8 * std::max(m_emSize, 1.0))));
    int64_t total = 0;
    while (!text.empty()) {
        // A cut inside a surrogate pair moves back one unit, or forward one when the part is a
        // single unit, so the length never becomes zero and the loop always advances.
        size_t length = std::min(partLength, text.size());
        // A surrogate pair stays whole.
        if (length < text.size() && isHighSurrogate(text[length - 1]) && isLowSurrogate(text[length]))
            length = length > 1 ? length - 1 : length + 1;
        setText(text.substr(0, length));
        int width = 0;
        pango_layout_get_pixel_size(m_layout, &width, nullptr);
        // Parts are laid out separately, so kerning or joining across a cut is not counted.
        total += width;
        text.remove_prefix(length);
    }
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

void FontFace::draw(cairo_t* cairo, int x, int y, std::u16string_view text)
{
    setText(text);
    // Pango places a layout by its top, so it is moved until its baseline lies tmAscent below y.
    // With tmAscent 13 and a baseline at 12, the layout starts at y + 1.
    const int baseline = PANGO_PIXELS(pango_layout_get_baseline(m_layout));
    cairo_move_to(cairo, x, y + m_metrics.tmAscent - baseline);
    pango_cairo_show_layout(cairo, m_layout);
}

}
