/*
 * Checks how images reach a device context under different opacities, clips and scales. An opaque
 * image at full opacity is copied; one with alpha, or drawn below full opacity, is blended,
 * through AlphaBlend or without it when the export cannot be found. Several tests therefore run
 * once with the export and once with it hidden. Results are compared with straight-alpha
 * arithmetic or with a second drawing of the same image.
 */
#include "DrawTestSupport.h"

#include "korvo/Errors.h"

#include "winapi/linux.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::win32;
using drawtest::CRecordingDCDraw;
using drawtest::DibDc;
using drawtest::imageOf;
using drawtest::near;
using drawtest::Pixel;

namespace {

enum class AlphaBlendExport { present, hidden };

// Hides AlphaBlend from GetProcAddress while it lives, when asked to.
class AlphaBlendSwitch {
public:
    explicit AlphaBlendSwitch(AlphaBlendExport state) : m_hidden(state == AlphaBlendExport::hidden)
    {
        winapi::hideExport("AlphaBlend", m_hidden);
    }
    // Shows the export again however the test ends, also when an ASSERT leaves it early, so that
    // later tests find it.
    ~AlphaBlendSwitch() { winapi::hideExport("AlphaBlend", false); }
    // A copy's destructor would show the export while the first object still means to hide it.
    AlphaBlendSwitch(const AlphaBlendSwitch&) = delete;
    AlphaBlendSwitch& operator=(const AlphaBlendSwitch&) = delete;

private:
    bool m_hidden;
};

// Straight alpha over an opaque destination, per colour channel.
uint8_t over(uint8_t source, uint8_t destination, double alpha)
{
    // Adding 0.5 rounds: 255 at alpha 128/255 over 64 is 159.87 and becomes 160, not 159.
    return static_cast<uint8_t>(source * alpha + destination * (1 - alpha) + 0.5);
}

}

TEST(DCDrawImages, anOpaqueImageIsCopiedWithinTheClip)
{
    DibDc target(20, 20);
    const P<CRecordingDCDraw> draw = adopt(new CRecordingDCDraw(target.dc()));
    const P<IRGBAImage> image = imageOf({6, 6}, 0xFF123456u);
    drawtest::setImagePixel(*image, 2, 3, 0xFF654321u);
    draw->translate(CPoint{2, 1});
    draw->pushClipRect(CRect{0, 0, 5, 5});
    const CRect source{1, 1, 5, 5};
    // The 5 x 5 part lands on device x 3 to 7 and y 2 to 6, and the clip spans 2 to 6 and 1 to 5.
    // So (6, 5) is the last pixel to show, (7, 5) is cut off, and (2, 1) is inside the clip but
    // beside the image.
    draw->drawImage(CPoint{1, 1}, image.get(), &source);
    // Source (2, 3) is at drawing (2, 3), device (4, 4).
    EXPECT_EQ(target.colour(4, 4), 0x654321u);
    EXPECT_EQ(target.colour(3, 2), 0x123456u);
    EXPECT_EQ(target.colour(6, 5), 0x123456u);
    EXPECT_EQ(target.colour(7, 5), 0u) << "outside the clip";
    EXPECT_EQ(target.colour(2, 1), 0u) << "left of the image";
    EXPECT_TRUE(draw->blends.empty());
}

TEST(DCDrawImages, imagesWithAlphaAreBlendedWithAndWithoutAlphaBlend)
{
    struct Case {
        Pixel source;
        double opacity;
    };
    const Case cases[] = {
        {0xFF102030u, 1.0}, {0x80FFFFFFu, 1.0},  {0x80FF8000u, 0.5},
        {0xFFFFFFFFu, 0.5}, {0x40204080u, 0.75}, {0xFFFFFFFFu, 0.999},
    };
    for (AlphaBlendExport state : {AlphaBlendExport::present, AlphaBlendExport::hidden}) {
        const AlphaBlendSwitch alphaBlend(state);
        for (const Case& entry : cases) {
            DibDc target(3, 1, 0xFF406080u);
            const P<CRecordingDCDraw> draw = adopt(new CRecordingDCDraw(target.dc()));
            draw->setOpacity(entry.opacity);
            P<IRGBAImage> image = imageOf({2, 1}, entry.source);
            // Marks the image as having alpha, so that the source with alpha 0xFF at full opacity
            // is not simply copied.
            image->setOpaque(false);
            draw->drawImage(CPoint{1, 0}, image.get(), nullptr);
            // The pixel's alpha and the drawing's opacity multiply: 0x80 at 0.5 is about 0.251,
            // and red 0xFF over 0x40 then comes to 112.
            const double alpha = (entry.source >> 24) / 255.0 * entry.opacity;
            Pixel expected = 0;
            for (int shift = 0; shift < 24; shift += 8)
                expected |= Pixel{over(static_cast<uint8_t>(entry.source >> shift),
                                       static_cast<uint8_t>(0x406080u >> shift), alpha)}
                    << shift;
            // Blending in 8 bits rounds at several steps and this sum only once, so a channel may
            // be off by 2.
            EXPECT_TRUE(near(target.colour(1, 0), expected, 2))
                << std::hex << target.colour(1, 0) << " for " << entry.source << " at " << entry.opacity
                << (state == AlphaBlendExport::hidden ? " without" : " with") << " AlphaBlend";
            EXPECT_EQ(target.colour(0, 0), 0x406080u);
        }
    }
}

TEST(DCDrawImages, aFullyTransparentPixelLeavesTheDestination)
{
    for (AlphaBlendExport state : {AlphaBlendExport::present, AlphaBlendExport::hidden}) {
        const AlphaBlendSwitch alphaBlend(state);
        for (double opacity : {1.0, 0.5}) {
            DibDc target(2, 2, 0xFF9A7B5Cu);
            const P<CRecordingDCDraw> draw = adopt(new CRecordingDCDraw(target.dc()));
            draw->setOpacity(opacity);
            // White with alpha 0: AlphaBlend wants colours already multiplied by their alpha, and
            // white passed on as it is would be added to the destination. Nothing may change here,
            // so the comparison is exact.
            const P<IRGBAImage> image = imageOf({2, 2}, 0x00FFFFFFu);
            draw->drawImage(CPoint{0, 0}, image.get(), nullptr);
            draw->drawImageScaled(CRect{0, 0, 2, 1}, image.get(), nullptr);
            for (int32_t y = 0; y < 2; ++y)
                for (int32_t x = 0; x < 2; ++x)
                    EXPECT_EQ(target.colour(x, y), 0x9A7B5Cu) << x << "," << y << " at " << opacity;
        }
    }
}

TEST(DCDrawImages, scaledToTheSourcesSizeIsDrawnAsIs)
{
    DibDc direct(8, 8);
    DibDc scaled(8, 8);
    const P<IRGBAImage> image = imageOf({4, 4}, 0xFF336699u);
    drawtest::setImagePixel(*image, 1, 2, 0xFF000000u);
    // Source and destination are both 3 x 3, so no scaling is left to do. The one black pixel sits
    // off the centre, so a shifted copy would differ.
    const CRect source{1, 1, 3, 3};
    adopt(new CRecordingDCDraw(direct.dc()))->drawImage(CPoint{2, 2}, image.get(), &source);
    adopt(new CRecordingDCDraw(scaled.dc()))->drawImageScaled(CRect{2, 2, 3, 3}, image.get(), &source);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(scaled.colour(x, y), direct.colour(x, y)) << x << "," << y;
}

// Guards the fault of producing the whole scaled destination: at a zoom of
// 50000 the blended path made a buffer of it (CreateDIBSection failed) and
// the opaque path wrote every destination row; only the visible part is made.
TEST(DCDrawImages, aHugeZoomProducesOnlyTheVisiblePart)
{
    for (double opacity : {1.0, 0.5}) {
        DibDc target(16, 16, 0xFF000000u);
        const P<CRecordingDCDraw> draw = adopt(new CRecordingDCDraw(target.dc()));
        draw->setOpacity(opacity);
        const P<IRGBAImage> image = imageOf({2, 2}, 0xFF0000FFu);
        // The destination runs from -50000 to 49999 both ways and would take 40 GB at four bytes a
        // pixel, while the target shows 16 x 16 of it. The source pixels are all alike, so one
        // colour is expected everywhere; 0x7F is half of 0xFF.
        draw->drawImageScaled(CRect{-50000, -50000, 100000, 100000}, image.get(), nullptr);
        const Pixel expected = opacity == 1.0 ? 0x0000FFu : 0x00007Fu;
        EXPECT_TRUE(near(target.colour(0, 0), expected, 1)) << std::hex << target.colour(0, 0);
        EXPECT_TRUE(near(target.colour(15, 15), expected, 1)) << std::hex << target.colour(15, 15);
    }
}

TEST(DCDrawImages, aClippedScaledImageShowsTheSamePixelsAsTheWholeOne)
{
    const P<IRGBAImage> image = imageOf({5, 4}, 0xFF000000u);
    // Column, row and their product go into red, green and blue, so no two source pixels are alike
    // and a misplaced one shows.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            drawtest::setImagePixel(*image, x, y,
                                    0xFF000000u | static_cast<Pixel>(x * 50 << 16 | y * 80 << 8 | 7 * x * y));
    // Within the target, past all its edges, past the bottom, and past both sides. The source
    // pixel for a place has to be worked out from the whole destination; worked out from the
    // clipped part, the steps would shift.
    const CRect destinations[] = {{0, 0, 37, 23}, {-13, -7, 61, 45}, {3, 2, 11, 50}, {-100, 4, 300, 9}};
    for (double opacity : {1.0, 0.6}) {
        for (const CRect& destination : destinations) {
            DibDc whole(40, 30);
            DibDc clipped(40, 30);
            const P<CRecordingDCDraw> wholeDraw = adopt(new CRecordingDCDraw(whole.dc()));
            const P<CRecordingDCDraw> clippedDraw = adopt(new CRecordingDCDraw(clipped.dc()));
            wholeDraw->setOpacity(opacity);
            clippedDraw->setOpacity(opacity);
            clippedDraw->pushClipRect(CRect{7, 5, 13, 11});
            wholeDraw->drawImageScaled(destination, image.get(), nullptr);
            clippedDraw->drawImageScaled(destination, image.get(), nullptr);
            for (int32_t y = 0; y < 30; ++y) {
                for (int32_t x = 0; x < 40; ++x) {
                    const bool inside = x >= 7 && x < 20 && y >= 5 && y < 16;
                    EXPECT_EQ(clipped.colour(x, y), inside ? whole.colour(x, y) : 0u)
                        << x << "," << y << " in " << destination.x << "," << destination.y << ","
                        << destination.width << "," << destination.height << " at " << opacity;
                }
            }
        }
    }
}

TEST(DCDrawImages, iconsAreDrawnOnlyWhileOpaque)
{
    DibDc target(8, 8);
    const P<CRecordingDCDraw> draw = adopt(new CRecordingDCDraw(target.dc()));
    // Not 0 but half: below full opacity an icon is left out, not blended.
    draw->setOpacity(0.5);
    const P<drawtest::CUndrawnIcon> icon = adopt(new drawtest::CUndrawnIcon);
    draw->drawIcon(CPoint{0, 0}, icon.get());
    EXPECT_TRUE(draw->blends.empty());
}

TEST(DCDrawImages, blendedDrawsOfChangingSizesOnOneDrawingMatchDrawsOnFreshDrawings)
{
    // Wide then tall then wider: the bitmap a drawing keeps for its
    // transfers is reused, made larger and used in several bands. Odd rows
    // have one alpha, even rows an alpha per pixel.
    const CSize sizes[] = {{120, 3}, {30, 700}, {150, 40}, {5, 5}};
    // Alphas run from 0x40 to 0xEF, so no pixel is fully clear or solid and all of them take part
    // in the blending.
    const auto patterned = [](CSize size) {
        P<IRGBAImage> image = imageOf(size, 0u);
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x)
                drawtest::setImagePixel(*image, x, y,
                                        (Pixel{0x40u + static_cast<uint32_t>((y % 2 == 1 ? y : x + y) % 0xB0)} << 24)
                                            | static_cast<Pixel>(x * 0x010307 + y * 0x070501) % 0x1000000u);
        image->setOpaque(false);
        return image;
    };
    for (AlphaBlendExport state : {AlphaBlendExport::present, AlphaBlendExport::hidden}) {
        const AlphaBlendSwitch alphaBlend(state);
        DibDc kept(160, 720, 0xFF406080u);
        DibDc fresh(160, 720, 0xFF406080u);
        // One drawing for all sizes against a new one per image: anything an earlier image left in
        // the kept bitmap would show as a difference. Both targets gather the same layers.
        const P<CRecordingDCDraw> keptDraw = adopt(new CRecordingDCDraw(kept.dc()));
        keptDraw->setOpacity(0.75);
        for (const CSize& size : sizes) {
            const P<IRGBAImage> image = patterned(size);
            keptDraw->drawImage(CPoint{3, 7}, image.get(), nullptr);
            const P<CRecordingDCDraw> freshDraw = adopt(new CRecordingDCDraw(fresh.dc()));
            freshDraw->setOpacity(0.75);
            freshDraw->drawImage(CPoint{3, 7}, image.get(), nullptr);
        }
        for (int32_t y = 0; y < 720; ++y)
            for (int32_t x = 0; x < 160; ++x)
                ASSERT_EQ(kept.colour(x, y), fresh.colour(x, y))
                    << x << "," << y << (state == AlphaBlendExport::hidden ? " without" : " with") << " AlphaBlend";
        // The tall image's last row, below every earlier band, is blended.
        const Pixel source = drawtest::imagePixel(*patterned(sizes[1]), 10, 699);
        // Row 699 is odd and 699 % 0xB0 = 171, so its alpha is 0x40 + 171 = 235. The image starts
        // at (3, 7), which puts pixel (10, 699) at (13, 706); the images drawn after it end by row
        // 46 and do not cover it.
        const double alpha = (source >> 24) / 255.0 * 0.75;
        Pixel expected = 0;
        for (int shift = 0; shift < 24; shift += 8)
            expected |=
                Pixel{over(static_cast<uint8_t>(source >> shift), static_cast<uint8_t>(0x406080u >> shift), alpha)}
                << shift;
        EXPECT_TRUE(near(kept.colour(13, 706), expected, 2)) << std::hex << kept.colour(13, 706);
    }
}
