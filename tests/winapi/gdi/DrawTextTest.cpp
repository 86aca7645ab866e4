// DrawTextW on a memory DC: measuring, prefixes, lines and alignment.
#include "MemoryDc.h"

#include "winapi/user32.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using gditest::MemoryDc;

// Pixels are compared as 0xRRGGBB, whereas RGB() puts red into the lowest byte. White is the same
// in both orders.
constexpr uint32_t white = 0xFFFFFFu;

// The length is passed along, so the text needs no null at its end.
int extentOf(HDC dc, std::u16string_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

RECT calculated(HDC dc, const char16_t* text, UINT format)
{
    // The rectangle starts empty and away from the origin: its whole size then comes from the
    // call, and a corner that moved would be noticed.
    RECT rect{10, 20, 10, 20};
    DrawTextW(dc, text, -1, &rect, format | DT_CALCRECT);
    return rect;
}

// The first and last columns, and the first and last rows, that hold a
// pixel other than white; all -1 when there is none.
RECT inked(const MemoryDc& memory, int width, int height)
{
    RECT found{-1, -1, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (memory.colour(x, y) == white)
                continue;
            // Every row can widen the range of columns, so both ends are compared each time. Rows
            // come in ascending order, so the first hit is the top and the latest one the bottom.
            found.left = found.left < 0 ? x : std::min<int>(found.left, x);
            found.right = std::max<int>(found.right, x);
            found.top = found.top < 0 ? y : found.top;
            found.bottom = y;
        }
    }
    return found;
}

TEST(DrawText, measuresWhatItShows)
{
    MemoryDc memory(200, 100, white);
    const HDC dc = memory.dc();
    // Metrics, expected widths and measured text must all come from the same font, so it is
    // selected before any of them is asked for.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    struct Case {
        const char16_t* text;
        UINT format;
        std::u16string widest;
        int lines;
    };
    // The third column is the widest line as shown, after prefixes are resolved. A carriage return
    // with a line feed is one break and a lone carriage return is one too, which makes three
    // lines. DT_SINGLELINE drops the break without putting a blank in its place, and an empty text
    // still has the height of one line.
    const Case cases[] = {
        {u"Fish && Chips", 0, u"Fish & Chips", 1},  {u"&Save", 0, u"Save", 1},
        {u"&Save", DT_NOPREFIX, u"&Save", 1},       {u"a&&&&b", 0, u"a&&b", 1},
        {u"one\nlonger two", 0, u"longer two", 2},  {u"one\r\nthree\rlast line", 0, u"last line", 3},
        {u"one\ntwo", DT_SINGLELINE, u"onetwo", 1}, {u"", 0, u"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.widest.begin(), c.widest.end()));
        const RECT rect = calculated(dc, c.text, c.format);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.right - rect.left, extentOf(dc, c.widest));
        EXPECT_EQ(rect.bottom - rect.top, metrics.tmHeight * c.lines);
    }
}

TEST(DrawText, calculatingDrawsNothing)
{
    MemoryDc memory(120, 40, white);
    RECT rect{0, 0, 120, 40};
    DrawTextW(memory.dc(), u"Text", -1, &rect, DT_CALCRECT);
    EXPECT_EQ(memory.count(white), 120 * 40);
}

TEST(DrawText, alignsASingleLineInTheRectangle)
{
    // Being constexpr, both sizes can be used in the lambdas below without a capture, and only
    // lambdas without captures convert to the plain function pointers of Case.
    constexpr int width = 200;
    constexpr int height = 60;
    struct Case {
        UINT format;
        // Where the text's box starts, from its width and height.
        int (*left)(int textWidth);
        int (*top)(int lineHeight);
    };
    // None of the cases passes DT_SINGLELINE, so a text of one line has to be placed vertically
    // without it.
    const Case cases[] = {
        {DT_LEFT, [](int) { return 0; }, [](int) { return 0; }},
        {DT_CENTER, [](int w) { return (width - w) / 2; }, [](int) { return 0; }},
        {DT_RIGHT, [](int w) { return width - w; }, [](int) { return 0; }},
        {DT_VCENTER, [](int) { return 0; }, [](int h) { return (height - h) / 2; }},
        {DT_CENTER | DT_VCENTER, [](int w) { return (width - w) / 2; }, [](int h) { return (height - h) / 2; }},
        {DT_BOTTOM | DT_RIGHT, [](int w) { return width - w; }, [](int h) { return height - h; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        MemoryDc memory(width, height, white);
        const HDC dc = memory.dc();
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        // The fill has to differ from the white of the bitmap. Otherwise only the glyphs would be
        // found, and these do not reach the edges of their box.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(255, 0, 0));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT rect{0, 0, width, height};
        DrawTextW(dc, u"Wide Text", -1, &rect, c.format);
        // The opaque background shows the text's cell box exactly.
        const RECT box = inked(memory, width, height);
        const int textWidth = extentOf(dc, u"Wide Text");
        // The box holds the last inked column and row themselves, hence the - 1 below. A centred
        // text 50 wide would start at (200 - 50) / 2 = 75 and end at 124.
        EXPECT_EQ(box.left, c.left(textWidth));
        EXPECT_EQ(box.right, c.left(textWidth) + textWidth - 1);
        EXPECT_EQ(box.top, c.top(metrics.tmHeight));
        EXPECT_EQ(box.bottom, c.top(metrics.tmHeight) + metrics.tmHeight - 1);
    }
}

TEST(DrawText, underlinesTheCharacterAfterASingleAmpersand)
{
    struct Case {
        const char16_t* text;
        UINT format;
        const char16_t* firstShown;
        bool underlined;
    };
    // A doubled ampersand shows one and underlines nothing, and with DT_NOPREFIX the ampersand is
    // ordinary text. The first shown character gives the width over which the underline is looked
    // for.
    const Case cases[] = {
        {u"&Save", 0, u"S", true},
        {u"&&Save", 0, u"&", false},
        {u"&Save", DT_NOPREFIX, u"&", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::u16string(c.text).size() << " characters, format " << c.format);
        MemoryDc memory(120, 40, white);
        const HDC dc = memory.dc();
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, RGB(0, 0, 255));
        // Without a background fill, a pixel in the text colour can only come from a glyph or from
        // the underline.
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT rect{0, 0, 120, 40};
        DrawTextW(dc, c.text, -1, &rect, c.format);
        // The underline is a solid row of the text colour one pixel below
        // the baseline, as wide as the first shown character.
        const int firstWidth = extentOf(dc, c.firstShown);
        int solid = 0;
        for (int x = 0; x < firstWidth; ++x)
            solid += memory.colour(x, metrics.tmAscent + 1) == 0x0000FFu ? 1 : 0;
        // Glyphs may touch this row as well, so without an underline the row is expected to have a
        // gap and not to be empty.
        if (c.underlined)
            EXPECT_EQ(solid, firstWidth);
        else
            EXPECT_LT(solid, firstWidth);
    }
}

TEST(DrawText, failsWithoutTextOrRectangle)
{
    MemoryDc memory(10, 10, white);
    RECT rect{0, 0, 10, 10};
    // Each call lacks just one of text, rectangle and context, so each 0 can be put down to that
    // one argument.
    EXPECT_EQ(DrawTextW(memory.dc(), nullptr, -1, &rect, 0), 0);
    EXPECT_EQ(DrawTextW(memory.dc(), u"x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextW(nullptr, u"x", -1, &rect, 0), 0);
}

TEST(DrawFrameControl, drawsThePushButtonFaceAndEdges)
{
    // All but the state are indexes for GetSysColor, not colours.
    struct Case {
        UINT state;
        int face;
        int outerTopLeft;
        int innerTopLeft;
    };
    // The hot state changes the face alone. The pushed state keeps the face and turns the light
    // top and left edges dark, so the button looks sunken.
    const Case cases[] = {
        {DFCS_BUTTONPUSH, COLOR_BTNFACE, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT},
        {DFCS_BUTTONPUSH | DFCS_HOT, COLOR_3DLIGHT, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT},
        {DFCS_BUTTONPUSH | DFCS_PUSHED, COLOR_BTNFACE, COLOR_3DDKSHADOW, COLOR_BTNSHADOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        MemoryDc memory(40, 20, white);
        // The outer edge starts at (5, 2) and the inner one a pixel further in, at (6, 3). Columns
        // 4 and 35 lie just outside, as the right side is exclusive, and must stay white.
        RECT rect{5, 2, 35, 18};
        EXPECT_TRUE(DrawFrameControl(memory.dc(), &rect, DFC_BUTTON, c.state));
        // System colours come with red in the lowest byte, so they are converted before being
        // compared with a pixel.
        EXPECT_EQ(memory.colour(20, 10), gditest::asPixel(GetSysColor(c.face)));
        EXPECT_EQ(memory.colour(5, 2), gditest::asPixel(GetSysColor(c.outerTopLeft)));
        EXPECT_EQ(memory.colour(6, 3), gditest::asPixel(GetSysColor(c.innerTopLeft)));
        EXPECT_EQ(memory.colour(4, 10), white);
        EXPECT_EQ(memory.colour(35, 10), white);
    }
    MemoryDc memory(10, 10, white);
    RECT rect{0, 0, 10, 10};
    // Context, rectangle and state are all usable here, so the refusal is down to the control
    // type.
    EXPECT_FALSE(DrawFrameControl(memory.dc(), &rect, 3u, DFCS_BUTTONPUSH));
}

}
