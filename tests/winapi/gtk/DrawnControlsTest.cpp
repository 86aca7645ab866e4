// The "STATIC" and "msctls_progress32" classes on the screen: what they
// draw, read back from the X server, and the clicks a static reports.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

#include "winapi/comctl32.h"

#include <optional>
#include <string_view>

using namespace displaytest;

namespace {

// Written as the screen shows it, 0x00RRGGBB. Its channels add up to 288, which isDark takes for
// ink, so an area must not be read while the parent still shows through it.
constexpr uint32_t parentColour = 0x2040C0;
constexpr uint32_t white = 0xFFFFFF;
constexpr int controlId = 5;

// The rows and columns that hold dark pixels.
struct Ink {
    // Edges are inclusive and relative to the area examined; -1 means that no ink was found.
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    // Runs of rows with ink, separated by rows without.
    int bands = 0;
};

// Dark means that the channels add up to less than 384, an average below 128. The lighter shades
// of smoothed glyph edges therefore do not count.
bool isDark(uint32_t colour)
{
    return ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 3 * 128;
}

// Scans from the top row down, so the first inked row fixes the top and each later one moves the
// bottom.
Ink inkOf(const ScreenArea& area)
{
    Ink ink;
    bool previousRowInked = false;
    for (int y = 0; y < area.height; ++y) {
        bool rowInked = false;
        for (int x = 0; x < area.width; ++x) {
            if (!isDark(area.at(x, y)))
                continue;
            rowInked = true;
            // The -1 needs its own case here because a minimum would keep it forever; for the
            // right edge the maximum replaces it by itself.
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
        }
        // A band is counted where ink begins after an empty row. Ink in rows 3 to 12 and 20 to 29
        // gives two bands, so lines of text can be counted as long as a blank row separates them.
        if (rowInked && !previousRowInked)
            ++ink.bands;
        previousRowInked = rowInked;
    }
    return ink;
}

// COLORREF (0x00BBGGRR) as the screen shows it (0x00RRGGBB).
uint32_t onScreen(COLORREF colour)
{
    // Swaps the red and blue bytes: pure red is 0x000000FF as a COLORREF and becomes 0x00FF0000.
    return static_cast<uint32_t>(GetRValue(colour)) << 16 | static_cast<uint32_t>(GetGValue(colour)) << 8
        | GetBValue(colour);
}

// Provides a coloured parent window on which tests place controls and then read the real screen.
// Painting reaches the display with a delay, so the helpers wait for a known pixel before they
// capture an area or go on to the next control.
class DrawnControls : public ::testing::Test {
protected:
    DrawnControls()
    {
        // The parent colours its statics black on white.
        testWindows().hook = [this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message != WM_CTLCOLORSTATIC)
                return false;
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            // The brush stays the fixture's property; the same one answers each request and is
            // deleted only in the destructor.
            result = reinterpret_cast<LRESULT>(m_whiteBrush);
            return true;
        };
        m_parent = m_class.topLevel(RECT{100, 100, 500, 400});
        testWindows().colours[m_parent] = parentColour;
    }
    ~DrawnControls() override
    {
        // The window and its controls go first, because the statics paint with the brush deleted
        // next.
        DestroyWindow(m_parent);
        DeleteObject(m_whiteBrush);
    }

    // The rectangle gives edges in the parent's client coordinates, from which width and height
    // are derived. Controls share one identifier, so tests with several of them tell them apart by
    // handle.
    HWND addControl(LPCWSTR className, LPCWSTR text, DWORD style, RECT rect)
    {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, m_parent,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(controlId)), nullptr, nullptr);
    }

    // The control's client area on the screen, once its corner shows
    // `corner`.
    std::optional<ScreenArea> shownArea(HWND control, uint32_t corner)
    {
        RECT client{};
        GetClientRect(control, &client);
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        if (!pumpUntil([&] { return screenPixel(m_x.display(), origin.x, origin.y) == corner; }))
            return std::nullopt;
        // A client rectangle starts at (0, 0), so its right and bottom serve as width and height.
        return screenArea(m_x.display(), origin.x, origin.y, client.right, client.bottom);
    }

    // The ink of a static of `style` showing `text` in `rect`.
    Ink staticInk(LPCWSTR text, DWORD style, RECT rect)
    {
        const HWND label = addControl(WC_STATICW, text, style, rect);
        const std::optional<ScreenArea> area = shownArea(label, white);
        DestroyWindow(label);
        // A control that never appeared is recorded as a failure here, and the caller then
        // receives an empty Ink instead of reading a missing area.
        EXPECT_TRUE(area.has_value());
        // The parent shows again where the static was before the next one.
        EXPECT_TRUE(
            pumpUntil([&] { return screenPixel(m_x.display(), 100 + rect.left, 100 + rect.top) == parentColour; }));
        return area ? inkOf(*area) : Ink{};
    }

    // In the font of a static without WM_SETFONT.
    int textWidth(std::u16string_view text) const
    {
        const HDC dc = GetDC(m_parent);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
        ReleaseDC(m_parent, dc);
        return extent.cx;
    }

    XTestInput m_x;
    TestWindowClass m_class{u"Test.DrawnControls"};
    // Default member initialisers run before the constructor's body, so the brush exists by the
    // time the hook can hand it out.
    HBRUSH m_whiteBrush = CreateSolidBrush(RGB(255, 255, 255));
    HWND m_parent = nullptr;
};

TEST_F(DrawnControls, staticAlignsEachLineByItsStyle)
{
    // The static is 300 pixels wide and the ink is measured from its left edge, hence the right
    // limit near 300 and the centre near 150.
    const RECT rect{10, 10, 310, 40};
    const Ink left = staticInk(u"WWWW", SS_LEFT, rect);
    const Ink centre = staticInk(u"WWWW", SS_CENTER, rect);
    const Ink right = staticInk(u"WWWW", SS_RIGHT, rect);
    ASSERT_GT(left.right, left.left);
    EXPECT_LE(left.left, 2);
    EXPECT_GE(right.right, 300 - 3);
    EXPECT_NEAR((centre.left + centre.right) / 2, 150, 3);
    // The same text, moved.
    EXPECT_EQ(right.right - right.left, left.right - left.left);
    EXPECT_EQ(centre.right - centre.left, left.right - left.left);
}

TEST_F(DrawnControls, staticWrapsWordsUnlessItMayNot)
{
    // Room for one "WW" but not for two.
    const int narrowWidth = (textWidth(u"WW") + textWidth(u"WW WW")) / 2;
    // The width lies halfway between one word and two, so each of the three words wraps onto its
    // own line and makes one band.
    const RECT narrow{10, 10, 10 + narrowWidth, 110};
    EXPECT_EQ(staticInk(u"WW WW WW", SS_LEFT, narrow).bands, 3);
    EXPECT_EQ(staticInk(u"WW WW WW", SS_RIGHT, narrow).bands, 3);
    EXPECT_EQ(staticInk(u"WW WW WW", SS_LEFTNOWORDWRAP, narrow).bands, 1);
    // Turning word wrap off does not suppress an explicit line break.
    EXPECT_EQ(staticInk(u"WW\nWW", SS_LEFTNOWORDWRAP, narrow).bands, 2);
    EXPECT_EQ(staticInk(u"WW WW WW", SS_LEFT, RECT{10, 10, 400, 110}).bands, 1);
}

TEST_F(DrawnControls, staticShowsAmpersandsOnlyWithNoPrefix)
{
    const RECT rect{10, 10, 310, 40};
    // With prefixes processed, four ampersands collapse into two, so their ink must be as wide as
    // two literal ones.
    const Ink literal = staticInk(u"&&&&", SS_NOPREFIX, rect);
    const Ink prefixed = staticInk(u"&&&&", 0, rect);
    const Ink two = staticInk(u"&&", SS_NOPREFIX, rect);
    ASSERT_GT(literal.right, 0);
    EXPECT_EQ(prefixed.right - prefixed.left, two.right - two.left) << "\"&&\" shows one \"&\"";
    EXPECT_GT(literal.right - literal.left, prefixed.right - prefixed.left);
}

TEST_F(DrawnControls, staticTakesItsColoursFromTheParent)
{
    const HWND label = addControl(WC_STATICW, u"", 0, RECT{10, 10, 110, 40});
    ASSERT_TRUE(shownArea(label, white).has_value());
    // A point in the middle of the static: with no text, white here shows that the parent's brush
    // filled the inside and not just the corner.
    EXPECT_EQ(screenPixel(m_x.display(), 100 + 60, 100 + 25), white);
    const std::vector<Record> asked = recordsOf(m_parent, WM_CTLCOLORSTATIC);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().lParam, reinterpret_cast<LPARAM>(label));
}

TEST_F(DrawnControls, staticReportsARealClickOnlyWithNotify)
{
    const HWND quiet = addControl(WC_STATICW, u"quiet", 0, RECT{10, 10, 110, 40});
    const HWND notifying = addControl(WC_STATICW, u"notifying", SS_NOTIFY, RECT{10, 60, 110, 90});
    // Both statics must be on the screen before the pointer moves, or a click could reach the bare
    // parent.
    ASSERT_TRUE(shownArea(quiet, white).has_value());
    ASSERT_TRUE(shownArea(notifying, white).has_value());
    // The click on the quiet static comes first, so it has been handled when
    // the second one's notification arrives.
    m_x.moveTo(100 + 50, 100 + 25);
    m_x.click(1);
    m_x.moveTo(100 + 50, 100 + 75);
    m_x.click(1);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(m_parent, WM_COMMAND).empty(); }));
    // Collects any further command before exactly one is demanded.
    pumpPending();
    const std::vector<Record> commands = recordsOf(m_parent, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(controlId, STN_CLICKED));
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(notifying));
    m_x.moveTo(1200, 1000);
}

TEST_F(DrawnControls, progressBarFillsItsShareFromTheLeft)
{
    const uint32_t done = onScreen(GetSysColor(COLOR_HIGHLIGHT));
    const uint32_t face = onScreen(GetSysColor(COLOR_BTNFACE));
    // With equal colours the pixel checks below could not tell the filled part from the rest.
    ASSERT_NE(done, face);
    // The bar is 102 pixels wide and starts at 110 on the screen. A one-pixel border on each side
    // leaves columns 111 to 210 for the share.
    const HWND bar = addControl(PROGRESS_CLASSW, nullptr, 0, RECT{10, 10, 112, 30});
    SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
    SendMessageW(bar, PBM_SETPOS, 250, 0);
    const std::optional<ScreenArea> area = shownArea(bar, onScreen(GetSysColor(COLOR_BTNSHADOW)));
    ASSERT_TRUE(area.has_value());
    // A 100-pixel inside: a quarter done.
    ASSERT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), 110 + 1 + 24, 120) == done; }));
    // 250 of 1000 fills 25 of the 100 columns, 111 to 135, so column 136 is the first one still in
    // the face colour.
    EXPECT_EQ(screenPixel(m_x.display(), 110 + 1 + 25, 120), face);
    EXPECT_EQ(screenPixel(m_x.display(), 110 + 1, 120), done);

    SendMessageW(bar, PBM_SETPOS, 1000, 0);
    EXPECT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), 110 + 100, 120) == done; }));
    // A range from 5 to 5 has no length to divide by; the full bar has to go back to empty.
    SendMessageW(bar, PBM_SETRANGE32, 5, 5);
    EXPECT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), 110 + 1, 120) == face; })) << "empty range";
}

}
