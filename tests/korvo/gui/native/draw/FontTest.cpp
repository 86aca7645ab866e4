/*
 * Creates GDI fonts through the factory, derives further fonts from them, and checks who deletes
 * the handle. Most checks compare two views of one font: what the font object reports, and the
 * LOGFONTW that GDI returns for its handle. The derivation tests feed a measured height back into
 * a new font, which is where rounding errors would add up.
 */
#include "korvo/gui/native/draw/FontFactory.h"
#include "korvo/gui/native/draw/Win32Font.h"

#include "korvo/Cast.h"
#include "korvo/P.h"
#include "korvo/windows/WideText.h"

#include <gtest/gtest.h>

#include <string>

using korvo::adopt;
using korvo::P;
using korvo::String;
using korvo::gui::IFont;
using korvo::gui::win32::CFont;
using korvo::gui::win32::CFontFactory;
using korvo::gui::win32::IWin32Font;

namespace {

LOGFONTW logFontOf(const P<IFont>& font)
{
    LOGFONTW description{};
    // GetObjectW returns the number of bytes it wrote, so a handle that is dead or no font fails
    // here and does not pass as a zeroed description.
    EXPECT_EQ(GetObjectW(korvo::mustCast<IWin32Font>(font.get())->getHFont(), sizeof(description), &description),
              static_cast<int>(sizeof(description)));
    return description;
}

P<IFont> makeFont(const String& face, int32_t height, int32_t style, int32_t antialias)
{
    return adopt(new CFontFactory)->createFont(face, height, style, antialias, 0, 1);
}

TEST(FontFactory, allStyleBitsComeBack)
{
    // The four low style bits together, 0x0F, become a bold weight and the italic, underline and
    // strike-out flags.
    const P<IFont> font = makeFont(String::fromLatin1Literal("DejaVu Sans"), -14, 0x0F, 1);
    EXPECT_EQ(font->getStyle(), 15);
    const LOGFONTW description = logFontOf(font);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_EQ(description.lfUnderline, 1);
    EXPECT_EQ(description.lfStrikeOut, 1);
    EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(description.lfOutPrecision, OUT_TT_PRECIS);
}

TEST(FontFactory, antialiasModeBecomesTheQuality)
{
    const struct {
        int32_t mode;
        BYTE quality;
    } cases[] = {{1, ANTIALIASED_QUALITY}, {0, NONANTIALIASED_QUALITY}, {-1, DEFAULT_QUALITY}, {7, DEFAULT_QUALITY}};
    for (const auto& entry : cases) {
        const P<IFont> font = makeFont(String::fromLatin1Literal("DejaVu Sans"), 12, 0, entry.mode);
        EXPECT_EQ(logFontOf(font).lfQuality, entry.quality) << entry.mode;
        // A mode other than 0 and 1 is not kept: 7 gets the default quality and reads back as -1.
        EXPECT_EQ(font->getAntialiasMode(), entry.mode == 1 || entry.mode == 0 ? entry.mode : -1);
    }
}

TEST(FontFactory, faceNameIsCutToThirtyOneCharacters)
{
    const std::u16string forty(40, u'q');
    const P<IFont> font = makeFont(korvo::win32::stringOfWideText(forty), -12, 0, 1);
    // lfFaceName has room for 32 characters including the terminating zero, so 31 of the 40
    // remain.
    EXPECT_EQ(std::u16string(logFontOf(font).lfFaceName), std::u16string(31, u'q'));
}

TEST(FontFactory, metricsAreThoseOfTheHandle)
{
    const P<IFont> font = makeFont(String::fromLatin1Literal("DejaVu Sans"), -20, 0, 1);
    EXPECT_EQ(font->getFaceName(), String::fromLatin1Literal("DejaVu Sans"));
    EXPECT_EQ(font->getHeight(), font->getAscent() + font->getDescent());
    // A negative height asks GDI for the character height without the internal leading, so the
    // measured cell is taller than 20.
    EXPECT_GT(font->getHeight(), 20);
    EXPECT_GE(font->getExternalLeading(), 0);
}

TEST(Font, derivedFontKeepsFaceStyleAndQualityWithTheCellHeight)
{
    const P<IFont> font = makeFont(String::fromLatin1Literal("DejaVu Serif"), -18, 2, 0);
    // The first two arguments are height and style, and -1 in either keeps the font's own value.
    const P<IFont> derived = font->createDerivedFont(-1, -1, 0, 1);
    EXPECT_EQ(derived->getFaceName(), font->getFaceName());
    EXPECT_EQ(derived->getStyle(), font->getStyle());
    EXPECT_EQ(derived->getAntialiasMode(), font->getAntialiasMode());
    // The derived font asks for the cell height the first one measured.
    EXPECT_EQ(logFontOf(derived).lfHeight, font->getHeight());
    EXPECT_NEAR(derived->getHeight(), font->getHeight(), 1);
}

// Guards the fault of fonts a pixel taller than the cell asked for, which
// made a font derived with its own height grow with each derivation.
TEST(Font, fontsDerivedWithTheirOwnHeightKeepIt)
{
    for (const int32_t height : {-18, 13, 17, 24}) {
        const P<IFont> first = makeFont(String::fromLatin1Literal("DejaVu Sans"), height, 0, 1);
        if (height > 0) {
            // A positive height names the cell itself and must be met exactly. For -18 the cell is
            // known only after measuring.
            EXPECT_EQ(first->getHeight(), height);
        }
        P<IFont> font = first;
        for (int derivation = 1; derivation <= 5; ++derivation) {
            // Each font is derived from the one before, so an error of one pixel per step would
            // have grown to five by the end.
            font = font->createDerivedFont(-1, -1, 0, 1);
            EXPECT_EQ(font->getHeight(), first->getHeight()) << height << ", derivation " << derivation;
            EXPECT_EQ(font->getAscent() + font->getDescent(), font->getHeight());
        }
    }
}

TEST(Font, derivedFontTakesANewHeightAndStyle)
{
    const P<IFont> font = makeFont(String::fromLatin1Literal("DejaVu Sans"), -12, 0, 1);
    const P<IFont> derived = font->createDerivedFont(-24, 1, 0, 1);
    EXPECT_EQ(derived->getStyle(), 1);
    EXPECT_GT(derived->getHeight(), font->getHeight());
    EXPECT_EQ(logFontOf(derived).lfQuality, ANTIALIASED_QUALITY);
}

TEST(Font, unownedFontLeavesTheHandle)
{
    LOGFONTW description{};
    description.lfHeight = -12;
    HFONT handle = CreateFontIndirectW(&description);
    {
        const auto font = adopt(new CFont(handle, nullptr, false));
        EXPECT_EQ(font->getHFont(), handle);
    }
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_FONT));
    {
        // A second wrapper around the same handle, this time as its owner, deletes it.
        // GetObjectType then returns 0.
        const auto font = adopt(new CFont(handle, nullptr, true));
    }
    EXPECT_EQ(GetObjectType(handle), 0u);
}

}
