// A font of the native window system around an HFONT: its face name, style,
// antialias mode and metrics, read once when it is made (on the given DC,
// else on the screen's). Owned fonts delete the HFONT when they go; the
// fonts wrapped around a DC's current one are not owned. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/native/draw/Win32Handles.h"

#include <cstdint>

namespace korvo::gui::win32 {

class CFont : public CObject, public virtual IWin32Font {
public:
    CFont(HFONT font, HDC dc, bool owned);
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    String getFaceName() const override { return m_faceName; }
    int32_t getStyle() const override { return m_style; }
    int32_t getAntialiasMode() const override { return m_antialiasMode; }
    int32_t getHeight() const override { return m_height; }
    int32_t getAscent() const override { return m_ascent; }
    int32_t getDescent() const override { return m_descent; }
    int32_t getExternalLeading() const override { return m_externalLeading; }
    // -1 keeps this font's (cell) height or style; everything else, the
    // quality included, stays. CError when the font cannot be made.
    P<IFont> createDerivedFont(int32_t height, int32_t style, int32_t reserved1, int32_t reserved2) const override;
    HFONT getHFont() const override { return m_font; }

private:
    void measure(HDC dc);

    HFONT m_font;
    bool m_owned;
    String m_faceName;
    int32_t m_style = 0;
    int32_t m_antialiasMode = fontAntialiasSystemDefault;
    int32_t m_height = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_externalLeading = 0;
};

// Sets the style bits (EFontStyle) on a LOGFONTW: weight, italic,
// underline and strike-out.
void applyFontStyle(LOGFONTW& font, int32_t style);

}
