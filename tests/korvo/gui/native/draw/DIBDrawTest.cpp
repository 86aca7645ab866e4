/*
 * Checks the pixels that CDIBDraw leaves in its bitmap, both for opaque drawing and for blends,
 * which happen below full opacity or on a partly transparent image. The tests draw, then read the
 * bitmap back through getImage as values with alpha in the top byte; many compare the whole
 * bitmap, so stray pixels are found too. Expected results are listed pixels or a second drawing
 * made opaque, unclipped or without an origin. White at opacity 0.5 over black gives 0x7F when
 * blended once and 0xBF when blended twice, so exact comparisons also catch repeated pixels.
 */
#include "DrawTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/native/draw/DIBDraw.h"
#include "korvo/gui/native/draw/FontFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::win32;
using drawtest::imageOf;
using drawtest::imagePixel;
using drawtest::near;
using drawtest::Pixel;

namespace {

// Throws CError when the size is too large to draw on, for example with a side of 32768; otherwise
// the returned P owns the new drawing.
P<CDIBDraw> dibDraw(int32_t width, int32_t height)
{
    return adopt(new CDIBDraw(width, height));
}

// Takes bitmap coordinates: translate and the clip have no effect on them, so tests must add the
// origin themselves. The value includes alpha.
Pixel pixelOf(CDIBDraw& draw, int32_t x, int32_t y)
{
    return imagePixel(*draw.getImage(), x, y);
}

P<IFont> dibSansFont()
{
    return adopt(new CFontFactory)->createFont(String::fromLatin1Literal("DejaVu Sans"), -20, 0, 1, 0, 1);
}

}

TEST(DIBDraw, aNewDrawingIsOpaqueBlackAndGdiLeavesFullAlpha)
{
    const P<CDIBDraw> draw = dibDraw(6, 5);
    const P<IRGBAImage> image = draw->getImage();
    EXPECT_EQ(image->getSize(), (CSize{6, 5}));
    EXPECT_TRUE(image->isOpaque());
    EXPECT_EQ(pixelOf(*draw, 5, 4), 0xFF000000u);
    EXPECT_EQ(draw->getClipRect(), (CRect{0, 0, 6, 5}));
    draw->setColor(CColor::fromRGB(0x11, 0x22, 0x33));
    // The far edges are exclusive: x runs from 1 to 3 and y from 1 to 2, so (3, 2) is the last
    // pixel filled and (4, 2) stays black.
    draw->fillRect(CRect{1, 1, 3, 2});
    EXPECT_EQ(pixelOf(*draw, 1, 1), 0xFF112233u);
    EXPECT_EQ(pixelOf(*draw, 3, 2), 0xFF112233u);
    EXPECT_EQ(pixelOf(*draw, 4, 2), 0xFF000000u);
}

// Guards the fault of drawings too large to draw on that were made anyway
// and then took every drawing call without drawing.
TEST(DIBDraw, aDrawingTooLargeToDrawOnFailsToBeMade)
{
    // Each side is tried on its own with the other at 2, so the failure must come from a single
    // side and not from a huge pixel count.
    EXPECT_THROW(dibDraw(32768, 2), CError);
    EXPECT_THROW(dibDraw(2, 32768), CError);
}

TEST(DIBDraw, aPartlyTransparentImageBlendsEvenAtFullOpacityAndDrawsNoIcon)
{
    const P<CDIBDraw> draw = dibDraw(4, 4);
    // getImage hands out the bitmap being drawn on, so clearing its alpha here changes how the
    // next calls on the drawing behave.
    draw->getImage()->setAlpha(0.0);
    draw->setColor(CColor::fromRGB(200, 100, 50));
    draw->fillRect(CRect{0, 0, 2, 2});
    // Blended at opacity 1: the colour, the alpha kept at 0.
    EXPECT_EQ(pixelOf(*draw, 0, 0), 0x00C86432u);
    const P<drawtest::CUndrawnIcon> icon = adopt(new drawtest::CUndrawnIcon);
    draw->drawIcon(CPoint{0, 0}, icon.get());
}

TEST(DIBDraw, pixelBlendsStayInsideTheBitmap)
{
    const P<CDIBDraw> draw = dibDraw(4, 4);
    draw->setColor(CColor::fromRGB(255, 255, 255));
    draw->setOpacity(0.5);
    // Both points lie just outside the 4 by 4 bitmap, one before the first column and one past the
    // last row and column.
    draw->drawPixel(CPoint{-1, 0});
    draw->drawPixel(CPoint{4, 4});
    // From -2 and 4 wide, only 0 and 1 remain on each axis. There 255 * 0.5 = 127.5 is stored as
    // 0x7F.
    draw->fillRect(CRect{-2, -2, 4, 4});
    EXPECT_EQ(pixelOf(*draw, 0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelOf(*draw, 1, 1), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelOf(*draw, 2, 2), 0xFF000000u);
    EXPECT_EQ(pixelOf(*draw, 3, 3), 0xFF000000u);
}

// Guards the fault of pixel blends that ignored the clip: a semi-transparent
// fill, line or pixel ran over the whole bitmap whatever was pushed.
TEST(DIBDraw, pixelBlendsStayInsideTheClip)
{
    const P<CDIBDraw> draw = dibDraw(8, 8);
    draw->setColor(CColor::fromRGB(255, 255, 255));
    draw->setOpacity(0.5);
    draw->translate(CPoint{1, 1});
    // The clip is relative to the origin (1, 1), so it covers x 2 to 4 and y 2 to 3 of the bitmap,
    // the range that inside tests below.
    draw->pushClipRect(CRect{1, 1, 3, 2});
    draw->fillRect(CRect{-5, -5, 20, 20});
    // The line lands on row 6 and the pixel on (1, 1), both wholly outside the clip, so the fill
    // alone may leave marks.
    draw->drawLine(CPoint{-1, 5}, CPoint{9, 5});
    draw->drawPixel(CPoint{0, 0});
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;
            EXPECT_EQ(pixelOf(*draw, x, y), inside ? 0xFF7F7F7Fu : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST(DIBDraw, blendedLinesAndRectanglesHitTheOutlinePixels)
{
    struct Case {
        CRect rect;
        int32_t pixels;
    };
    // With both sides at least 2, an outline has 2 * (width + height) - 4 pixels: 4 by 3 gives 10.
    // At 1 by 5 the left and right edges share one column, which leaves 5.
    const Case cases[] = {{{1, 1, 4, 3}, 10}, {{2, 2, 3, 2}, 6}, {{0, 0, 5, 5}, 16}, {{3, 0, 1, 5}, 5}};
    for (const Case& entry : cases) {
        const P<CDIBDraw> draw = dibDraw(8, 8);
        draw->setColor(CColor::fromRGB(255, 0, 0));
        draw->setOpacity(0.5);
        draw->drawRect(entry.rect);
        int32_t red = 0;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                red += pixelOf(*draw, x, y) != 0xFF000000u ? 1 : 0;
        EXPECT_EQ(red, entry.pixels) << entry.rect.width << "x" << entry.rect.height;
        // Opposite corners each belong to two edges, so the exact 0x7F shows that a shared pixel
        // is blended once.
        EXPECT_EQ(pixelOf(*draw, entry.rect.x, entry.rect.y), 0xFF7F0000u);
        EXPECT_EQ(pixelOf(*draw, entry.rect.x + entry.rect.width - 1, entry.rect.y + entry.rect.height - 1),
                  0xFF7F0000u);
    }
    const P<CDIBDraw> draw = dibDraw(8, 8);
    draw->setColor(CColor::fromRGB(0, 255, 0));
    draw->setOpacity(0.5);
    // Both end points belong to the line, unlike with GDI's LineTo, which leaves out the last one.
    draw->drawLine(CPoint{0, 0}, CPoint{6, 3});
    EXPECT_EQ(pixelOf(*draw, 0, 0), 0xFF007F00u);
    EXPECT_EQ(pixelOf(*draw, 6, 3), 0xFF007F00u);
    EXPECT_EQ(pixelOf(*draw, 2, 1), 0xFF007F00u) << "(2, 1) rounds from (2, 1.0)";
}

TEST(DIBDraw, semiTransparentShapesGoThroughTheMask)
{
    const P<CDIBDraw> opaque = dibDraw(20, 20);
    const P<CDIBDraw> blended = dibDraw(20, 20);
    for (CDIBDraw* draw : {opaque.get(), blended.get()})
        draw->setColor(CColor::fromRGB(255, 255, 255));
    blended->setOpacity(0.5);
    for (CDIBDraw* draw : {opaque.get(), blended.get()}) {
        draw->fillEllipse(CRect{2, 2, 12, 9});
        draw->drawEllipse(CRect{1, 12, 15, 7}, 2);
    }
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            // The opaque drawing tells which pixels the shapes cover: full white there must be
            // half white in the blended one, and the rest must stay black. This relies on the
            // ellipses having no partly covered edges.
            const bool drawn = (pixelOf(*opaque, x, y) & 0xFFu) == 0xFFu;
            EXPECT_TRUE(near(pixelOf(*blended, x, y), drawn ? 0x7F7F7Fu : 0u, 1))
                << std::hex << pixelOf(*blended, x, y) << " at " << std::dec << x << "," << y;
        }
    }
}

// The mask background is far from the drawing colour in every channel, so
// anti-aliased text becomes coverage whatever the colour.
TEST(DIBDraw, semiTransparentTextKeepsItsAntiAliasedEdges)
{
    // Green is 255 in both colours while blue changes, so the green channel read below equals the
    // glyph coverage for either colour.
    for (const CColor color : {CColor::fromRGB(255, 255, 200), CColor::fromRGB(255, 255, 50)}) {
        const P<CDIBDraw> opaque = dibDraw(120, 30);
        const P<CDIBDraw> blended = dibDraw(120, 30);
        for (CDIBDraw* draw : {opaque.get(), blended.get()}) {
            draw->setFont(dibSansFont());
            draw->setColor(color);
        }
        blended->setOpacity(0.5);
        const String text = String::fromLatin1Literal("Ragged edge");
        opaque->drawText(CPoint{3, 2}, text);
        blended->drawText(CPoint{3, 2}, text);
        int32_t partial = 0;
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 120; ++x) {
                const int32_t full = static_cast<int32_t>((pixelOf(*opaque, x, y) >> 8) & 0xFFu);
                const int32_t half = static_cast<int32_t>((pixelOf(*blended, x, y) >> 8) & 0xFFu);
                // A coverage of 128 reads as green 128 when opaque and about 64 when blended; the
                // slack of 2 takes up rounding on the two paths.
                EXPECT_LE(std::abs(half - full / 2), 2) << x << "," << y << " blue " << int(color.getBlue());
                // Counts edge pixels between background and full colour. Without them the
                // comparison above would pass on hard-edged text and say nothing about partial
                // coverage.
                partial += full > 20 && full < 235 ? 1 : 0;
                EXPECT_EQ(pixelOf(*blended, x, y) >> 24, 0xFFu);
            }
        }
        EXPECT_GT(partial, 10) << "the text has anti-aliased edges";
    }
}

TEST(DIBDraw, imagesAreWrittenIntoTheRowsWithinTheClip)
{
    const P<CDIBDraw> draw = dibDraw(10, 10);
    const P<IRGBAImage> image = imageOf({4, 4}, 0xFF204060u);
    drawtest::setImagePixel(*image, 0, 0, 0x80FFFFFFu);
    // The flag decides, not the pixels: the first one has alpha 0x80, yet it is copied with that
    // alpha while the image is marked opaque.
    image->setOpaque(true);
    draw->translate(CPoint{1, 1});
    // Lands on 1 to 3 of the bitmap, cutting off the image's last row and column, which would fall
    // on 4.
    draw->pushClipRect(CRect{0, 0, 3, 3});
    draw->drawImage(CPoint{0, 0}, image.get(), nullptr);
    EXPECT_EQ(pixelOf(*draw, 1, 1), 0x80FFFFFFu) << "an opaque image at full opacity is copied";
    EXPECT_EQ(pixelOf(*draw, 3, 3), 0xFF204060u);
    EXPECT_EQ(pixelOf(*draw, 4, 4), 0xFF000000u);

    image->setOpaque(false);
    // Puts opaque black back first, since the earlier copy would otherwise lie under the blend.
    // White at alpha 0x80 over black then gives 0x80 in each colour channel.
    draw->getImage()->fill(CColor(0), 1.0);
    draw->drawImage(CPoint{0, 0}, image.get(), nullptr);
    EXPECT_TRUE(near(pixelOf(*draw, 1, 1), 0x808080u, 1)) << std::hex << pixelOf(*draw, 1, 1);
    EXPECT_EQ(pixelOf(*draw, 2, 1), 0xFF204060u);
}

// Guards the fault of writing every row of a scaled destination: only the
// part inside the bitmap and the clip is scaled and written.
TEST(DIBDraw, scaledImagesAreMadeOnlyWhereTheyShow)
{
    const P<IRGBAImage> image = imageOf({3, 3}, 0xFF000000u);
    // Red grows with x and blue with y, so a sample taken from the wrong place when just a part is
    // scaled shows up as another colour.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            drawtest::setImagePixel(*image, x, y, 0xFF000000u | static_cast<Pixel>(x * 120 << 16 | y * 120));
    // They cover a plain enlargement, one that starts outside the bitmap with uneven scales, and
    // one of 120000 by 120000, or 14.4 billion pixels, which could hardly be made whole.
    const CRect destinations[] = {{0, 0, 20, 20}, {-7, -3, 41, 23}, {-60000, -60000, 120000, 120000}};
    for (const CRect& destination : destinations) {
        const P<CDIBDraw> whole = dibDraw(24, 24);
        const P<CDIBDraw> clipped = dibDraw(24, 24);
        clipped->pushClipRect(CRect{5, 6, 9, 7});
        whole->drawImageScaled(destination, image.get(), nullptr);
        clipped->drawImageScaled(destination, image.get(), nullptr);
        for (int32_t y = 0; y < 24; ++y) {
            for (int32_t x = 0; x < 24; ++x) {
                // Inside the clip the result must equal the unclipped drawing exactly, so scaling
                // a part may not shift or rescale the samples.
                const bool inside = x >= 5 && x < 14 && y >= 6 && y < 13;
                EXPECT_EQ(pixelOf(*clipped, x, y), inside ? pixelOf(*whole, x, y) : 0xFF000000u)
                    << x << "," << y << " of " << destination.width;
            }
        }
    }
}

// Guards the faults of blends that rounded towards zero (a line at negative
// coordinates blended its first pixel twice and lost its end, an outline
// moved by a pixel) and of thin outlines blended twice. Each shape is drawn
// white at opacity 0.5 after translate((10, 10)) on black.
TEST(DIBDraw, blendedLinesAndOutlinesHitEachPixelOnceWhereverTheyAre)
{
    using Pixels = std::vector<CPoint>;
    // Runs the shape on a fresh drawing and checks all 256 pixels: the listed ones must be blended
    // exactly once and the others untouched. The list is in bitmap coordinates, with the origin
    // (10, 10) already added.
    const auto expectOnly = [](const std::function<void(CDIBDraw&)>& shape, const Pixels& pixels,
                               const std::string& name) {
        const P<CDIBDraw> draw = dibDraw(16, 16);
        draw->setColor(CColor::fromRGB(255, 255, 255));
        draw->setOpacity(0.5);
        draw->translate(CPoint{10, 10});
        shape(*draw);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                const bool drawn = std::find(pixels.begin(), pixels.end(), CPoint{x, y}) != pixels.end();
                EXPECT_EQ(pixelOf(*draw, x, y), drawn ? 0xFF7F7F7Fu : 0xFF000000u)
                    << name << " at " << x << "," << y;
            }
        }
    };
    struct LineCase {
        CPoint start;
        CPoint end;
        Pixels pixels;
    };
    // A line steps along its longer axis and rounds the other. To (-4, -2), x = -1 gives y = -0.5,
    // rounded to 0 and so row 10; x = -3 gives -1.5, rounded to -1 and so row 9. The last case is
    // steep and steps along y instead, rounding x = 1.5 to 2, or column 12.
    const LineCase lines[] = {
        {{0, 0}, {-3, 0}, {{7, 10}, {8, 10}, {9, 10}, {10, 10}}},
        // Halves go upwards whatever the sign.
        {{0, 0}, {-4, -2}, {{10, 10}, {9, 10}, {8, 9}, {7, 9}, {6, 8}}},
        {{1, -1}, {3, -5}, {{11, 9}, {12, 8}, {12, 7}, {13, 6}, {13, 5}}},
    };
    for (const LineCase& line : lines)
        expectOnly([&](CDIBDraw& draw) { draw.drawLine(line.start, line.end); }, line.pixels,
                   "line to " + std::to_string(line.end.x) + "," + std::to_string(line.end.y));
    struct OutlineCase {
        CRect rect;
        Pixels pixels;
    };
    // Covers the thin shapes where edges meet: a height of 2 has no rows between top and bottom, a
    // height or width of 1 makes both edges the same pixels, and a width of 0 draws nothing.
    const OutlineCase outlines[] = {
        {{-6, -6, 4, 3}, {{4, 4}, {5, 4}, {6, 4}, {7, 4}, {4, 5}, {7, 5}, {4, 6}, {5, 6}, {6, 6}, {7, 6}}},
        {{-4, -3, 3, 2}, {{6, 7}, {7, 7}, {8, 7}, {6, 8}, {7, 8}, {8, 8}}},
        {{-5, -5, 4, 1}, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}},
        {{-5, -5, 1, 4}, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        {{1, 2, 3, 1}, {{11, 12}, {12, 12}, {13, 12}}},
        {{0, 0, 1, 3}, {{10, 10}, {10, 11}, {10, 12}}},
        {{-5, -5, 0, 3}, {}},
    };
    for (const OutlineCase& outline : outlines)
        expectOnly([&](CDIBDraw& draw) { draw.drawRect(outline.rect); }, outline.pixels,
                   "outline at " + std::to_string(outline.rect.x) + "," + std::to_string(outline.rect.y) + " of "
                       + std::to_string(outline.rect.width) + "x" + std::to_string(outline.rect.height));
}

// Guards the overflow of rectangles and points moved by an origin near the
// ends of the int range (the sanitizers stop the program on one): a shape
// whose place lies past the range is off the bitmap; one that the origin
// brings to the corner is drawn as it is there without an origin.
TEST(DIBDraw, shapesUnderAnOriginNearTheEndsOfTheRangeNeverOverflow)
{
    const P<IRGBAImage> image = imageOf({3, 3}, 0xFFFFFFFFu);
    struct Case {
        const char* name;
        std::function<void(CDIBDraw&, CPoint at)> draw;
    };
    // Each entry draws a small shape with its top left corner at the given place, so the same call
    // serves for the reference at (0, 0) and for the far places.
    const Case cases[] = {
        {"fillRect",
         [](CDIBDraw& draw, CPoint at) {
             draw.fillRect(CRect{at.x, at.y, 2, 2});
         }},
        {"drawRect",
         [](CDIBDraw& draw, CPoint at) {
             draw.drawRect(CRect{at.x, at.y, 2, 2});
         }},
        {"drawLine",
         [](CDIBDraw& draw, CPoint at) {
             draw.drawLine(at, CPoint{at.x + 1, at.y + 1});
         }},
        {"drawPixel", [](CDIBDraw& draw, CPoint at) { draw.drawPixel(at); }},
        {"fillEllipse",
         [](CDIBDraw& draw, CPoint at) {
             draw.fillEllipse(CRect{at.x, at.y, 2, 2});
         }},
        {"drawImage", [&](CDIBDraw& draw, CPoint at) { draw.drawImage(at, image.get(), nullptr); }},
        {"drawImageScaled",
         [&](CDIBDraw& draw, CPoint at) {
             draw.drawImageScaled(CRect{at.x, at.y, 2, 2}, image.get(), nullptr);
         }},
        {"pushClipRect",
         [](CDIBDraw& draw, CPoint at) {
             draw.pushClipRect(CRect{at.x, at.y, 2, 2});
             // One pixel wider and higher than the clip, so a clip lost or misplaced by the origin
             // changes the result.
             draw.fillRect(CRect{at.x, at.y, 3, 3});
             draw.popClipRect();
         }},
    };
    // Two of the sixteen pairs with the places below meet at the corner: INT32_MIN + 4 and
    // INT32_MAX - 3 add up to 0, either on x alone with y at 0 or on both axes. The others miss
    // the bitmap on at least one axis.
    const CPoint origins[] = {
        {INT32_MAX - 1, 0}, {0, INT32_MAX - 1}, {INT32_MIN + 4, 0}, {INT32_MIN + 4, INT32_MIN + 4}};
    // The shapes (at most 3 wide) end within the range from each place.
    const CPoint places[] = {{5, 5}, {INT32_MIN, INT32_MIN}, {INT32_MAX - 3, INT32_MAX - 3}, {INT32_MAX - 3, 0}};
    const auto pixelsOf = [](CDIBDraw& draw) {
        std::vector<Pixel> pixels;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                pixels.push_back(pixelOf(draw, x, y));
        return pixels;
    };
    for (const double opacity : {1.0, 0.5}) {
        for (const Case& entry : cases) {
            const P<CDIBDraw> atCorner = dibDraw(4, 4);
            atCorner->setColor(CColor::fromRGB(255, 255, 255));
            atCorner->setOpacity(opacity);
            entry.draw(*atCorner, CPoint{0, 0});
            const std::vector<Pixel> drawnAtCorner = pixelsOf(*atCorner);
            // Without this check, a shape that draws nothing would match the blank bitmap in every
            // case below and prove nothing.
            ASSERT_NE(drawnAtCorner, pixelsOf(*dibDraw(4, 4))) << entry.name << " draws nothing at all";
            for (const CPoint origin : origins) {
                for (const CPoint place : places) {
                    SCOPED_TRACE(std::string(entry.name) + " at opacity " + std::to_string(opacity) + " under "
                                 + std::to_string(origin.x) + "," + std::to_string(origin.y) + " at "
                                 + std::to_string(place.x) + "," + std::to_string(place.y));
                    const P<CDIBDraw> draw = dibDraw(4, 4);
                    draw->setColor(CColor::fromRGB(255, 255, 255));
                    draw->setOpacity(opacity);
                    draw->translate(origin);
                    entry.draw(*draw, place);
                    // The sum is taken in 64 bits because the test's own addition would overflow
                    // in 32 bits, for example INT32_MAX - 1 plus 5.
                    const bool onTheCorner = int64_t{place.x} + origin.x == 0 && int64_t{place.y} + origin.y == 0;
                    EXPECT_EQ(pixelsOf(*draw), onTheCorner ? drawnAtCorner : pixelsOf(*dibDraw(4, 4)));
                }
            }
        }
    }
}

// Guards the overflow of the box of a line from one end of the int range to
// the other, and the blend's walk over all its four billion steps: only
// those over the bitmap are taken.
TEST(DIBDraw, aLineFromEndToEndOfTheRangeCrossesTheBitmap)
{
    for (const double opacity : {1.0, 0.5}) {
        SCOPED_TRACE(opacity);
        const P<CDIBDraw> draw = dibDraw(4, 4);
        draw->setColor(CColor::fromRGB(255, 255, 255));
        draw->setOpacity(opacity);
        // The distance between the ends is 4294967295, which does not fit in int32_t. The second
        // line runs the other way, from the high end to the low one, so both directions are
        // covered.
        draw->drawLine(CPoint{INT32_MIN, 1}, CPoint{INT32_MAX, 1});
        draw->drawLine(CPoint{2, INT32_MAX}, CPoint{2, INT32_MIN});
        // At the crossing (2, 1) the second blend goes halfway from 0x7F to 0xFF: 127 + 128 / 2 =
        // 191, or 0xBF.
        const Pixel drawn = opacity == 1.0 ? 0xFFFFFFFFu : 0xFF7F7F7Fu;
        // Where the lines cross a blend goes over a blend.
        const Pixel crossing = opacity == 1.0 ? 0xFFFFFFFFu : 0xFFBFBFBFu;
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                const Pixel expected = x == 2 && y == 1 ? crossing : x == 2 || y == 1 ? drawn : 0xFF000000u;
                EXPECT_EQ(pixelOf(*draw, x, y), expected) << x << "," << y;
            }
        }
    }
}

// Guards the overflow of a blended outline's far edges: a rectangle reaching
// past the range stops at its end, as the opaque one drawn by GDI does.
TEST(DIBDraw, blendedShapesReachingPastTheRangeStopAtItsEnd)
{
    // The far edge would be 2 + INT32_MAX, two past the largest int32_t. If it wrapped to a
    // negative number, the rectangle would look empty.
    const CRect huge{2, 2, INT32_MAX, INT32_MAX};
    struct Case {
        const char* name;
        std::function<void(CDIBDraw&)> draw;
        std::vector<CPoint> pixels;
    };
    // On a 4 by 4 bitmap the outline shows just its top row and left column. (3, 3) lies inside it
    // and stays black, while the fill covers it.
    const Case cases[] = {
        {"fillRect", [&](CDIBDraw& draw) { draw.fillRect(huge); }, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
        {"drawRect", [&](CDIBDraw& draw) { draw.drawRect(huge); }, {{2, 2}, {3, 2}, {2, 3}}},
    };
    for (const Case& entry : cases) {
        const P<CDIBDraw> draw = dibDraw(4, 4);
        draw->setColor(CColor::fromRGB(255, 255, 255));
        draw->setOpacity(0.5);
        entry.draw(*draw);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                const bool drawn =
                    std::find(entry.pixels.begin(), entry.pixels.end(), CPoint{x, y}) != entry.pixels.end();
                EXPECT_EQ(pixelOf(*draw, x, y), drawn ? 0xFF7F7F7Fu : 0xFF000000u)
                    << entry.name << " at " << x << "," << y;
            }
        }
    }
}
