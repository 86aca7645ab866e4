// "EDIT" windows on the display: EN_CHANGE as Win32 sends it, typing
// through real keys, read-only controls and the multi-line text's line ends.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"
#include "winapi/display/WidgetHost.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace displaytest;
using winapi::display::hostedWidgetOf;

namespace {

// Passed to CreateWindowExW as the child's identifier. It comes back in the low word of a
// WM_COMMAND's wParam, where changes() looks for it.
constexpr UINT_PTR editId = 31;
constexpr DWORD multiLine = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;

// The keys released over a subclassed control, as the window messages the
// layer made of the keys GTK left alone.
WNDPROC editClassProcedure = nullptr;
// A window procedure has no argument for context of its own, so the list is global. keysHandled()
// empties it before each F5, or the release from an earlier call would end the wait at once.
std::vector<WPARAM> releasedKeys;

// Only notes the key and hands the message on, so the control reacts as it does without the
// subclassing.
LRESULT recordingEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYUP) {
        releasedKeys.push_back(wParam);
        wakePump();
    }
    return CallWindowProcW(editClassProcedure, window, message, wParam, lParam);
}

class EditControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = m_parentClass.topLevel(RECT{100, 100, 400, 300});
        // The parent has painted before a test puts a control in it. A failure here keeps
        // GoogleTest from running the test's body.
        ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[m_parent] > 0; }));
    }
    void TearDown() override
    {
        // Leaves the pointer far from the place at 100,100 where the next test opens its parent,
        // and handles what the move causes while the window class still exists.
        m_x.moveTo(1200, 1000);
        pumpPending();
    }

    // Creating the control and setting its font may already send WM_COMMAND to the parent. A test
    // that counts changes therefore clears the records after this call.
    HWND makeEdit(DWORD style, const char16_t* text = u"")
    {
        const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, text, WS_CHILD | WS_VISIBLE | style, 20, 20,
                                          200, 80, m_parent, reinterpret_cast<HMENU>(editId), nullptr, nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        UpdateWindow(m_parent);
        return edit;
    }

    // EN_CHANGE notifications the parent got from the control.
    size_t changes() const
    {
        size_t count = 0;
        // Counts from the last time the test cleared the records. The high word of wParam is the
        // notification code and the low word the control, so other notifications of the same
        // control are left out.
        for (const Record& record : recordsOf(m_parent, WM_COMMAND)) {
            if (HIWORD(record.wParam) == EN_CHANGE && LOWORD(record.wParam) == editId)
                ++count;
        }
        return count;
    }

    static std::u16string textOf(HWND window)
    {
        // Holds 63 characters and the terminator; a longer text would come back cut.
        char16_t buffer[64]{};
        GetWindowTextW(window, buffer, 64);
        return buffer;
    }

    // Gives the control the focus and types the keys.
    void type(HWND edit, std::initializer_list<KeySym> keys)
    {
        SetFocus(edit);
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() == edit; }));
        // XTest keys go to whichever window has the X server's keyboard focus, which can follow
        // GetFocus() later. Keys tapped before that would miss the control.
        ASSERT_TRUE(waitForKeyboard(m_x.display(), edit));
        pumpPending();
        // Returns without waiting for the keys to take effect. The caller waits, for a number of
        // changes or through keysHandled().
        for (const KeySym key : keys)
            m_x.tap(key);
    }

    // Types F5, which the widget leaves to the window, and waits for its
    // release: the keys typed before it have been handled.
    bool keysHandled(HWND edit)
    {
        releasedKeys.clear();
        // Subclassed just for this wait. Keys arrive in the order they were tapped, so once F5's
        // release is here, the earlier ones have been through the widget.
        editClassProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingEditProcedure)));
        m_x.tap(XK_F5);
        const bool handled = pumpUntil(
            [] { return std::find(releasedKeys.begin(), releasedKeys.end(), WPARAM{VK_F5}) != releasedKeys.end(); });
        // Put back after a timeout too, so a second call never stores the recording procedure as
        // its own predecessor, which would make it call itself without end.
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editClassProcedure));
        return handled;
    }

    XTestInput m_x;
    TestWindowClass m_parentClass{u"Test.EditControl.Parent"};
    HWND m_parent = nullptr;
};

// Win32 sends EN_CHANGE for WM_SETTEXT to a one-line control but not to one with ES_MULTILINE,
// hence one notification and none.
TEST_F(EditControl, settingTheTextNotifiesOnlyOneLineControls)
{
    const struct {
        DWORD style;
        size_t changes;
    } cases[] = {{ES_AUTOHSCROLL, 1}, {multiLine, 0}};
    for (const auto& each : cases) {
        const HWND edit = makeEdit(each.style);
        testWindows().records.clear();
        ASSERT_TRUE(SetWindowTextW(edit, u"new text"));
        // Lets a late notification arrive before the count, so that one too many is noticed as
        // well as one missing.
        pumpPending();
        EXPECT_EQ(changes(), each.changes) << each.style;
        EXPECT_EQ(textOf(edit), u"new text");
        for (const Record& command : recordsOf(m_parent, WM_COMMAND))
            EXPECT_EQ(command.lParam, reinterpret_cast<LPARAM>(edit));
        DestroyWindow(edit);
    }
}

TEST_F(EditControl, theWidgetShowsTheProgramsText)
{
    const HWND line = makeEdit(ES_AUTOHSCROLL, u"first");
    GtkWidget* entry = hostedWidgetOf(line);
    ASSERT_TRUE(entry && GTK_IS_ENTRY(entry));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "first");
    // The entry is read with no pumping in between: the new text has to be in the widget when
    // SetWindowTextW returns.
    SetWindowTextW(line, u"second");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "second");

    const HWND lines = makeEdit(multiLine, u"one\r\ntwo");
    GtkWidget* scrolled = hostedWidgetOf(lines);
    ASSERT_TRUE(scrolled && GTK_IS_BIN(scrolled));
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(scrolled));
    ASSERT_TRUE(view && GTK_IS_TEXT_VIEW(view));
    // The pair \r\n has to count as one line end: "one" and "two" make two lines, not three.
    EXPECT_EQ(gtk_text_buffer_get_line_count(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view))), 2);
    EXPECT_EQ(textOf(lines), u"one\r\ntwo") << "the program's line ends are kept";
}

TEST_F(EditControl, typingChangesTheTextAndNotifiesEachTime)
{
    const HWND edit = makeEdit(ES_AUTOHSCROLL);
    testWindows().records.clear();
    type(edit, {XK_a, XK_b});
    // Waiting for exactly two shows that both keys arrived. The second look after F5 shows that no
    // third notification trails behind.
    ASSERT_TRUE(pumpUntil([&] { return changes() == 2; }));
    EXPECT_EQ(textOf(edit), u"ab");
    // The user's change is no WM_SETTEXT and notifies once.
    ASSERT_TRUE(keysHandled(edit));
    EXPECT_EQ(changes(), 2u);
}

// Guards against one edit of the user that GTK makes in two steps (typing
// over a selection) being reported twice.
TEST_F(EditControl, typingOverASelectionNotifiesOnce)
{
    const HWND edit = makeEdit(ES_AUTOHSCROLL, u"old");
    SetFocus(edit);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == edit; }));
    // Selects from the start to the end, which -1 stands for. Typing x then deletes "old" and
    // inserts "x", two changes for GTK but one for the program.
    gtk_editable_select_region(GTK_EDITABLE(hostedWidgetOf(edit)), 0, -1);
    ASSERT_TRUE(waitForKeyboard(m_x.display(), edit));
    testWindows().records.clear();
    m_x.tap(XK_x);
    // Waits for F5 and not for a count of one, since a wrong second notification could come just
    // after the first.
    ASSERT_TRUE(keysHandled(edit));
    EXPECT_EQ(textOf(edit), u"x");
    EXPECT_EQ(changes(), 1u);
}

TEST_F(EditControl, theUsersNewLinesArePairs)
{
    const HWND edit = makeEdit(multiLine);
    testWindows().records.clear();
    type(edit, {XK_a, XK_Return, XK_b});
    // Return adds two characters, \r and \n, yet counts as one change: a, Return and b make three.
    ASSERT_TRUE(pumpUntil([&] { return changes() == 3; }));
    EXPECT_EQ(textOf(edit), u"a\r\nb");
}

TEST_F(EditControl, readOnlyRefusesTypingButTakesTheProgramsText)
{
    const struct {
        DWORD style;
        size_t programChanges;
    } cases[] = {{ES_AUTOHSCROLL, 1}, {multiLine, 0}};
    for (const auto& each : cases) {
        const HWND edit = makeEdit(each.style, u"kept");
        EXPECT_EQ(SendMessageW(edit, EM_SETREADONLY, TRUE, 0), TRUE);
        EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
        testWindows().records.clear();
        type(edit, {XK_x, XK_y});
        // Refused keys leave nothing to wait for, so F5 is the only sign that x and y were handled
        // before the text is compared.
        ASSERT_TRUE(keysHandled(edit));
        EXPECT_EQ(textOf(edit), u"kept") << each.style;
        EXPECT_EQ(changes(), 0u) << each.style;

        SetWindowTextW(edit, u"set");
        EXPECT_EQ(textOf(edit), u"set");
        EXPECT_EQ(changes(), each.programChanges);

        SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
        EXPECT_FALSE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
        // Drops the notification that SetWindowTextW caused in the one-line case, which would
        // otherwise pass for the one z must cause. The focus is still there from type().
        testWindows().records.clear();
        m_x.tap(XK_z);
        EXPECT_TRUE(pumpUntil([&] { return changes() == 1; })) << each.style;
        DestroyWindow(edit);
    }
}

TEST_F(EditControl, multiLineScrollingFollowsTheWindowsScrollBar)
{
    std::u16string text;
    for (int line = 0; line < 40; ++line)
        text += u"line\r\n";
    const HWND edit = makeEdit(multiLine, text.c_str());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // The text is taller than the control: the bar's range says so, once
    // the view has laid enough of it out.
    ASSERT_TRUE(pumpUntil([&] {
        GetScrollInfo(edit, SB_VERT, &info);
        // nMax is the last position, so the range is nMax + 1 long. More than three pages leave
        // room for a page up from the bottom: with a page of 70 and a range of 220, the bottom is
        // 150 and a page up gives 80, well clear of the top.
        return info.nPage > 0 && info.nMax + 1 > 3 * static_cast<int>(info.nPage);
    }));
    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(hostedWidgetOf(edit)));
    // GTK's upper is the end of the range, one past the last position, hence nMax + 1.
    EXPECT_EQ(static_cast<int>(gtk_adjustment_get_upper(adjustment)), info.nMax + 1);

    SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    GetScrollInfo(edit, SB_VERT, &info);
    const int page = static_cast<int>(info.nPage);
    // The highest position that still fills the page: range less page, not nMax itself.
    const int bottom = info.nMax + 1 - page;
    EXPECT_EQ(info.nPos, bottom);
    EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), bottom);

    SendMessageW(edit, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), bottom - page);
    EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), bottom - page);
}

TEST_F(EditControl, keepsTheFontItIsGiven)
{
    const HWND edit = makeEdit(ES_AUTOHSCROLL);
    // makeEdit() has set this font, and the control must give back the same handle.
    EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
}

}
