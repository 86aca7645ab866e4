// Transfers to and from a paint DC, over a cairo image surface as a
// window's draw would hand it over (translated to the window's place).
#include "MemoryDc.h"

#include "winapi/gdi/GdiObjects.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using gditest::MemoryDc;
using gditest::topDownInfo;

// A surface of 40 × 30 whose window sits at (10, 5) of it, and a paint DC
// over the window's 20 × 20 client area painting `painted`.
class PaintDc {
public:
    explicit PaintDc(const RECT& painted, uint32_t fill = 0xFF000000u)
        : m_pixels(40 * 30, fill)
        , m_surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_pixels.data()),
                                                        CAIRO_FORMAT_RGB24, 40, 30, 40 * 4))
        , m_cairo(cairo_create(m_surface))
    {
        cairo_translate(m_cairo, 10, 5);
        m_dc = winapi::createPaintDc(m_cairo, RECT{0, 0, 20, 20}, winapi::Region(painted));
    }
    ~PaintDc()
    {
        winapi::deletePaintDc(m_dc);
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC dc() const { return m_dc; }
    // The client pixel's colour (low 24 bits).
    uint32_t colour(int x, int y)
    {
        cairo_surface_flush(m_surface);
        return m_pixels[static_cast<size_t>((y + 5) * 40 + x + 10)] & 0xFFFFFFu;
    }
    void setColour(int x, int y, uint32_t value)
    {
        m_pixels[static_cast<size_t>((y + 5) * 40 + x + 10)] = value;
        cairo_surface_mark_dirty(m_surface);
    }

private:
    std::vector<uint32_t> m_pixels;
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
    HDC m_dc;
};

// Guards the fault of the row writes dropping the clip: each row's own clip
// was reset afterwards, taking the DC's clip region and the painted part
// with it, so later rows and later drawing ran over the whole window.
TEST(PaintDcTransfers, setDiBitsToDeviceKeepsTheClipForEveryRowAndAfterwards)
{
    PaintDc paint(RECT{0, 0, 20, 20});
    IntersectClipRect(paint.dc(), 2, 2, 6, 6);
    const std::vector<uint32_t> rows(10 * 10, 0xFFFFFFFFu);
    const BITMAPINFO info = topDownInfo(10, 10);
    EXPECT_EQ(SetDIBitsToDevice(paint.dc(), 0, 0, 10, 10, 0, 0, 0, 10, rows.data(), &info, DIB_RGB_COLORS), 10);
    EXPECT_EQ(paint.colour(2, 2), 0xFFFFFFu);
    EXPECT_EQ(paint.colour(5, 5), 0xFFFFFFu);
    EXPECT_EQ(paint.colour(6, 2), 0u) << "right of the clip";
    EXPECT_EQ(paint.colour(3, 6), 0u) << "below the clip, a later row";
    EXPECT_EQ(paint.colour(1, 1), 0u);

    // A second drawing is still clipped.
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    const RECT all{0, 0, 20, 20};
    FillRect(paint.dc(), &all, brush);
    DeleteObject(brush);
    EXPECT_EQ(paint.colour(4, 4), 0x0000FFu);
    EXPECT_EQ(paint.colour(10, 10), 0u);
    EXPECT_EQ(paint.colour(0, 8), 0u);
}

TEST(PaintDcTransfers, setDiBitsToDeviceStaysInThePaintedPart)
{
    PaintDc paint(RECT{0, 0, 4, 20});
    const std::vector<uint32_t> rows(8 * 3, 0xFF00FF00u);
    const BITMAPINFO info = topDownInfo(8, 3);
    SetDIBitsToDevice(paint.dc(), 0, 0, 8, 3, 0, 0, 0, 3, rows.data(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(paint.colour(3, 2), 0x00FF00u);
    EXPECT_EQ(paint.colour(4, 0), 0u);
    EXPECT_EQ(paint.colour(4, 2), 0u);
}

// Guards the rows of one transfer painted together: each row must still
// come from its own place in the bitmap, whatever the bitmap's row width,
// order and present rows.
TEST(PaintDcTransfers, setDiBitsToDevicePutsEveryRowInItsPlace)
{
    constexpr int bitmapWidth = 6;
    constexpr int bitmapHeight = 5;
    // The pixel at column x of the image's row y from the top.
    const auto pixel = [](int x, int y) {
        return 0xFF000000u | uint32_t(y + 1) << 16 | uint32_t(x + 1) << 8 | 0x40u;
    };
    struct Case {
        const char* name;
        bool topDown;
        UINT lines;
        int rowsPresent;
    };
    const Case cases[] = {
        {"top-down", true, bitmapHeight, 3},
        {"bottom-up", false, bitmapHeight, 3},
        // Scans 0 and 1 only: of the three rows, only the first is there.
        {"top-down, two scans", true, 2, 1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<uint32_t> rows(bitmapWidth * bitmapHeight);
        for (int y = 0; y < bitmapHeight; ++y)
            for (int x = 0; x < bitmapWidth; ++x)
                rows[static_cast<size_t>((entry.topDown ? y : bitmapHeight - 1 - y) * bitmapWidth + x)] =
                    pixel(x, y);
        BITMAPINFO info = topDownInfo(bitmapWidth, bitmapHeight);
        if (!entry.topDown)
            info.bmiHeader.biHeight = bitmapHeight;
        PaintDc paint(RECT{0, 0, 20, 20});
        // Three columns from column 2, three rows from the image's row 1.
        SetDIBitsToDevice(paint.dc(), 4, 7, 3, 3, 2, 1, 0, entry.lines, rows.data(), &info, DIB_RGB_COLORS);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const uint32_t expected = row < entry.rowsPresent ? pixel(2 + column, 1 + row) & 0xFFFFFFu : 0u;
                EXPECT_EQ(paint.colour(4 + column, 7 + row), expected) << "row " << row << ", column " << column;
            }
        EXPECT_EQ(paint.colour(7, 7), 0u) << "right of the rectangle";
        EXPECT_EQ(paint.colour(4, 10), 0u) << "below the rectangle";
    }
}

TEST(PaintDcTransfers, bitBltReadsWhatThePaintDcShows)
{
    PaintDc paint(RECT{0, 0, 20, 20});
    paint.setColour(2, 3, 0xFF123456u);
    paint.setColour(4, 4, 0xFF654321u);
    OffsetWindowOrgEx(paint.dc(), 1, 1, nullptr);
    MemoryDc target(4, 4, 0xFFFFFFFFu);
    // Logical (3, 4) of the paint DC is its device point (2, 3).
    EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 3, 3, paint.dc(), 3, 4, SRCCOPY));
    EXPECT_EQ(target.colour(0, 0), 0x123456u);
    EXPECT_EQ(target.colour(2, 1), 0x654321u);
    EXPECT_EQ(target.colour(1, 1), 0u);
    EXPECT_EQ(target.colour(3, 3), 0xFFFFFFu) << "outside the copied rectangle";
}

TEST(PaintDcTransfers, bitBltFromAMemoryDcOntoAPaintDcAndBack)
{
    PaintDc paint(RECT{0, 0, 20, 20});
    MemoryDc source(2, 2, 0xFF0A0B0Cu);
    EXPECT_TRUE(BitBlt(paint.dc(), 5, 6, 2, 2, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(paint.colour(5, 6), 0x0A0B0Cu);
    EXPECT_EQ(paint.colour(6, 7), 0x0A0B0Cu);
    EXPECT_EQ(paint.colour(7, 7), 0u);
    MemoryDc back(2, 2);
    EXPECT_TRUE(BitBlt(back.dc(), 0, 0, 2, 2, paint.dc(), 5, 6, SRCCOPY));
    EXPECT_EQ(back.colour(1, 1), 0x0A0B0Cu);
}

}
