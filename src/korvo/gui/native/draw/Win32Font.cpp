/*
 * Wraps a GDI font handle and reads its measurements once, at construction, by selecting it into a
 * device context. The style and height found there are the defaults when a derived font is made.
 * An owned handle is deleted with the object; one that is not owned must stay valid as long, since
 * createDerivedFont reads from it again.
 */
#include "korvo/gui/native/draw/Win32Font.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <vector>

namespace korvo::gui::win32 {

namespace {

int32_t styleOf(const TEXTMETRICW& metrics)
{
    int32_t style = fontStylePlain;
    // FW_BOLD is 700, so that weight and heavier ones count as bold and 600 does not.
    if (metrics.tmWeight > 699)
        style |= fontStyleBold;
    if (metrics.tmItalic)
        style |= fontStyleItalic;
    if (metrics.tmUnderlined)
        style |= fontStyleUnderline;
    if (metrics.tmStruckOut)
        style |= fontStyleStrikeOut;
    return style;
}

int32_t antialiasModeOf(BYTE quality)
{
    if (quality == ANTIALIASED_QUALITY)
        return fontAntialiasOn;
    return quality == NONANTIALIASED_QUALITY ? fontAntialiasOff : fontAntialiasSystemDefault;
}

}

// Sets all four attributes, so a flag missing from `style` clears what the description had; a
// weight of 600 becomes FW_NORMAL.
void applyFontStyle(LOGFONTW& font, int32_t style)
{
    font.lfWeight = (style & fontStyleBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style & fontStyleItalic) ? 1 : 0;
    font.lfUnderline = (style & fontStyleUnderline) ? 1 : 0;
    font.lfStrikeOut = (style & fontStyleStrikeOut) ? 1 : 0;
}

CFont::CFont(HFONT font, HDC dc, bool owned) : m_font(font), m_owned(owned)
{
    if (dc) {
        measure(dc);
        return;
    }
    // Without a device context from the caller the font is measured on the screen's.
    HDC screen = GetWindowDC(nullptr);
    measure(screen);
    ReleaseDC(nullptr, screen);
}

CFont::~CFont()
{
    if (m_owned)
        DeleteObject(m_font);
}

void CFont::measure(HDC dc)
{
    LOGFONTW description{};
    GetObjectW(m_font, sizeof(description), &description);
    HGDIOBJ previous = SelectObject(dc, m_font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int length = GetTextFaceW(dc, 0, nullptr);
    // The buffer is zero-filled and two characters longer than the count passed below, so the name
    // stays terminated.
    std::vector<char16_t> face(static_cast<size_t>(length > 0 ? length : 0) + 12, u'\0');
    GetTextFaceW(dc, length + 10, face.data());
    m_faceName = String::fromWide(face.data());
    // A font must not still be selected in a device context when it is deleted.
    if (previous)
        SelectObject(dc, previous);

    m_style = styleOf(metrics);
    m_antialiasMode = antialiasModeOf(description.lfQuality);
    m_height = metrics.tmHeight;
    m_ascent = metrics.tmAscent;
    m_descent = metrics.tmDescent;
    m_externalLeading = metrics.tmExternalLeading;
}

P<IFont> CFont::createDerivedFont(int32_t height, int32_t style, int32_t, int32_t) const
{
    LOGFONTW description{};
    GetObjectW(m_font, sizeof(description), &description);
    // -1 keeps the current height. tmHeight is a cell height, and a positive lfHeight is read as
    // one too.
    description.lfHeight = height == -1 ? m_height : height;
    // Zero lets GDI choose the width that suits the new height.
    description.lfWidth = 0;
    applyFontStyle(description, style == -1 ? m_style : style);
    HFONT derived = CreateFontIndirectW(&description);
    if (!derived)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.win32.CFont.createDerivedFont"),
                              String::fromLatin1Literal("Error creating a derived font from '%NAME%'."))
                         .replace(String::fromLatin1Literal("%NAME%"), m_faceName));
    return adopt(new CFont(derived, nullptr, true));
}

}
