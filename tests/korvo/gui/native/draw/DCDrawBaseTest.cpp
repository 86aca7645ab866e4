/*
 * Checks the base of drawing on a device context: colour, opacity, font, origin and clip, and the
 * choice between GDI and blending. The tests draw on a bitmap and read its pixels; when the
 * opacity is neither full nor 0, shapes and text go to blending instead, and the recording drawing
 * lists those calls as strings in blends. A drawing is made after its target and goes before it,
 * because it gives the DC its own font back at the end.
 */
#include "DrawTestSupport.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/native/draw/FontFactory.h"
#include "korvo/gui/native/draw/Win32Handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::win32;
using drawtest::CRecordingDCDraw;
using drawtest::DibDc;
using drawtest::imageOf;

namespace {

P<CRecordingDCDraw> drawingOn(const DibDc& target)
{
    return adopt(new CRecordingDCDraw(target.dc()));
}

int32_t countColour(const DibDc& target, CSize size, drawtest::Pixel colour)
{
    int32_t count = 0;
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
            count += target.colour(x, y) == colour ? 1 : 0;
    return count;
}

// Implements IIcon and nothing native, so that the cast in drawIcon has something to fail on.
class CFakeIcon : public CObject, public virtual IIcon {
public:
    CSize getSize() const override { return {4, 4}; }
};

// A state that saveState did not make; restoreState has to refuse it.
class CForeignState : public CObject, public virtual IDrawState {};

}

TEST(DCDrawBase, attachTakesTheClipBoxTextColourAndFont)
{
    DibDc target(30, 20);
    // The drawing reads the DC's state when it is made, so colour and clip are set before that.
    SetTextColor(target.dc(), RGB(1, 2, 3));
    IntersectClipRect(target.dc(), 5, 6, 25, 16);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    // IntersectClipRect takes edges, CRect holds a size: 5 to 25 and 6 to 16 become 20 by 10.
    EXPECT_EQ(draw->baseClipRect(), (CRect{5, 6, 20, 10}));
    EXPECT_EQ(draw->getClipRect(), (CRect{5, 6, 20, 10}));
    EXPECT_EQ(draw->getColor(), CColor::fromRGB(1, 2, 3));
    ASSERT_TRUE(draw->getFont());
    EXPECT_EQ(mustCast<IWin32Font>(draw->getFont().get())->getHFont(), GetCurrentObject(target.dc(), OBJ_FONT));
    // Text must leave the pixels between its strokes alone, so attaching also sets the background
    // mode.
    EXPECT_EQ(GetBkMode(target.dc()), TRANSPARENT);
    EXPECT_EQ(draw->getAlpha(), 255);
}

TEST(DCDrawBase, opacityIsClampedAndMultiplied)
{
    struct Case {
        double opacity;
        std::vector<double> factors;
        double storedOpacity;
        double effective;
        int32_t alpha;
    };
    // Alpha is the effective opacity times 255, cut off and not rounded: 0.5 * 0.5 = 0.25 gives
    // 63.75 and so 63. The product of the factors is clamped to 0 to 1, not the single factor: 0.5
    // * 4.0 = 2 becomes 1, so an opacity of 0.8 stays 0.8.
    const Case cases[] = {
        {1.5, {}, 1.0, 1.0, 255},         {-0.2, {}, 0.0, 0.0, 0},     {1.0, {0.5, 0.5}, 1.0, 0.25, 63},
        {0.999, {}, 0.999, 0.999, 254},   {0.5, {3.0}, 0.5, 0.5, 127}, {1.0, {-1.0}, 1.0, 0.0, 0},
        {0.8, {0.5, 4.0}, 0.8, 0.8, 204},
    };
    DibDc target(4, 4);
    for (const Case& entry : cases) {
        const P<CRecordingDCDraw> draw = drawingOn(target);
        draw->setOpacity(entry.opacity);
        for (double factor : entry.factors)
            draw->multiplyOpacity(factor);
        EXPECT_DOUBLE_EQ(draw->getOpacity(), entry.storedOpacity) << entry.opacity;
        EXPECT_NEAR(draw->getEffectiveOpacity(), entry.effective, 1e-12) << entry.opacity;
        EXPECT_EQ(draw->getAlpha(), entry.alpha) << entry.opacity;
    }
}

TEST(DCDrawBase, fullAlphaDrawsWithGdiAndAnyOtherAlphaBlends)
{
    DibDc target(10, 10);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    draw->setColor(CColor::fromRGB(255, 0, 0));
    draw->fillRect(CRect{1, 1, 2, 2});
    EXPECT_EQ(target.colour(1, 1), 0xFF0000u);
    EXPECT_EQ(target.colour(3, 3), 0u) << "right and bottom are left out";
    EXPECT_TRUE(draw->blends.empty());

    // 0.999 gives alpha 254, just below full, which is enough to send the calls to blending.
    draw->setOpacity(0.999);
    draw->fillRect(CRect{5, 5, 2, 2});
    draw->drawPixel(CPoint{1, 2});
    draw->drawLine(CPoint{4, 4}, CPoint{1, 2});
    draw->drawRect(CRect{0, 0, 3, 3});
    draw->drawEllipse(CRect{0, 0, 5, 4}, 2);
    draw->fillEllipse(CRect{1, 1, 5, 4});
    draw->drawText(CPoint{2, 3}, String::fromLatin1Literal("Hi"));
    EXPECT_EQ(draw->blends,
              (std::vector<std::string>{"fillRect 5,5,2,2", "pixel 1,2", "line 4,4 1,2", "rect 0,0,3,3",
                                        "ellipse 0,0,5,4 2", "fillEllipse 1,1,5,4", "text 2,3 Hi"}));
    EXPECT_EQ(target.colour(5, 5), 0u);
}

TEST(DCDrawBase, opacityZeroDrawsNothing)
{
    DibDc target(10, 10);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    draw->setColor(CColor::fromRGB(255, 255, 255));
    draw->setOpacity(0.0);
    // White on black, as a call that drew would then change the count of 100 black pixels at the
    // end.
    const P<IRGBAImage> image = imageOf({4, 4}, 0xFFFFFFFFu);
    const P<drawtest::CUndrawnIcon> icon = adopt(new drawtest::CUndrawnIcon);
    draw->drawPixel(CPoint{1, 1});
    draw->drawLine(CPoint{0, 0}, CPoint{5, 5});
    draw->drawRect(CRect{0, 0, 5, 5});
    draw->fillRect(CRect{0, 0, 5, 5});
    draw->drawEllipse(CRect{0, 0, 5, 5}, 1);
    draw->fillEllipse(CRect{0, 0, 5, 5});
    draw->drawText(CPoint{0, 0}, String::fromLatin1Literal("x"));
    draw->drawImage(CPoint{0, 0}, image.get(), nullptr);
    draw->drawImageScaled(CRect{0, 0, 8, 8}, image.get(), nullptr);
    draw->drawIcon(CPoint{0, 0}, icon.get());
    EXPECT_TRUE(draw->blends.empty());
    EXPECT_EQ(countColour(target, {10, 10}, 0), 100);
}

TEST(DCDrawBase, linesDrawBothEndPoints)
{
    struct Case {
        CPoint start;
        CPoint end;
        int32_t pixels;
    };
    // GDI's LineTo leaves out the end point, so the drawing has to see to it: 0 to 3 is 4 pixels,
    // and a line from a point to itself is 1. The direction makes no difference to the count.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 1}, {{0, 0}, {3, 0}, 4}, {{3, 0}, {0, 0}, 4}, {{2, 1}, {2, 6}, 6}, {{0, 0}, {4, 4}, 5}};
    for (const Case& entry : cases) {
        DibDc target(10, 10);
        const P<CRecordingDCDraw> draw = drawingOn(target);
        draw->setColor(CColor::fromRGB(0, 255, 0));
        draw->drawLine(entry.start, entry.end);
        EXPECT_EQ(countColour(target, {10, 10}, 0x00FF00u), entry.pixels) << entry.end.x << "," << entry.end.y;
        EXPECT_EQ(target.colour(entry.end.x, entry.end.y), 0x00FF00u);
        EXPECT_EQ(target.colour(entry.start.x, entry.start.y), 0x00FF00u);
    }
}

// Guards the fault of shapes whose far edge passed the range of int on the
// way to GDI: it stops at the end of the range.
TEST(DCDrawBase, shapesReachingPastTheRangeStopAtItsEnd)
{
    const CRect huge{1, 1, INT32_MAX, INT32_MAX};
    struct Case {
        const char* name;
        std::function<void(IDraw&)> draw;
        int32_t pixels;
    };
    // 1 + INT32_MAX passes the range. On a target of 4 x 4 the fill still covers 3 x 3 = 9 pixels
    // and the outline shows its top and left edges, 3 + 3 - 1 = 5. The ellipses curve away far
    // from the corner, so the target shows none of them.
    const Case cases[] = {
        {"fillRect", [&](IDraw& draw) { draw.fillRect(huge); }, 9},
        {"drawRect", [&](IDraw& draw) { draw.drawRect(huge); }, 5},
        {"fillEllipse", [&](IDraw& draw) { draw.fillEllipse(huge); }, 0},
        {"drawEllipse", [&](IDraw& draw) { draw.drawEllipse(huge, 1); }, 0},
    };
    for (const Case& entry : cases) {
        DibDc target(4, 4);
        const P<CRecordingDCDraw> draw = drawingOn(target);
        draw->setColor(CColor::fromRGB(0, 255, 0));
        entry.draw(*draw);
        EXPECT_EQ(countColour(target, {4, 4}, 0x00FF00u), entry.pixels) << entry.name;
    }
}

TEST(DCDrawBase, clipRectanglesAreKeptInDeviceCoordinates)
{
    DibDc target(60, 40);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    draw->translate(CPoint{10, 5});
    // Given in drawing coordinates and stored with the origin of (10, 5) added, so a later
    // translation does not move a clip already pushed. getClipRect takes the origin off again.
    draw->pushClipRect(CRect{0, 0, 20, 20});
    EXPECT_EQ(draw->appliedClipRect(), (CRect{10, 5, 20, 20}));
    EXPECT_EQ(draw->getClipRect(), (CRect{0, 0, 20, 20}));
    draw->setColor(CColor::fromRGB(0, 0, 255));
    draw->fillRect(CRect{-10, -10, 100, 100});
    // The clip spans 10 to 29 and 5 to 24 in the device, so these are its first and last pixels,
    // and 20 * 20 = 400 are filled.
    EXPECT_EQ(target.colour(10, 5), 0x0000FFu);
    EXPECT_EQ(target.colour(29, 24), 0x0000FFu);
    EXPECT_EQ(target.colour(30, 24), 0u);
    EXPECT_EQ(target.colour(9, 5), 0u);
    EXPECT_EQ(countColour(target, {60, 40}, 0x0000FFu), 400);

    // A second push narrows within the first; setClipRect replaces the top
    // within the entry below; pops go back, never past the base entry.
    draw->pushClipRect(CRect{15, 15, 20, 20});
    EXPECT_EQ(draw->getClipRect(), (CRect{15, 15, 5, 5}));
    // Cut by the first clip, 0 to 20, and not by the top it replaces, 15 to 20, which would leave
    // nothing.
    draw->setClipRect(CRect{-5, -5, 10, 10});
    EXPECT_EQ(draw->getClipRect(), (CRect{0, 0, 5, 5}));
    draw->popClipRect();
    EXPECT_EQ(draw->getClipRect(), (CRect{0, 0, 20, 20}));
    draw->popClipRect();
    // The base entry is the whole target of 60 x 40, seen from an origin at (10, 5).
    EXPECT_EQ(draw->getClipRect(), (CRect{-10, -5, 60, 40}));
    draw->popClipRect();
    EXPECT_EQ(draw->getClipRect(), (CRect{-10, -5, 60, 40}));
    // With only the base entry, setClipRect pushes.
    draw->setClipRect(CRect{0, 0, 1, 1});
    EXPECT_EQ(draw->appliedClipRect(), (CRect{10, 5, 1, 1}));
    draw->popClipRect();
    EXPECT_EQ(draw->appliedClipRect(), (CRect{0, 0, 60, 40}));
}

TEST(DCDrawBase, aClipOutsideTheCurrentOneIsEmptyAndDrawsNoImage)
{
    DibDc target(20, 20);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    draw->pushClipRect(CRect{0, 0, 5, 5});
    // The two clips share no pixel. The result has to be an empty rectangle, not one of negative
    // size, and has to shut out drawing instead of counting as no clip.
    draw->pushClipRect(CRect{10, 10, 5, 5});
    EXPECT_EQ(draw->appliedClipRect(), (CRect{}));
    const P<IRGBAImage> opaque = imageOf({4, 4}, 0xFFFFFFFFu);
    // Opaque images are copied and translucent ones blended, so both ways have to heed the empty
    // clip.
    const P<IRGBAImage> translucent = imageOf({4, 4}, 0x80FFFFFFu);
    draw->drawImage(CPoint{0, 0}, opaque.get(), nullptr);
    draw->drawImage(CPoint{10, 10}, translucent.get(), nullptr);
    draw->drawImageScaled(CRect{0, 0, 20, 20}, opaque.get(), nullptr);
    draw->fillRect(CRect{0, 0, 20, 20});
    EXPECT_EQ(countColour(target, {20, 20}, 0), 400);
}

TEST(DCDrawBase, textInARectangleIsPlacedByTheFactors)
{
    DibDc target(200, 50);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    // Below full opacity the text is recorded with its position instead of drawn, which lets the
    // test read the position back.
    draw->setOpacity(0.5);
    const String text = String::fromLatin1Literal("Hello");
    const CSize extent = draw->getTextExtent(text);
    ASSERT_GT(extent.width, 10);
    EXPECT_EQ(draw->getTextWidth(text), extent.width);
    struct Case {
        CRect rect;
        double horizontal;
        double vertical;
    };
    // The factors share out the room the text leaves: 0 is left or top, 0.5 the middle, 1 right or
    // bottom. The last two rectangles are narrower than the text, so the room is negative and the
    // text starts left of the rectangle.
    const Case cases[] = {
        {{10, 10, 100, 30}, 0.0, 0.0}, {{10, 10, 100, 30}, 0.5, 0.5}, {{10, 10, 100, 30}, 1.0, 1.0},
        {{10, 10, 5, 3}, 0.5, 0.5},    {{0, 0, 7, 1}, 1.0, 0.5},
    };
    for (const Case& entry : cases) {
        draw->blends.clear();
        draw->drawTextInRect(entry.rect, text, entry.horizontal, entry.vertical, false);
        const int32_t x = entry.rect.x + static_cast<int32_t>((entry.rect.width - extent.width) * entry.horizontal);
        const int32_t y = entry.rect.y + static_cast<int32_t>((entry.rect.height - extent.height) * entry.vertical);
        EXPECT_EQ(draw->blends,
                  (std::vector<std::string>{"text " + std::to_string(x) + "," + std::to_string(y) + " Hello"}));
    }
    // Truncated toward zero: a text wider than the rectangle by an odd
    // amount is moved left by half of it, rounded toward zero.
    draw->blends.clear();
    draw->drawTextInRect(CRect{0, 0, extent.width - 3, extent.height}, text, 0.5, 0.0, false);
    EXPECT_EQ(draw->blends, (std::vector<std::string>{"text -1,0 Hello"}));
}

TEST(DCDrawBase, clippedTextInARectangleStaysInsideAndTheClipComesBack)
{
    DibDc target(100, 40);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    draw->setColor(CColor::fromRGB(255, 255, 255));
    // Six letters are far wider than 6 pixels, so only the clip, asked for by the last argument,
    // keeps them within x 2 to 7.
    draw->drawTextInRect(CRect{2, 2, 6, 30}, String::fromLatin1Literal("WWWWWW"), 0.0, 0.0, true);
    int32_t inside = 0;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            if (target.colour(x, y) == 0)
                continue;
            EXPECT_TRUE(x >= 2 && x < 8 && y >= 2 && y < 32) << x << "," << y;
            ++inside;
        }
    }
    // Without this the test would also pass when nothing was drawn at all.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(draw->getClipRect(), (CRect{0, 0, 100, 40}));
}

TEST(DCDrawBase, savedStatesComeBack)
{
    DibDc target(50, 50);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    const P<IFont> first =
        adopt(new CFontFactory)->createFont(String::fromLatin1Literal("DejaVu Sans"), -12, 0, 1, 0, 1);
    const P<IFont> second =
        adopt(new CFontFactory)->createFont(String::fromLatin1Literal("DejaVu Serif"), -20, 1, 1, 0, 1);
    draw->setColor(CColor::fromRGB(9, 8, 7));
    draw->setOpacity(0.6);
    draw->multiplyOpacity(0.5);
    draw->setFont(first);
    draw->translate(CPoint{3, 4});
    draw->pushClipRect(CRect{0, 0, 10, 10});
    // Taken after colour, opacity, factor, font, origin and clip were all set. Each is changed
    // again below, so a part that the state forgot would show.
    const P<IDrawState> state = draw->saveState();

    draw->setColor(CColor::fromRGB(1, 1, 1));
    draw->setOpacity(1.0);
    draw->multiplyOpacity(0.1);
    draw->setFont(second);
    draw->translate(CPoint{7, 7});
    draw->pushClipRect(CRect{0, 0, 1, 1});
    draw->restoreState(state.get());

    EXPECT_EQ(draw->getColor(), CColor::fromRGB(9, 8, 7));
    EXPECT_DOUBLE_EQ(draw->getOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(draw->getOpacityFactor(), 0.5);
    // 0.6 * 0.5 * 255 = 76.5, cut off to 76.
    EXPECT_EQ(draw->getAlpha(), 76);
    EXPECT_EQ(draw->getFont().get(), first.get());
    // The font has to be selected into the DC again, not just returned by getFont, or text would
    // come out in the other one.
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_FONT), mustCast<IWin32Font>(first.get())->getHFont());
    EXPECT_EQ(draw->getOrigin(), (CPoint{3, 4}));
    EXPECT_EQ(draw->getClipRect(), (CRect{0, 0, 10, 10}));
    EXPECT_EQ(draw->appliedClipRect(), (CRect{3, 4, 10, 10}));
    // GDI subtracts the window origin from coordinates, so a move by (3, 4) is stored there as
    // (-3, -4).
    POINT windowOrigin{};
    GetWindowOrgEx(target.dc(), &windowOrigin);
    EXPECT_EQ(windowOrigin.x, -3);
    EXPECT_EQ(windowOrigin.y, -4);
}

// Guards the division by zero of bringing the factor back as a ratio to a
// current factor of 0: the saved factor is set outright.
TEST(DCDrawBase, restoringAStateFromAFactorOfZeroBringsTheFactorBack)
{
    DibDc target(4, 4);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    draw->multiplyOpacity(0.5);
    const P<IDrawState> state = draw->saveState();
    // Nothing multiplied onto 0 leads away from it, so restoring cannot go through
    // multiplyOpacity.
    draw->multiplyOpacity(0.0);
    EXPECT_EQ(draw->getAlpha(), 0);
    draw->restoreState(state.get());
    EXPECT_DOUBLE_EQ(draw->getOpacityFactor(), 0.5);
    EXPECT_EQ(draw->getAlpha(), 127);
    // Half opacity again, so the fill is blended and recorded, which at alpha 0 it would not be.
    draw->fillRect(CRect{0, 0, 2, 2});
    EXPECT_EQ(draw->blends, (std::vector<std::string>{"fillRect 0,0,2,2"}));
}

TEST(DCDrawBase, foreignStatesFontsAndIconsAreCastErrors)
{
    DibDc target(4, 4);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    const P<CForeignState> state = adopt(new CForeignState);
    EXPECT_THROW(draw->restoreState(state.get()), CCastError);
    const P<CFakeIcon> icon = adopt(new CFakeIcon);
    EXPECT_THROW(draw->drawIcon(CPoint{0, 0}, icon.get()), CCastError);
}

// Guards the fault of a null font reaching the cast and the DC: it is
// ignored, and the font stays.
TEST(DCDrawBase, aNullFontIsIgnored)
{
    DibDc target(4, 4);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    const P<IFont> font = draw->getFont();
    EXPECT_NO_THROW(draw->setFont(nullptr));
    EXPECT_EQ(draw->getFont().get(), font.get());
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_FONT), mustCast<IWin32Font>(font.get())->getHFont());
}

// Guards the fault of leaving the drawing's last font selected in a DC it
// does not own: the DC's own font comes back, and the font is free to go.
TEST(DCDrawBase, theDcsOwnFontComesBackWhenTheDrawingGoes)
{
    DibDc target(4, 4);
    HGDIOBJ own = GetCurrentObject(target.dc(), OBJ_FONT);
    P<IFont> font = adopt(new CFontFactory)->createFont(String::fromLatin1Literal("DejaVu Sans"), -12, 0, 1, 0, 1);
    HFONT handle = mustCast<IWin32Font>(font.get())->getHFont();
    {
        // The drawing's only reference goes at the end of the block, and with it the drawing has
        // to put the DC's font back.
        const P<CRecordingDCDraw> draw = drawingOn(target);
        draw->setFont(font);
        EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_FONT), handle);
    }
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_FONT), own);
    // Selected nowhere, the font's handle goes with it.
    font.reset();
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(DCDrawBase, penAndBrushFollowTheColour)
{
    DibDc target(10, 10);
    const P<CRecordingDCDraw> draw = drawingOn(target);
    // The DC's brush before the first fill, which selects one of the drawing's own.
    HGDIOBJ ownBrush = GetCurrentObject(target.dc(), OBJ_BRUSH);
    draw->setColor(CColor::fromRGB(10, 20, 30));
    draw->fillRect(CRect{0, 0, 2, 2});
    LOGBRUSH brush{};
    GetObjectW(GetCurrentObject(target.dc(), OBJ_BRUSH), sizeof(brush), &brush);
    EXPECT_EQ(brush.lbColor, RGB(10, 20, 30));
    // A new colour makes the old brush wrong, so setColor puts the DC's own brush back at once and
    // the next fill brings the new one. The text colour changes in the DC right away.
    draw->setColor(CColor::fromRGB(40, 50, 60));
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_BRUSH), ownBrush) << "the cached brush is dropped";
    EXPECT_EQ(GetTextColor(target.dc()), RGB(40, 50, 60));
    draw->fillRect(CRect{2, 2, 2, 2});
    EXPECT_EQ(target.colour(2, 2), drawtest::Pixel{0x28323C});
}
