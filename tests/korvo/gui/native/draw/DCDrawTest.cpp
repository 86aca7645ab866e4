/*
 * Checks that CDCDraw paints opaque shapes directly onto its DC, while a semi-transparent one
 * starts an off-screen buffer that holds later drawing until a flush or destruction copies it
 * back. The tests wrap the dc() of a DibDc in a drawing and read the result through target.colour,
 * so the target must outlive the drawing and buffered work must be flushed before it is read.
 * Half-blended colours are compared with a tolerance of 1.
 */
#include "DrawTestSupport.h"

#include "korvo/gui/native/draw/DCDraw.h"
#include "korvo/gui/native/draw/FontFactory.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::win32;
using drawtest::DibDc;
using drawtest::near;
using drawtest::Pixel;

namespace {

P<IFont> sansFont()
{
    return adopt(new CFontFactory)->createFont(String::fromLatin1Literal("DejaVu Sans"), -16, 0, 1, 0, 1);
}

// Colours are matched without their alpha byte: a background made as 0xFF101010 is passed as
// 0x101010. The area's far edges are exclusive, so {10, 10, 5, 5} covers 10 to 14 on both axes.
int32_t countNot(const DibDc& target, CRect area, Pixel colour)
{
    int32_t count = 0;
    for (int32_t y = area.y; y < area.y + area.height; ++y)
        for (int32_t x = area.x; x < area.x + area.width; ++x)
            count += target.colour(x, y) != colour ? 1 : 0;
    return count;
}

}

TEST(DCDraw, opaqueDrawingGoesStraightToTheDc)
{
    DibDc target(10, 10);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc()));
    draw->setColor(CColor::fromRGB(255, 0, 0));
    draw->fillRect(CRect{0, 0, 3, 3});
    EXPECT_FALSE(draw->isOffscreenActive());
    EXPECT_EQ(target.colour(2, 2), 0xFF0000u);
}

TEST(DCDraw, aBlendedFillAndLaterOpaqueTextShowAfterTheFlush)
{
    DibDc target(100, 30, 0xFF000000u);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc()));
    draw->setFont(sansFont());
    draw->setColor(CColor::fromRGB(255, 255, 255));
    draw->setOpacity(0.5);
    draw->fillRect(CRect{0, 0, 100, 30});
    EXPECT_TRUE(draw->isOffscreenActive());
    EXPECT_EQ(target.colour(5, 5), 0u) << "nothing reaches the DC before the flush";
    draw->setOpacity(1.0);
    draw->setColor(CColor::fromRGB(0, 0, 255));
    draw->drawText(CPoint{2, 2}, String::fromLatin1Literal("Text"));
    draw->flush();
    EXPECT_FALSE(draw->isOffscreenActive());
    // This corner lies clear of the text and shows the fill alone: half of 255 over 0 is 127, or
    // 0x7F.
    EXPECT_TRUE(near(target.colour(99, 29), 0x7F7F7Fu, 1)) << std::hex << target.colour(99, 29);
    // Only pure blue counts; edge pixels mixed with the grey are left out, so no exact glyph shape
    // is needed.
    int32_t blue = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 100; ++x)
            blue += target.colour(x, y) == 0x0000FFu ? 1 : 0;
    EXPECT_GT(blue, 10) << "the text was drawn over the fill";
}

TEST(DCDraw, destructionWithoutFlushCopiesTheBufferBack)
{
    DibDc target(8, 8);
    {
        // The inner scope destroys the drawing while its DC still exists, so the copy is done
        // before the checks.
        const P<CDCDraw> draw = adopt(new CDCDraw(target.dc()));
        draw->setColor(CColor::fromRGB(0, 255, 0));
        draw->setOpacity(0.5);
        draw->fillRect(CRect{1, 1, 2, 2});
    }
    EXPECT_TRUE(near(target.colour(1, 1), 0x007F00u, 1));
    EXPECT_EQ(target.colour(3, 3), 0u);
}

TEST(DCDraw, offscreenDrawingFollowsTheOriginAndClip)
{
    DibDc target(40, 40, 0xFF101010u);
    IntersectClipRect(target.dc(), 4, 4, 36, 36);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc()));
    draw->translate(CPoint{10, 10});
    draw->setColor(CColor::fromRGB(255, 255, 255));
    draw->setOpacity(0.5);
    draw->drawPixel(CPoint{0, 0});
    // Changes made while off-screen reach the buffer.
    draw->pushClipRect(CRect{0, 0, 5, 5});
    // Far larger than the pushed clip, so just the 5 by 5 pixels from (10, 10) change: 25 in all.
    draw->fillRect(CRect{-10, -10, 100, 100});
    draw->popClipRect();
    // Translations add up: the origin is now (20, 20), and the opaque 2 by 2 fill brings the total
    // to 25 + 4 = 29.
    draw->translate(CPoint{10, 10});
    draw->setOpacity(1.0);
    draw->fillRect(CRect{0, 0, 2, 2});
    draw->flush();
    EXPECT_EQ(countNot(target, CRect{10, 10, 5, 5}, 0x101010u), 25);
    EXPECT_EQ(countNot(target, CRect{0, 0, 40, 10}, 0x101010u), 0);
    EXPECT_EQ(target.colour(20, 20), 0xFFFFFFu);
    EXPECT_EQ(target.colour(21, 21), 0xFFFFFFu);
    EXPECT_EQ(target.colour(22, 22), 0x101010u);
    EXPECT_EQ(countNot(target, CRect{0, 0, 40, 40}, 0x101010u), 29);
}

TEST(DCDraw, drawingAfterAFlushStartsANewPass)
{
    DibDc target(6, 6);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc()));
    draw->setColor(CColor::fromRGB(0, 0, 255));
    draw->setOpacity(0.5);
    draw->fillRect(CRect{0, 0, 2, 2});
    draw->flush();
    // The DC changed under the drawing; the next pass copies it again.
    target.setPixel(5, 5, 0xFF00FF00u);
    draw->fillRect(CRect{2, 2, 2, 2});
    draw->flush();
    EXPECT_TRUE(near(target.colour(0, 0), 0x00007Fu, 1));
    EXPECT_TRUE(near(target.colour(3, 3), 0x00007Fu, 1));
    EXPECT_EQ(target.colour(5, 5), 0x00FF00u);
}

// Guards the restore of a zero factor in off-screen mode: the buffer's
// factor is set outright as well, so it draws again.
TEST(DCDraw, aRestoredFactorReachesTheBuffer)
{
    DibDc target(6, 6);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc()));
    draw->setColor(CColor::fromRGB(255, 0, 0));
    const P<IDrawState> state = draw->saveState();
    draw->setOpacity(0.5);
    draw->fillRect(CRect{0, 0, 1, 1});
    // No later multiplication can bring a factor back from 0; if the buffer kept it, the fill at
    // (3, 3) would leave black.
    draw->multiplyOpacity(0.0);
    draw->restoreState(state.get());
    draw->setOpacity(0.5);
    draw->fillRect(CRect{3, 3, 1, 1});
    draw->flush();
    EXPECT_TRUE(near(target.colour(3, 3), 0x7F0000u, 1)) << std::hex << target.colour(3, 3);
}
