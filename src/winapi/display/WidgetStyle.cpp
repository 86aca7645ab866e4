/*
 * Turns a window's font and its parent's colour answer into one CSS rule, loaded into a provider
 * that belongs to a single widget. The font and colour texts are kept apart in a WidgetStyle
 * attached to the widget, so either can be refreshed without losing the other. Both paths end in
 * load, which rebuilds the whole rule from the two texts.
 */
#include "winapi/display/WidgetStyle.h"

#include "winapi/support/Utf.h"

#include <cstdio>
#include <optional>
#include <string>

namespace winapi::display {

namespace {

constexpr const char* styleKey = "w32-widget-style";
// Set on the context before the parent is asked; a parent that sets any
// other colour chose the text colour.
constexpr COLORREF unsetTextColour = 0x00FEFDFC;

struct WidgetStyle {
    GtkCssProvider* provider = gtk_css_provider_new();
    std::string font;
    std::string colours;
    std::string loaded;

    ~WidgetStyle() { g_object_unref(provider); }
};

WidgetStyle& styleOf(GtkWidget* widget)
{
    if (auto* style = static_cast<WidgetStyle*>(g_object_get_data(G_OBJECT(widget), styleKey)))
        return *style;
    auto* style = new WidgetStyle;
    // The widget owns the style from here and deletes it through this callback, so no caller may
    // free or keep it beyond the widget's life.
    g_object_set_data_full(G_OBJECT(widget), styleKey, style,
                           [](gpointer data) { delete static_cast<WidgetStyle*>(data); });
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(style->provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    return *style;
}

void load(GtkWidget* widget, WidgetStyle& style)
{
    const std::string css = std::string(gtk_widget_class_get_css_name(GTK_WIDGET_GET_CLASS(widget))) + " {"
        + style.font + style.colours + "}";
    // The colours are asked for before each draw. Loading an equal rule again would make GTK
    // restyle the widget each time for nothing.
    if (css == style.loaded)
        return;
    style.loaded = css;
    gtk_css_provider_load_from_data(style.provider, css.c_str(), -1, nullptr);
}

std::string cssColour(COLORREF colour)
{
    // Room for "#", six digits and the terminator. A COLORREF keeps red in its low byte, so
    // 0x000000FF becomes "#ff0000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// The em size in pixels of the font's height.
int emPixels(HFONT font, const LOGFONTW& description)
{
    // A negative height is the em size itself: -16 gives 16 pixels. Zero asks for a default
    // height, and fontCss then leaves font-size out.
    if (description.lfHeight < 0)
        return -description.lfHeight;
    if (description.lfHeight == 0)
        return 0;
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    // A positive height is that of the character cell, which includes the internal leading, while
    // CSS wants the em size: a cell of 20 with a leading of 4 gives 16.
    return metrics.tmHeight - metrics.tmInternalLeading;
}

std::string fontCss(HFONT font)
{
    LOGFONTW description{};
    if (!font || GetObjectW(font, sizeof description, &description) != sizeof description)
        return {};
    std::u16string face(description.lfFaceName);
    std::string css;
    if (const std::optional<std::string> family = utf8FromUtf16(face.c_str()); family && !family->empty())
        css += " font-family: \"" + *family + "\";";
    if (const int pixels = emPixels(font, description); pixels > 0)
        css += " font-size: " + std::to_string(pixels) + "px;";
    if (description.lfWeight > 0)
        css += " font-weight: " + std::to_string(description.lfWeight) + ";";
    css += description.lfItalic ? " font-style: italic;" : " font-style: normal;";
    return css;
}

}

void applyWidgetFont(GtkWidget* widget, HWND window)
{
    WidgetStyle& style = styleOf(widget);
    style.font = fontCss(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    load(widget, style);
}

void refreshWidgetColours(GtkWidget* widget, HWND window, UINT message)
{
    const HWND parent = GetParent(window);
    if (!parent)
        return;
    const HDC dc = GetDC(window);
    SetTextColor(dc, unsetTextColour);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    const COLORREF text = GetTextColor(dc);
    ReleaseDC(window, dc);
    std::string colours;
    if (text != unsetTextColour)
        colours += " color: " + cssColour(text) + ";";
    LOGBRUSH description{};
    // Only a solid brush has one colour to hand to CSS. The background image is removed too, as a
    // theme's image would cover the colour.
    if (brush && GetObjectW(brush, sizeof description, &description) == sizeof description
        && description.lbStyle == BS_SOLID)
        colours += " background-color: " + cssColour(description.lbColor) + "; background-image: none;";
    WidgetStyle& style = styleOf(widget);
    style.colours = colours;
    load(widget, style);
}

}
