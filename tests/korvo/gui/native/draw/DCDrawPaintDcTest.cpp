// CDCDraw on a paint DC, over a cairo image surface as a window's draw
// hands it over: off-screen drawing reads what the window shows and is
// flushed back within the part being painted.
#include "DrawTestSupport.h"

#include "korvo/gui/native/draw/DCDraw.h"

#include "winapi/gdi/GdiObjects.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::win32;
using drawtest::near;
using drawtest::Pixel;

TEST(DCDrawOnAPaintDc, offscreenDrawingIsFlushedBackIntoThePaintedPart)
{
    std::vector<Pixel> pixels(30 * 20, 0xFF204080u);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_RGB24, 30, 20, 30 * 4);
    cairo_t* cairo = cairo_create(surface);
    cairo_translate(cairo, 5, 2);
    HDC dc = winapi::createPaintDc(cairo, RECT{0, 0, 20, 15}, winapi::Region(RECT{0, 0, 10, 15}));
    {
        const P<CDCDraw> draw = adopt(new CDCDraw(dc));
        EXPECT_EQ(draw->getClipRect(), (CRect{0, 0, 10, 15}));
        draw->setColor(CColor::fromRGB(255, 255, 255));
        draw->setOpacity(0.5);
        draw->fillRect(CRect{0, 0, 20, 15});
        EXPECT_TRUE(draw->isOffscreenActive());
        draw->flush();
    }
    winapi::deletePaintDc(dc);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    const auto at = [&](int32_t x, int32_t y) {
        return pixels[static_cast<size_t>((y + 2) * 30 + x + 5)] & 0xFFFFFFu;
    };
    // Half white over 0x204080, read back from the window's pixels.
    EXPECT_TRUE(near(at(0, 0), 0x8FA0BFu, 1)) << std::hex << at(0, 0);
    EXPECT_TRUE(near(at(9, 14), 0x8FA0BFu, 1)) << std::hex << at(9, 14);
    EXPECT_EQ(at(10, 0), 0x204080u) << "outside the painted part";
    EXPECT_EQ(at(-1, 0), 0x204080u) << "outside the window";
}
