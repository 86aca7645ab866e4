// The "STATIC" class's messages, without a display.
#include "support/QueueTestSupport.h"

#include "winapi/user32.h"

#include <gtest/gtest.h>

using namespace queuetest;

namespace {

// For a child window the menu argument carries the control's ID. 1234 comes back in the low word
// of wParam when the control sends WM_COMMAND.
HWND makeStatic(HWND parent, DWORD style)
{
    return CreateWindowExW(0, WC_STATICW, u"text", WS_CHILD | style, 0, 0, 80, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(1234)), nullptr, nullptr);
}

// Picks the WM_COMMAND messages to this parent out of the shared record and leaves out whatever
// else was recorded. The result is a copy, in order of arrival.
std::vector<Received> commandsTo(HWND parent)
{
    std::vector<Received> commands;
    for (const Received& each : received) {
        if (each.window == parent && each.message == WM_COMMAND)
            commands.push_back(each);
    }
    return commands;
}

TEST(StaticControl, keepsTheFontItIsGiven)
{
    onFreshThread([] {
        RegisteredClass parentClass(u"Test.StaticControl.Font");
        const HWND parent = parentClass.create(nullptr);
        const HWND label = makeStatic(parent, 0);
        ASSERT_NE(label, nullptr);
        // A new control answers 0 until it is given a font, and setting a null font brings it back
        // to that.
        EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), 0);
        const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
        SendMessageW(label, WM_SETFONT, 0, 0);
        EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), 0);
        DestroyWindow(parent);
    });
}

TEST(StaticControl, tellsTheParentOfClicksOnlyWithNotify)
{
    onFreshThread([] {
        RegisteredClass parentClass(u"Test.StaticControl.Notify");
        const HWND parent = parentClass.create(nullptr);
        const HWND quiet = makeStatic(parent, 0);
        const HWND notifying = makeStatic(parent, SS_NOTIFY);
        // Drops what creating the windows recorded, so only the clicks below count.
        received.clear();

        SendMessageW(quiet, WM_LBUTTONUP, 0, 0);
        EXPECT_TRUE(commandsTo(parent).empty());

        // The button's release alone counts as a click; no press has to come before it.
        SendMessageW(notifying, WM_LBUTTONUP, 0, 0);
        SendMessageW(notifying, WM_LBUTTONDBLCLK, 0, 0);
        const std::vector<Received> commands = commandsTo(parent);
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].wParam, MAKEWPARAM(1234, STN_CLICKED));
        // Both children have the ID 1234, so only the window handle in lParam tells which of them
        // sent the command.
        EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(notifying));
        EXPECT_EQ(commands[1].wParam, MAKEWPARAM(1234, STN_DBLCLK));
        DestroyWindow(parent);
    });
}

TEST(StaticControl, keepsItsTextAsTheWindowText)
{
    onFreshThread([] {
        RegisteredClass parentClass(u"Test.StaticControl.Text");
        const HWND parent = parentClass.create(nullptr);
        const HWND label = makeStatic(parent, SS_NOPREFIX);
        ASSERT_TRUE(SetWindowTextW(label, u"A & B"));
        char16_t buffer[16]{};
        // The returned length leaves out the terminator: "A & B" has 5 characters, and the
        // ampersand is kept as given.
        EXPECT_EQ(GetWindowTextW(label, buffer, 16), 5);
        EXPECT_EQ(std::u16string(buffer), u"A & B");
        DestroyWindow(parent);
    });
}

}
