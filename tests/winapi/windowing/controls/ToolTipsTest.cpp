/*
 * Follows a tooltip window's tools from adding one, through reading and replacing its text, to a
 * new window that starts empty. toolOf fills the structure that names a tool, and textOf sends the
 * same structure with a buffer to get the text back. The test's steps run in order on one tooltip
 * window and depend on what the earlier ones stored.
 */
#include "support/QueueTestSupport.h"

#include "winapi/comctl32.h"

#include <gtest/gtest.h>

using namespace queuetest;

namespace {

TOOLINFOW toolOf(HWND tool, LPWSTR text)
{
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    // With TTF_IDISHWND the uId is a window handle, so the tool is identified by its own window.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    return info;
}

std::u16string textOf(HWND toolTip, HWND tool)
{
    // Sixteen units leave room for 15 characters. The zeroed buffer gives an empty string when no
    // text is written.
    char16_t buffer[16]{};
    TOOLINFOW info = toolOf(tool, buffer);
    SendMessageW(toolTip, TTM_GETTEXTW, 16, reinterpret_cast<LPARAM>(&info));
    return buffer;
}

TEST(ToolTips, keepATextPerToolUntilTheToolTipWindowGoes)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.ToolTips.Tools");
        const HWND tool = windowClass.create(nullptr);
        const HWND toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                                             0, 0, 0, 0, tool, nullptr, nullptr, nullptr);
        ASSERT_NE(toolTip, nullptr);
        EXPECT_FALSE(IsWindowVisible(toolTip));
        std::u16string text = u"first";
        TOOLINFOW info = toolOf(tool, text.data());
        EXPECT_TRUE(SendMessageW(toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(SendMessageW(toolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
        EXPECT_EQ(textOf(toolTip, tool), u"first");

        text = u"a longer second text";
        // The longer text may have moved the string's storage, so the pointer is taken again.
        info.lpszText = text.data();
        SendMessageW(toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        // Cut to the room given.
        EXPECT_EQ(textOf(toolTip, tool), u"a longer second");

        // -1 means that no width was set; the next call answers with the 10000 stored here.
        EXPECT_EQ(SendMessageW(toolTip, TTM_SETMAXTIPWIDTH, 0, 10000), -1);
        EXPECT_EQ(SendMessageW(toolTip, TTM_SETMAXTIPWIDTH, 0, 300), 10000);

        TOOLINFOW byId = info;
        // Without the flag uId is no longer a window handle, and such a tool is refused.
        byId.uFlags = 0;
        EXPECT_FALSE(SendMessageW(toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&byId)));

        DestroyWindow(toolTip);
        const HWND again =
            CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, 0, 0, 0, 0, 0, tool, nullptr, nullptr, nullptr);
        EXPECT_EQ(SendMessageW(again, TTM_GETTOOLCOUNT, 0, 0), 0);
        EXPECT_EQ(textOf(again, tool), u"");
        DestroyWindow(again);
        DestroyWindow(tool);
    });
}

}
