/*
 * Exercises font creation, font metrics, text measurement and text drawing through the GDI calls.
 * A typical test describes a font with logFont, holds it in a DC through SelectedFont and compares
 * the reported metrics, the measured extent or the pixels drawn. Measuring tests take a DC from
 * GetDC, while drawing tests use the bitmap of a MemoryDc and read it back pixel by pixel. The
 * cell height ties the groups together: metrics, extents and the area drawn on have to agree on
 * it.
 */
#include "MemoryDc.h"

#include "winapi/user32.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using gditest::asPixel;
using gditest::MemoryDc;

// Starts from a zeroed structure, so a name of up to 31 characters is followed by a terminator. A
// name of 32 fills lfFaceName and leaves no room for one, which the truncation test uses on
// purpose.
LOGFONTW logFont(std::u16string_view face, LONG height, BYTE quality = ANTIALIASED_QUALITY)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = quality;
    face.copy(font.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE));
    return font;
}

// Selects a new font into the DC for the life of the object.
class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONTW& description)
        : m_dc(dc)
        , m_font(CreateFontIndirectW(&description))
        , m_previous(SelectObject(dc, m_font))
    {
    }
    ~SelectedFont()
    {
        // The earlier font goes back first, because a GDI object must not be deleted while a DC
        // still has it selected.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
    }
    HFONT font() const { return m_font; }

private:
    // Members are initialised in the order of declaration, and m_previous is set by selecting
    // m_font, so m_font has to stay declared before it.
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_previous;
};

// The size starts at -1 in both directions, so a call that writes nothing cannot pass for the zero
// width of an empty text.
SIZE extentOf(HDC dc, std::u16string_view text)
{
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size));
    return size;
}

TEST(Fonts, logFontRoundTripsWithAThirtyOneCharacterFaceName)
{
    const std::u16string face(31, u'x');
    const LOGFONTW description = logFont(face, -17);
    HFONT font = CreateFontIndirectW(&description);
    LOGFONTW readBack{};
    ASSERT_EQ(GetObjectW(font, sizeof(readBack), &readBack), static_cast<int>(sizeof(LOGFONTW)));
    // Comparing the whole structure also covers the numeric fields and the terminator behind the
    // 31 characters.
    EXPECT_EQ(std::memcmp(&readBack, &description, sizeof(LOGFONTW)), 0);
    // Without a buffer the call answers the size needed: five LONGs (20), eight BYTEs (8) and 32
    // two-byte characters (64) make 92.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), 92);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    DeleteObject(font);
}

TEST(Fonts, faceNameFillingTheFieldIsCutToThirtyOneCharacters)
{
    LOGFONTW description = logFont(std::u16string(32, u'y'), -12);
    HFONT font = CreateFontIndirectW(&description);
    LOGFONTW readBack{};
    GetObjectW(font, sizeof(readBack), &readBack);
    // The string is built up to the first null, so this also shows that the font stored a
    // terminator the description did not have.
    EXPECT_EQ(std::u16string(readBack.lfFaceName), std::u16string(31, u'y'));
    DeleteObject(font);
}

TEST(Fonts, metricsFollowTheHeightsSign)
{
    HDC dc = GetDC(nullptr);
    {
        // The inner block ends the life of this font before the next one is selected, so the two
        // heights are measured independently.
        SelectedFont font(dc, logFont(u"DejaVu Sans", -20));
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
        EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
        EXPECT_GT(metrics.tmAscent, metrics.tmDescent);
        EXPECT_GT(metrics.tmDescent, 0);
        // A negative height is the em: the cell adds the internal leading.
        EXPECT_EQ(metrics.tmInternalLeading, metrics.tmHeight - 20);
        EXPECT_GT(metrics.tmHeight, 20);
    }
    {
        SelectedFont font(dc, logFont(u"DejaVu Sans", 20));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        EXPECT_NEAR(metrics.tmHeight, 20, 1) << "a positive height is the cell";
    }
    ReleaseDC(nullptr, dc);
}

// Guards the fault of cells a pixel taller than asked for: the ascent and
// the descent were each rounded up.
TEST(Fonts, aPositiveHeightIsTheCellExactly)
{
    HDC dc = GetDC(nullptr);
    for (const char16_t* face : {u"DejaVu Sans", u"DejaVu Serif", u"DejaVu Sans Mono"}) {
        for (LONG height = 8; height <= 40; ++height) {
            LOGFONTW description = logFont(face, height);
            SelectedFont font(dc, description);
            TEXTMETRICW metrics{};
            ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
            EXPECT_EQ(metrics.tmHeight, height) << "height " << height;
            EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, height);
            EXPECT_GT(metrics.tmDescent, 0);
            // Measured text has to report the same cell height as the metrics, since callers may
            // lay out lines by either.
            EXPECT_EQ(extentOf(dc, u"Ag").cy, height);
        }
    }
    ReleaseDC(nullptr, dc);
}

TEST(Fonts, textFaceIsTheFamilyFound)
{
    HDC dc = GetDC(nullptr);
    SelectedFont font(dc, logFont(u"DejaVu Sans Mono", -12));
    // Asked without a buffer, the call counts the terminator: 16 characters and one null. With a
    // buffer it answers the characters copied without the null, hence 16 below.
    EXPECT_EQ(GetTextFaceW(dc, 0, nullptr), 17);
    WCHAR name[32]{};
    EXPECT_EQ(GetTextFaceW(dc, 32, name), 16);
    EXPECT_EQ(std::u16string(name), u"DejaVu Sans Mono");
    WCHAR shortName[6]{};
    // Six elements hold five characters and the terminator; the name is cut rather than the call
    // refused.
    EXPECT_EQ(GetTextFaceW(dc, 6, shortName), 5);
    EXPECT_EQ(std::u16string(shortName), u"DejaV");
    ReleaseDC(nullptr, dc);
}

TEST(Fonts, styleBitsChangeTheMetricsReported)
{
    HDC dc = GetDC(nullptr);
    LOGFONTW description = logFont(u"DejaVu Sans", -14);
    description.lfWeight = FW_BOLD;
    description.lfItalic = 1;
    description.lfUnderline = 1;
    description.lfStrikeOut = 1;
    SelectedFont font(dc, description);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    EXPECT_EQ(metrics.tmItalic, 1);
    EXPECT_EQ(metrics.tmUnderlined, 1);
    EXPECT_EQ(metrics.tmStruckOut, 1);
    ReleaseDC(nullptr, dc);
}

TEST(TextExtent, widthGrowsWithTheTextAndHeightIsTheCell)
{
    HDC dc = GetDC(nullptr);
    SelectedFont font(dc, logFont(u"DejaVu Sans", -16));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // An empty text has no width but still the full line height.
    EXPECT_EQ(extentOf(dc, u"").cx, 0);
    EXPECT_EQ(extentOf(dc, u"").cy, metrics.tmHeight);
    const SIZE narrow = extentOf(dc, u"iiii");
    const SIZE wide = extentOf(dc, u"WWWW");
    EXPECT_GT(wide.cx, narrow.cx);
    EXPECT_GT(narrow.cx, 0);
    EXPECT_EQ(wide.cy, metrics.tmHeight);
    // A second measurement (from the cache) answers the same.
    EXPECT_EQ(extentOf(dc, u"WWWW").cx, wide.cx);
    // Only the count's characters are measured.
    SIZE part{};
    GetTextExtentPoint32W(dc, u"WWWWiiii", 4, &part);
    EXPECT_EQ(part.cx, wide.cx);
    ReleaseDC(nullptr, dc);
}

TEST(TextExtent, fontsOfDifferentSizesKeepTheirOwnWidths)
{
    HDC dc = GetDC(nullptr);
    LONG small = 0;
    {
        SelectedFont font(dc, logFont(u"DejaVu Sans", -10));
        // Measured at the small size first: if widths were remembered by text alone, the larger
        // font would get this answer back. An em three times as large gives about three times the
        // width, and asking for more than twice leaves room for rounding.
        small = extentOf(dc, u"same text").cx;
    }
    SelectedFont font(dc, logFont(u"DejaVu Sans", -30));
    EXPECT_GT(extentOf(dc, u"same text").cx, 2 * small);
    ReleaseDC(nullptr, dc);
}

TEST(TextOut, drawsInsideTheCellInTheTextColour)
{
    MemoryDc target(80, 40, 0xFFFFFFFFu);
    SelectedFont font(target.dc(), logFont(u"DejaVu Sans", -16));
    SetBkMode(target.dc(), TRANSPARENT);
    SetTextColor(target.dc(), RGB(0, 0, 0));
    ASSERT_TRUE(TextOutW(target.dc(), 10, 5, u"Hg", 2));
    const SIZE cell = extentOf(target.dc(), u"Hg");
    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The cell starts at (10, 5). One column past the measured width is tolerated on the
            // right, but no extra row.
            const bool inside = x >= 10 && x < 10 + cell.cx + 1 && y >= 5 && y < 5 + cell.cy;
            if (target.colour(x, y) != 0xFFFFFFu) {
                ++inked;
                EXPECT_TRUE(inside) << x << "," << y;
            }
        }
    }
    // Guards against a pass with nothing drawn, since the loop above complains only about pixels
    // outside the cell.
    EXPECT_GT(inked, 20);
    EXPECT_GT(target.count(0), 5) << "full coverage in the text colour";
}

TEST(TextOut, greyAntialiasingUnlessTheFontAsksForNone)
{
    for (const BYTE quality : {BYTE{ANTIALIASED_QUALITY}, BYTE{NONANTIALIASED_QUALITY}}) {
        MemoryDc target(60, 30, 0xFFFFFFFFu);
        SelectedFont font(target.dc(), logFont(u"DejaVu Sans", -18, quality));
        SetBkMode(target.dc(), TRANSPARENT);
        TextOutW(target.dc(), 2, 2, u"Sow", 3);
        std::set<uint32_t> colours;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 60; ++x) {
                const uint32_t colour = target.colour(x, y);
                colours.insert(colour);
                // Grey: the three channels stay equal.
                EXPECT_EQ(colour & 0xFF, (colour >> 8) & 0xFF);
            }
        }
        // Smoothed edges add shades between text and background, so more than two colours appear.
        // Without smoothing a pixel is either one or the other, which gives exactly two.
        if (quality == ANTIALIASED_QUALITY)
            EXPECT_GT(colours.size(), 2u);
        else
            EXPECT_EQ(colours.size(), 2u);
    }
}

TEST(TextOut, opaqueModeFillsTheCellWithTheBackgroundColour)
{
    MemoryDc target(60, 30);
    SelectedFont font(target.dc(), logFont(u"DejaVu Sans", -14));
    SetBkColor(target.dc(), RGB(0, 0, 255));
    SetTextColor(target.dc(), RGB(255, 255, 255));
    // The background mode is not set here, so this also pins opaque as the mode a new DC starts
    // with.
    EXPECT_EQ(GetBkMode(target.dc()), OPAQUE);
    TextOutW(target.dc(), 0, 0, u"ab", 2);
    const SIZE cell = extentOf(target.dc(), u"ab");
    EXPECT_EQ(target.colour(0, 0), asPixel(RGB(0, 0, 255)));
    EXPECT_EQ(target.colour(cell.cx - 1, cell.cy - 1), asPixel(RGB(0, 0, 255)));
    // The cell is half open: column cell.cx and row cell.cy are the first ones outside it and keep
    // the bitmap's initial 0.
    EXPECT_EQ(target.colour(cell.cx, 0), 0u);
    EXPECT_EQ(target.colour(0, cell.cy), 0u);
}

TEST(TextOut, lineBreaksAreNotInterpreted)
{
    MemoryDc target(120, 60, 0xFFFFFFFFu);
    SelectedFont font(target.dc(), logFont(u"DejaVu Sans", -14));
    SetBkMode(target.dc(), TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(target.dc(), &metrics);
    TextOutW(target.dc(), 0, 0, u"ab\ncd", 5);
    // Had the break started a new line, "cd" would leave ink in the rows below the first cell.
    for (int y = metrics.tmHeight; y < 60; ++y) {
        for (int x = 0; x < 120; ++x)
            EXPECT_EQ(target.colour(x, y), 0xFFFFFFu) << x << "," << y;
    }
}

TEST(MeasuringDc, getDcAnswersAFreshDcReleasedOnce)
{
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    // The first release ends the handle's life, so a second one finds nothing to release and
    // answers 0.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x20000004))), nullptr);
}

}
