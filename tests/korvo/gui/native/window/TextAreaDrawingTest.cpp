// A text area's size agrees with what its "STATIC" control draws: as many
// lines of ink on the screen as the core counts for the control's width.
#include "TextControlFixture.h"

#include "korvo/gui/native/controls/CoreTextArea.h"
#include "korvo/gui/widgets/CTextArea.h"

// The X headers after the framework's, whose names their macros would trip on.
#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"
#include "support/display/XTestInput.h"

using korvo::P;
using korvo::gui::CTextArea;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::CCoreTextArea;
using namespace nativetest;

namespace {

constexpr uint32_t white = 0xFFFFFF;

bool isDark(uint32_t colour)
{
    return ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 3 * 128;
}

// The lowest row that holds a dark pixel; -1 for none.
int lowestInkRow(const displaytest::ScreenArea& area)
{
    for (int y = area.height - 1; y >= 0; --y) {
        for (int x = 0; x < area.width; ++x) {
            if (isDark(area.at(x, y)))
                return y;
        }
    }
    return -1;
}

class TextAreaDrawing : public TextControlTest {
protected:
    displaytest::XTestInput m_x;
};

TEST_F(TextAreaDrawing, drawsAsManyLinesAsItsHeightCounts)
{
    const P<CTextArea> area = addControl<CTextArea>("alpha beta gamma delta epsilon zeta");
    area->setTextColor(korvo::CColor(0x000000));
    area->setBackColor(korvo::CColor(0xFFFFFF));
    CCoreTextArea* core = coreAs<CCoreTextArea>(area.get());
    const HWND control = windowOf(area.get());
    const int line = fontHeight(control);
    ASSERT_GT(line, 0);
    const int word = textWidth(control, u"epsilon");
    // Every width fits in the frame, which is 400 pixels wide.
    for (const int width : {word, word + textWidth(control, u" zeta"), 3 * word, 380}) {
        core->invalidateLayout();
        core->setLayoutSize(SLayoutSize{width, 0, true, false});
        core->updateLayout(false);
        const int lines = core->getSizeLimit(1).height / line;
        core->setRect(korvo::CRect{10, 10, width, 8 * line});
        InvalidateRect(control, nullptr, TRUE);
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        // The corner is white once the control has painted at this size.
        ASSERT_TRUE(displaytest::pumpUntil([&] {
            return displaytest::screenPixel(m_x.display(), origin.x + width - 1, origin.y + 8 * line - 1) == white;
        }));
        UpdateWindow(control);
        const displaytest::ScreenArea shown =
            displaytest::screenArea(m_x.display(), origin.x, origin.y, width, 8 * line);
        // The last line's ink lies within that line's font height.
        const int lowest = lowestInkRow(shown);
        ASSERT_GE(lowest, 0);
        EXPECT_EQ(lowest / line + 1, lines) << "width " << width;
    }
}

}
