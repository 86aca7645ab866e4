// Tool tips on the display: a tool's text is the GTK tooltip of its box,
// also when the tool shows only after the text was set.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"

#include "winapi/comctl32.h"
#include "winapi/display/NativeWindows.h"

#include <string>

using namespace displaytest;

namespace {

std::string tooltipOf(HWND tool)
{
    const winapi::NativeWindow* native = winapi::display::nativeOf(tool);
    if (!native)
        return "<no native window>";
    gchar* text = gtk_widget_get_tooltip_text(native->box);
    const std::string result = text ? text : "";
    g_free(text);
    return result;
}

void setTip(HWND toolTip, HWND tool, std::u16string text, UINT message)
{
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text.data();
    SendMessageW(toolTip, message, 0, reinterpret_cast<LPARAM>(&info));
}

TEST(ToolTips, showAsTheToolsGtkTooltip)
{
    TestWindowClass windowClass(u"Test.ToolTip.Shown");
    const HWND top = windowClass.topLevel(RECT{40, 40, 240, 190});
    const HWND shown = windowClass.child(top, RECT{10, 10, 60, 60});
    const HWND hidden = windowClass.child(top, RECT{70, 10, 120, 60}, WS_CHILD);
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[shown] > 0; }));

    const HWND toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                                         0, 0, top, nullptr, nullptr, nullptr);
    setTip(toolTip, shown, u"Größe", TTM_ADDTOOLW);
    EXPECT_EQ(tooltipOf(shown), "Größe");
    setTip(toolTip, hidden, u"later", TTM_ADDTOOLW);
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(tooltipOf(hidden), "later");
    setTip(toolTip, shown, u"changed", TTM_UPDATETIPTEXTW);
    EXPECT_EQ(tooltipOf(shown), "changed");

    DestroyWindow(toolTip);
    EXPECT_EQ(tooltipOf(shown), "");
    EXPECT_EQ(tooltipOf(hidden), "");
    DestroyWindow(top);
}

}
