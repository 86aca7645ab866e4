// "BUTTON" windows on the display: their GTK widgets follow the window, and
// real input clicks them through the layer's routing.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"
#include "winapi/display/WidgetHost.h"

#include <string>

using namespace displaytest;
using winapi::display::hostedWidgetOf;

namespace {

// Checks that "BUTTON" windows and the GTK widgets behind them stay in step, in kind, place,
// state, label, font and colours, and that input on them notifies the parent. Each test makes
// buttons under the fixture's parent window, whose recorded WM_COMMAND messages serve as the log
// of clicks, and most look up the widget with hostedWidgetOf. Effects of real X input are awaited
// by pumping, while the results of direct calls such as MoveWindow are read from the widget at
// once. The records and the message hook are shared state, so a test that sets a hook takes it out
// again before its captured locals end.
constexpr UINT_PTR buttonId = 77;
// The button's place in its top-level window at (100, 100).
constexpr RECT buttonRect{20, 30, 120, 60};
// The middle of the button, (20 + 120) / 2 = 70 and (30 + 60) / 2 = 45, moved by the parent's
// corner: (170, 145) on the screen.
constexpr POINT buttonCentre{100 + 70, 100 + 45};

class HostedButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = m_parentClass.topLevel(RECT{100, 100, 400, 300});
        ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[m_parent] > 0; }));
    }
    void TearDown() override
    {
        // A test that stopped between press and release may leave the capture set. The pointer
        // then leaves the buttons' place, so that the next test starts without it over a button.
        ReleaseCapture();
        m_x.moveTo(1200, 1000);
        pumpPending();
    }

    HWND makeButton(DWORD type, const char16_t* text = u"Press", RECT rect = buttonRect)
    {
        // The size is the difference of the edges, 100 by 30 for the default rectangle. For a
        // child window the menu argument carries the control's id, which comes back in WM_COMMAND.
        const HWND button = CreateWindowExW(0, u"BUTTON", text, WS_CHILD | WS_VISIBLE | type, rect.left, rect.top,
                                            rect.right - rect.left, rect.bottom - rect.top, m_parent,
                                            reinterpret_cast<HMENU>(buttonId), nullptr, nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        UpdateWindow(m_parent);
        return button;
    }

    // The notification codes the parent got from the button so far.
    std::vector<UINT> notifications() const
    {
        // WM_COMMAND packs the notification code in the high word and the control id in the low
        // word. The list covers everything since the records were last cleared.
        std::vector<UINT> codes;
        for (const Record& record : recordsOf(m_parent, WM_COMMAND))
            codes.push_back(HIWORD(record.wParam));
        return codes;
    }
    bool notified(size_t count)
    {
        // Waits for at least this many, so callers compare the whole list afterwards to catch a
        // surplus notification.
        return pumpUntil([&] { return notifications().size() >= count; });
    }

    // GTK's push, check and radio buttons are all bins, whose single child is the label here.
    static GtkWidget* labelOf(GtkWidget* widget) { return gtk_bin_get_child(GTK_BIN(widget)); }

    XTestInput m_x;
    TestWindowClass m_parentClass{u"Test.HostedButton.Parent"};
    HWND m_parent = nullptr;
};

TEST_F(HostedButton, eachKindGetsItsWidgetAndOwnerDrawnNone)
{
    struct Case {
        DWORD type;
        GType widgetType;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, GTK_TYPE_BUTTON},
        {BS_AUTOCHECKBOX, GTK_TYPE_CHECK_BUTTON},
        {BS_CHECKBOX, GTK_TYPE_CHECK_BUTTON},
        {BS_RADIOBUTTON, GTK_TYPE_RADIO_BUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const HWND button = makeButton(c.type);
        GtkWidget* widget = hostedWidgetOf(button);
        ASSERT_NE(widget, nullptr);
        // Compares the exact type: a GTK radio button is also a check button and a button, so an
        // "is a" test would let the wrong kind pass.
        EXPECT_EQ(G_OBJECT_TYPE(widget), c.widgetType);
        DestroyWindow(button);
    }
    const HWND drawn = makeButton(BS_OWNERDRAW);
    EXPECT_EQ(hostedWidgetOf(drawn), nullptr);
}

TEST_F(HostedButton, widgetFollowsTheWindowsPlaceVisibilityAndEnabledState)
{
    const HWND button = makeButton(BS_PUSHBUTTON);
    GtkWidget* widget = hostedWidgetOf(button);
    ASSERT_NE(widget, nullptr);
    GtkAllocation allocation{};
    gtk_widget_get_allocation(widget, &allocation);
    EXPECT_EQ(allocation.width, 100);
    EXPECT_EQ(allocation.height, 30);
    EXPECT_TRUE(gtk_widget_is_visible(widget));
    EXPECT_TRUE(gtk_widget_is_sensitive(widget));

    MoveWindow(button, 10, 10, 140, 44, TRUE);
    // Read without pumping, so the widget must have its new allocation by the time MoveWindow
    // returns.
    gtk_widget_get_allocation(widget, &allocation);
    EXPECT_EQ(allocation.width, 140);
    EXPECT_EQ(allocation.height, 44);

    // Below its minimum the widget keeps its minimum (GTK would lay its
    // parts out at negative sizes); the window stays as small as asked.
    MoveWindow(button, 10, 10, 2, 2, TRUE);
    GtkRequisition minimum{};
    gtk_widget_get_preferred_size(widget, &minimum, nullptr);
    gtk_widget_get_allocation(widget, &allocation);
    // Makes sure that 2 really is below the minimum; otherwise the comparisons after it would not
    // exercise the clamping.
    EXPECT_GT(minimum.width, 2);
    EXPECT_EQ(allocation.width, minimum.width);
    EXPECT_EQ(allocation.height, minimum.height);
    RECT small{};
    GetClientRect(button, &small);
    EXPECT_EQ(small.right, 2);
    EXPECT_EQ(small.bottom, 2);
    MoveWindow(button, 10, 10, 140, 44, TRUE);

    ShowWindow(button, SW_HIDE);
    EXPECT_FALSE(gtk_widget_is_visible(widget));
    ShowWindow(button, SW_SHOW);
    EXPECT_TRUE(gtk_widget_is_visible(widget));

    EnableWindow(button, FALSE);
    EXPECT_FALSE(gtk_widget_is_sensitive(widget));
    EnableWindow(button, TRUE);
    EXPECT_TRUE(gtk_widget_is_sensitive(widget));

    DestroyWindow(button);
    // The handle is stale by now, and looking it up must yield null rather than the old widget.
    EXPECT_EQ(hostedWidgetOf(button), nullptr);
}

TEST_F(HostedButton, labelShowsAmpersandPrefixesAsTheLayerDraws)
{
    struct Case {
        const char16_t* text;
        const char* shown;
        guint mnemonic;
    };
    // A doubled ampersand shows as one and a single one marks the mnemonic, reported in lower
    // case. An underscore, GTK's own mnemonic mark, must stay literal. GDK_KEY_VoidSymbol means no
    // mnemonic, so the third case also shows that the "s" of the second is gone.
    const Case cases[] = {
        {u"Fish && Chips", "Fish & Chips", GDK_KEY_VoidSymbol},
        {u"&Save", "Save", GDK_KEY_s},
        {u"snake_case", "snake_case", GDK_KEY_VoidSymbol},
        {u"", "", GDK_KEY_VoidSymbol},
    };
    const HWND button = makeButton(BS_PUSHBUTTON, u"first");
    GtkWidget* widget = hostedWidgetOf(button);
    ASSERT_NE(widget, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SetWindowTextW(button, c.text);
        // Fetched anew for each text, so the check does not depend on the label widget surviving a
        // change of text.
        GtkWidget* label = labelOf(widget);
        ASSERT_TRUE(GTK_IS_LABEL(label));
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), c.shown);
        EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(label)), c.mnemonic);
    }
}

TEST_F(HostedButton, clickingWithTheMouseNotifiesAndTogglesTheAutomaticCheckBox)
{
    struct Case {
        DWORD type;
        bool toggles;
    };
    // BS_RADIOBUTTON is not automatic: a click only notifies, and the parent would have to set the
    // check. The GTK widget must therefore not keep a toggle of its own.
    const Case cases[] = {{BS_PUSHBUTTON, false}, {BS_AUTOCHECKBOX, true}, {BS_RADIOBUTTON, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        testWindows().records.clear();
        const HWND button = makeButton(c.type);
        GtkWidget* widget = hostedWidgetOf(button);
        ASSERT_NE(widget, nullptr);
        m_x.moveTo(buttonCentre.x, buttonCentre.y);
        m_x.press(1);
        // The capture shows that the window has handled the press. Until the release the widget
        // only looks pressed, and the parent must have heard nothing.
        ASSERT_TRUE(pumpUntil([&] { return GetCapture() == button; }));
        EXPECT_TRUE(gtk_widget_get_state_flags(widget) & GTK_STATE_FLAG_ACTIVE);
        EXPECT_TRUE(notifications().empty());
        m_x.release(1);
        ASSERT_TRUE(notified(1));
        EXPECT_EQ(notifications(), std::vector<UINT>{BN_CLICKED});
        EXPECT_EQ(recordsOf(m_parent, WM_COMMAND).front().lParam, reinterpret_cast<LPARAM>(button));
        EXPECT_EQ(LOWORD(recordsOf(m_parent, WM_COMMAND).front().wParam), buttonId);
        EXPECT_FALSE(gtk_widget_get_state_flags(widget) & GTK_STATE_FLAG_ACTIVE);
        const bool checked = SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
        EXPECT_EQ(checked, c.toggles);
        // A push button's widget has no active state to read, so only the check and radio buttons
        // are compared.
        if (GTK_IS_TOGGLE_BUTTON(widget)) {
            EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) != FALSE, c.toggles);
        }
        DestroyWindow(button);
        // The next button is made at the same place; the pointer leaves first so that it has to
        // enter that one afresh.
        m_x.moveTo(1200, 1000);
        pumpPending();
    }
}

TEST_F(HostedButton, aPressDraggedOutOfTheButtonDoesNotClick)
{
    const HWND button = makeButton(BS_PUSHBUTTON);
    GtkWidget* widget = hostedWidgetOf(button);
    m_x.moveTo(buttonCentre.x, buttonCentre.y);
    m_x.press(1);
    ASSERT_TRUE(pumpUntil([&] { return GetCapture() == button; }));
    // At (370, 145) the pointer is right of the button, which ends at 220, but still over the
    // parent. The capture keeps the motion going to the button.
    m_x.moveTo(buttonCentre.x + 200, buttonCentre.y);
    ASSERT_TRUE(pumpUntil([&] { return !(gtk_widget_get_state_flags(widget) & GTK_STATE_FLAG_ACTIVE); }));
    m_x.release(1);
    // Loss of the capture shows that the release was handled. Pumping once more lets a wrongly
    // posted click arrive before its absence is checked.
    ASSERT_TRUE(pumpUntil([&] { return GetCapture() == nullptr; }));
    pumpPending();
    EXPECT_TRUE(notifications().empty());
}

TEST_F(HostedButton, programmaticCheckShowsInTheWidgetWithoutNotifying)
{
    for (DWORD type : {BS_AUTOCHECKBOX, BS_RADIOBUTTON}) {
        SCOPED_TRACE(type);
        const HWND button = makeButton(type);
        GtkWidget* widget = hostedWidgetOf(button);
        ASSERT_NE(widget, nullptr);
        // A GTK radio button alone in its group starts out active, so an unchecked one takes
        // deliberate work by the layer.
        EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));
        SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));
        // A radio button can be deselected too.
        SendMessageW(button, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));
        DestroyWindow(button);
    }
    // GTK emits its signals for changes made by the program as well; none of them may reach the
    // parent as a click.
    EXPECT_TRUE(notifications().empty());
}

TEST_F(HostedButton, spaceOnTheFocusedButtonClicks)
{
    const HWND button = makeButton(BS_AUTOCHECKBOX);
    SetFocus(button);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == button; }));
    // The focus reported by GetFocus and the X server's keyboard focus are separate. The key tap
    // goes by the latter, so both are awaited.
    ASSERT_TRUE(waitForKeyboard(m_x.display(), button));
    m_x.tap(XK_space);
    ASSERT_TRUE(notified(1));
    EXPECT_EQ(notifications(), std::vector<UINT>{BN_CLICKED});
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(HostedButton, fontComesFromWmSetFont)
{
    const HWND button = makeButton(BS_PUSHBUTTON);
    GtkWidget* label = labelOf(hostedWidgetOf(button));
    ASSERT_NE(label, nullptr);
    const auto sizeWith = [&](LONG height) {
        LOGFONTW description{};
        description.lfHeight = height;
        description.lfWeight = FW_BOLD;
        // Twelve characters are the whole name. copy adds no terminator; the zeroed structure
        // supplies it.
        std::u16string_view(u"DejaVu Serif").copy(description.lfFaceName, 12);
        const HFONT font = CreateFontIndirectW(&description);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        PangoFontDescription* shown = nullptr;
        GtkStyleContext* context = gtk_widget_get_style_context(label);
        // The description handed back is a copy that the caller has to free, and the null ends the
        // argument list.
        gtk_style_context_get(context, gtk_style_context_get_state(context), "font", &shown, nullptr);
        EXPECT_STREQ(pango_font_description_get_family(shown), "DejaVu Serif");
        EXPECT_EQ(pango_font_description_get_weight(shown), PANGO_WEIGHT_BOLD);
        const int size = pango_font_description_get_size(shown);
        pango_font_description_free(shown);
        // The button does not own the font, so it is told to drop it before the font is deleted.
        SendMessageW(button, WM_SETFONT, 0, FALSE);
        DeleteObject(font);
        return size;
    };
    // A negative height means the character height without the internal leading, so -20 must come
    // out at exactly twice the size of -10.
    const int small = sizeWith(-10);
    const int large = sizeWith(-20);
    EXPECT_GT(small, 0);
    EXPECT_EQ(large, 2 * small);
}

TEST_F(HostedButton, coloursComeFromTheParentsAnswer)
{
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Set before the button exists, so that even its first question about colours gets this
    // answer: the text colour through the device context in wParam, the background as the returned
    // brush.
    testWindows().hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (window != m_parent || message != WM_CTLCOLORBTN)
            return false;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
        result = reinterpret_cast<LRESULT>(red);
        return true;
    };
    const HWND button = makeButton(BS_PUSHBUTTON);
    GtkWidget* widget = hostedWidgetOf(button);
    ASSERT_NE(widget, nullptr);
    InvalidateRect(button, nullptr, TRUE);
    // Inside the border, half-way down the face.
    const POINT face{100 + buttonRect.left + 4, 100 + buttonRect.top + 15};
    // screenPixel has red in the high byte, whereas a COLORREF made by RGB has it in the low one.
    EXPECT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), face.x, face.y) == 0xFF0000u; }));
    GdkRGBA text{};
    GtkStyleContext* context = gtk_widget_get_style_context(labelOf(widget));
    gtk_style_context_get_color(context, gtk_style_context_get_state(context), &text);
    EXPECT_EQ(text.red, 0.0);
    // GdkRGBA channels run from 0 to 1, so the blue of 255 reads as 1.0.
    EXPECT_EQ(text.blue, 1.0);
    // The order matters: the button goes while its brush is still valid, then the hook, which
    // refers to the local brush variable, and last the brush itself.
    DestroyWindow(button);
    testWindows().hook = nullptr;
    DeleteObject(red);
}

TEST_F(HostedButton, styleSheetKeepsWidgetsWithinTheMetricsFrames)
{
    // What a widget adds to its label fits in what the metrics add to the
    // text: a push button 2 x SM_CXEDGE + 8 by 2 x SM_CYEDGE + 3, a check
    // mark SM_CXSMICON + 4 wide and at least SM_CYSMICON high.
    struct Case {
        DWORD type;
        int width;
        int height;
        int atLeastHeight;
    };
    // The height limit is the larger of label plus extra and the floor. A push button has floor 0,
    // so only the extra counts; the check marks add nothing to the label but may be as high as the
    // small icon.
    const Case cases[] = {
        {BS_PUSHBUTTON, 2 * GetSystemMetrics(SM_CXEDGE) + 8, 2 * GetSystemMetrics(SM_CYEDGE) + 3, 0},
        {BS_AUTOCHECKBOX, GetSystemMetrics(SM_CXSMICON) + 4, 0, GetSystemMetrics(SM_CYSMICON)},
        {BS_RADIOBUTTON, GetSystemMetrics(SM_CXSMICON) + 4, 0, GetSystemMetrics(SM_CYSMICON)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const HWND button = makeButton(c.type, u"Cancel");
        GtkWidget* widget = hostedWidgetOf(button);
        ASSERT_NE(widget, nullptr);
        GtkRequisition whole{};
        GtkRequisition label{};
        // The second argument would receive the minimum size and the third the natural one; the
        // frame is measured on natural sizes.
        gtk_widget_get_preferred_size(widget, nullptr, &whole);
        gtk_widget_get_preferred_size(labelOf(widget), nullptr, &label);
        EXPECT_LE(whole.width - label.width, c.width);
        EXPECT_LE(whole.height, std::max(label.height + c.height, c.atLeastHeight));
        // Narrower than its text, the label is cut short rather than
        // widening the widget.
        GtkRequisition minimum{};
        gtk_widget_get_preferred_size(widget, &minimum, nullptr);
        EXPECT_LT(minimum.width, whole.width);
        DestroyWindow(button);
    }
}

TEST_F(HostedButton, ownerDrawnButtonIsPaintedByItsParentInItsState)
{
    std::vector<UINT> states;
    // Paints green at rest and blue while selected, so the screen shows which state was asked for,
    // and keeps each state for the check at the end.
    testWindows().hook = [&](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (window != m_parent || message != WM_DRAWITEM)
            return false;
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        states.push_back(item->itemState);
        const HBRUSH brush = CreateSolidBrush((item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0));
        FillRect(item->hDC, &item->rcItem, brush);
        DeleteObject(brush);
        result = TRUE;
        return true;
    };
    const HWND button = makeButton(BS_OWNERDRAW);
    EXPECT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), buttonCentre.x, buttonCentre.y) == 0x00FF00u; }));
    m_x.moveTo(buttonCentre.x, buttonCentre.y);
    m_x.press(1);
    EXPECT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), buttonCentre.x, buttonCentre.y) == 0x0000FFu; }));
    m_x.release(1);
    ASSERT_TRUE(notified(1));
    EXPECT_EQ(notifications(), std::vector<UINT>{BN_CLICKED});
    // Green again proves that the release caused a repaint, not just a notification.
    EXPECT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), buttonCentre.x, buttonCentre.y) == 0x00FF00u; }));
    // One drawing must have had exactly these two bits, selected and focused, since the press also
    // gives the button the focus. Others may differ, as the button is drawn before and after it
    // too.
    EXPECT_TRUE(std::find(states.begin(), states.end(), UINT{ODS_SELECTED | ODS_FOCUS}) != states.end());
    DestroyWindow(button);
    testWindows().hook = nullptr;
}

}
