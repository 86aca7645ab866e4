// Drop-down "COMBOBOX" windows on the display: the GTK combo box shows the
// entries and the selection; only the user's choice notifies the parent.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

#include "winapi/display/WidgetHost.h"
#include "winapi/user32.h"

#include <string>
#include <vector>

using namespace displaytest;

namespace {

// Passed in the menu argument, which holds the identifier for a child window. It comes back in the
// low word of WM_COMMAND's wParam.
constexpr UINT_PTR comboId = 1001;

// Gives each test a parent window with a drop-down list of three entries, the first one selected
// and the GTK widget already mapped. Tests change the list through window messages or real input,
// then compare the Win32 answers with the widget's state and the commands recorded for the parent.
class ComboBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_top = m_class.topLevel(RECT{100, 100, 500, 400});
        m_combo = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 20,
                                  20, 150, 300, m_top, reinterpret_cast<HMENU>(comboId), nullptr, nullptr);
        ASSERT_NE(m_combo, nullptr);
        SendMessageW(m_combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        for (const char16_t* text : {u"one", u"two", u"three"})
            SendMessageW(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(m_combo, CB_SETCURSEL, 0, 0);
        // The widget may not exist or be mapped yet when the window has been created, so messages
        // are pumped until it is; widget() relies on it.
        ASSERT_TRUE(pumpUntil([&] {
            GtkWidget* widget = winapi::display::hostedWidgetOf(m_combo);
            return widget && gtk_widget_get_mapped(widget);
        }));
        // Drops what the setup itself caused, so that the tests count only their own
        // notifications.
        testWindows().records.clear();
    }

    void TearDown() override
    {
        DestroyWindow(m_top);
        // The pointer keeps its position between tests, so it is moved off the area where the next
        // test's window opens.
        m_x.moveTo(1200, 1000);
        pumpPending();
    }

    GtkComboBox* widget() const { return GTK_COMBO_BOX(winapi::display::hostedWidgetOf(m_combo)); }

    std::vector<std::string> shownEntries() const
    {
        std::vector<std::string> entries;
        GtkTreeModel* model = gtk_combo_box_get_model(widget());
        GtkTreeIter iter;
        for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
             more = gtk_tree_model_iter_next(model, &iter)) {
            gchar* text = nullptr;
            // The model hands out a newly allocated copy of the string, which has to be freed
            // here, or null for an unset cell. The -1 ends the list of columns.
            gtk_tree_model_get(model, &iter, 0, &text, -1);
            entries.emplace_back(text ? text : "");
            g_free(text);
        }
        return entries;
    }

    // The CBN_SELCHANGE commands the parent got, each checked to name the
    // combo box.
    size_t selectionChanges() const
    {
        size_t count = 0;
        // The sender is checked for other notification codes too, although only CBN_SELCHANGE is
        // counted.
        for (const Record& record : recordsOf(m_top, WM_COMMAND)) {
            EXPECT_EQ(LOWORD(record.wParam), comboId);
            EXPECT_EQ(reinterpret_cast<HWND>(record.lParam), m_combo);
            if (HIWORD(record.wParam) == CBN_SELCHANGE)
                ++count;
        }
        return count;
    }

    TestWindowClass m_class{u"Test.ComboBox"};
    XTestInput m_x;
    HWND m_top = nullptr;
    HWND m_combo = nullptr;
};

TEST_F(ComboBox, keepsTheFieldsHeightAndShowsTheProgramsChangesSilently)
{
    RECT rect{};
    GetWindowRect(m_combo, &rect);
    EXPECT_EQ(rect.right - rect.left, 150);
    // The 300 asked include the drop-down list; the window is the field.
    EXPECT_LT(rect.bottom - rect.top, 40);
    EXPECT_GE(rect.bottom - rect.top, GetSystemMetrics(SM_CYVSCROLL));
    // The style sheet lets the combo box fit the field.
    gint minimum = 0;
    gint natural = 0;
    gtk_widget_get_preferred_height(GTK_WIDGET(widget()), &minimum, &natural);
    EXPECT_LE(minimum, rect.bottom - rect.top);

    EXPECT_EQ(shownEntries(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(gtk_combo_box_get_active(widget()), 0);
    EXPECT_EQ(SendMessageW(m_combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(gtk_combo_box_get_active(widget()), 2);
    // The answer is the number of entries left. Removing entry 0 moves the selected "three" from
    // index 2 to 1, and the widget has to follow.
    EXPECT_EQ(SendMessageW(m_combo, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(shownEntries(), (std::vector<std::string>{"two", "three"}));
    EXPECT_EQ(gtk_combo_box_get_active(widget()), 1);
    // Index 5 is past the end: the call reports an error and also clears the selection, which GTK
    // expresses as -1.
    EXPECT_EQ(SendMessageW(m_combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(m_combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(gtk_combo_box_get_active(widget()), -1);
    SendMessageW(m_combo, CB_RESETCONTENT, 0, 0);
    EXPECT_TRUE(shownEntries().empty());
    // Lets a notification still waiting in the queue arrive before the count is expected to be
    // zero.
    pumpPending();
    EXPECT_EQ(selectionChanges(), 0u);
}

TEST_F(ComboBox, tellsTheParentOfTheUsersChoice)
{
    RECT rect{};
    GetWindowRect(m_combo, &rect);
    m_x.moveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    m_x.click(1);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == m_combo; }));
    // Window focus alone is not enough: until the X keyboard focus has arrived as well, the
    // simulated keys could go elsewhere.
    ASSERT_TRUE(waitForKeyboard(m_x.display(), m_combo));
    // The popup opens with the selected entry; the next one is chosen.
    m_x.tap(XK_Down);
    m_x.tap(XK_Return);
    ASSERT_TRUE(pumpUntil([&] { return SendMessageW(m_combo, CB_GETCURSEL, 0, 0) == 1; }));
    // Pumps once more after the selection has changed, so that a duplicate notification would be
    // counted too.
    pumpPending();
    EXPECT_EQ(selectionChanges(), 1u);
    EXPECT_EQ(gtk_combo_box_get_active(widget()), 1);
}

}
