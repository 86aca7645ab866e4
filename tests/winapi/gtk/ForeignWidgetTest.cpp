// A widget of another toolkit shown over a child window: it leaves its old
// parent, sits at the client rectangle, passes the focus both ways, keeps
// its keys (Tab and the window's menu keys excepted) while the key table
// follows them, and outlives the window unharmed.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"
#include "winapi/linux.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <string>
#include <vector>

using namespace displaytest;

namespace {

// What GTK does with an event when nobody set a handler.
void gtkOwnHandler(GdkEvent* event, gpointer)
{
    gtk_main_do_event(event);
}

class ForeignWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = m_class.topLevel(RECT{100, 100, 400, 300});
        ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[m_parent] > 0; }));
        m_host = m_class.child(m_parent, RECT{20, 30, 220, 130});
        // As another toolkit keeps its widgets: in a container of its own.
        m_oldParent = gtk_offscreen_window_new();
        m_entry = gtk_entry_new();
        g_object_ref(m_entry);
        gtk_container_add(GTK_CONTAINER(m_oldParent), m_entry);
        gtk_widget_show(m_entry);
    }
    void TearDown() override
    {
        m_x.moveTo(1200, 1000);
        if (IsWindow(m_host))
            DestroyWindow(m_host);
        gtk_widget_destroy(m_entry);
        g_object_unref(m_entry);
        gtk_widget_destroy(m_oldParent);
        pumpPending();
    }

    // The entry hosted, focused and holding the X keyboard; no records yet.
    void hostTheEntryHoldingTheKeyboard()
    {
        ASSERT_TRUE(winapi::hostForeignWidget(m_host, m_entry));
        ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(m_entry) != FALSE; }));
        SetFocus(m_host);
        ASSERT_TRUE(pumpUntil([&] { return entryHasGtkFocus(); }));
        ASSERT_TRUE(waitForKeyboard(m_x.display(), m_host));
        testWindows().records.clear();
    }

    bool entryHasGtkFocus() const
    {
        GtkWidget* toplevel = gtk_widget_get_toplevel(m_entry);
        return GTK_IS_WINDOW(toplevel) && gtk_window_get_focus(GTK_WINDOW(toplevel)) == m_entry
            && gtk_widget_has_focus(m_entry);
    }

    TestWindowClass m_class{u"Test.ForeignWidget"};
    XTestInput m_x;
    HWND m_parent = nullptr;
    HWND m_host = nullptr;
    GtkWidget* m_oldParent = nullptr;
    GtkWidget* m_entry = nullptr;
};

TEST_F(ForeignWidget, showsOverTheClientAreaOfTheWindow)
{
    ASSERT_TRUE(winapi::hostForeignWidget(m_host, m_entry));
    EXPECT_NE(gtk_widget_get_parent(m_entry), m_oldParent);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(m_entry) != FALSE; }));
    GtkWidget* toplevel = gtk_widget_get_toplevel(m_entry);
    EXPECT_EQ(gdk_x11_window_get_xid(gtk_widget_get_window(toplevel)), winapi::nativeWindowId(m_parent));
    EXPECT_TRUE(pumpUntil([&] {
        GtkAllocation allocation{};
        gtk_widget_get_allocation(m_entry, &allocation);
        return allocation.width == 200 && allocation.height >= 100;
    }));
    // At the window's client area on the screen.
    POINT client{0, 0};
    ClientToScreen(m_host, &client);
    EXPECT_TRUE(pumpUntil([&] {
        gint x = 0;
        gint y = 0;
        gdk_window_get_origin(gtk_widget_get_parent_window(m_entry), &x, &y);
        GtkAllocation placed{};
        gtk_widget_get_allocation(m_entry, &placed);
        return x + placed.x == client.x && y + placed.y == client.y;
    }));

    MoveWindow(m_host, 10, 10, 250, 120, TRUE);
    EXPECT_TRUE(pumpUntil([&] {
        GtkAllocation allocation{};
        gtk_widget_get_allocation(m_entry, &allocation);
        return allocation.width == 250;
    }));
}

TEST_F(ForeignWidget, theFocusGoesBothWays)
{
    ASSERT_TRUE(winapi::hostForeignWidget(m_host, m_entry));
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(m_entry) != FALSE; }));
    SetFocus(m_host);
    EXPECT_TRUE(pumpUntil([&] { return entryHasGtkFocus(); }));

    SetFocus(m_parent);
    ASSERT_TRUE(pumpUntil([&] { return !entryHasGtkFocus(); }));
    gtk_widget_grab_focus(m_entry);
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == m_host; }));
}

TEST_F(ForeignWidget, keepsItsKeysButTabAndTheKeyTableFollowsThem)
{
    ASSERT_NO_FATAL_FAILURE(hostTheEntryHoldingTheKeyboard());

    m_x.keyDown(XK_Shift_L);
    EXPECT_TRUE(pumpUntil([] { return GetKeyState(VK_SHIFT) < 0; }));
    m_x.tap(XK_b);
    m_x.keyUp(XK_Shift_L);
    EXPECT_TRUE(pumpUntil([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(m_entry))) == "B"; }));
    EXPECT_TRUE(pumpUntil([] { return GetKeyState(VK_SHIFT) >= 0; }));
    m_x.tap(XK_F5);
    m_x.tap(XK_Tab);
    EXPECT_TRUE(pumpUntil([&] { return !recordsOf(m_host, WM_KEYUP).empty(); }));
    // Only Tab became window messages.
    for (const Record& record : recordsOf(m_host, WM_KEYDOWN))
        EXPECT_EQ(record.wParam, static_cast<WPARAM>(VK_TAB));
    for (const Record& record : recordsOf(m_host, WM_KEYUP))
        EXPECT_EQ(record.wParam, static_cast<WPARAM>(VK_TAB));
}

// The window's menu keys, F10 and keys with Alt, are the window's: the
// foreign widget with the focus does not keep them.
TEST_F(ForeignWidget, leavesTheMenuKeysToTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(hostTheEntryHoldingTheKeyboard());

    m_x.tap(XK_F10);
    m_x.chord({XK_Alt_L, XK_b});
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(m_host, WM_SYSCHAR).empty(); }));
    std::vector<WPARAM> pressed;
    for (const Record& record : recordsOf(m_host, WM_SYSKEYDOWN))
        pressed.push_back(record.wParam);
    EXPECT_EQ(pressed, (std::vector<WPARAM>{VK_F10, 'B'}));
    EXPECT_EQ(recordsOf(m_host, WM_SYSCHAR)[0].wParam, WPARAM{'b'});
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(m_entry))), "");
}

// Guards against another toolkit's loop putting GTK's own event handler
// back (the general GUI library does when it yields): input on hosted
// widgets would no longer reach the window procedures.
TEST_F(ForeignWidget, aClickOnItReachesTheWindowAfterAnotherToolkitTookTheEventHandler)
{
    ASSERT_TRUE(winapi::hostForeignWidget(m_host, m_entry));
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(m_entry) != FALSE; }));
    POINT inside{30, 10};
    ClientToScreen(m_host, &inside);
    ASSERT_TRUE(pumpUntil([&] {
        gint x = 0;
        gint y = 0;
        gdk_window_get_origin(gtk_widget_get_parent_window(m_entry), &x, &y);
        return x <= inside.x && y <= inside.y;
    }));
    gdk_event_handler_set(gtkOwnHandler, nullptr, nullptr);
    pumpPending();
    testWindows().records.clear();

    m_x.moveTo(inside.x, inside.y);
    m_x.click(1);

    EXPECT_TRUE(pumpUntil([&] { return !recordsOf(m_host, WM_LBUTTONUP).empty(); }));
    EXPECT_EQ(recordsOf(m_host, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(ForeignWidget, outlivesItsWindowUnharmed)
{
    ASSERT_TRUE(winapi::hostForeignWidget(m_host, m_entry));
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(m_entry) != FALSE; }));
    // The other toolkit's own reference is the test's; the layer's must not
    // be the one that keeps the widget when it is destroyed.
    DestroyWindow(m_host);
    EXPECT_EQ(gtk_widget_get_parent(m_entry), nullptr);
    EXPECT_FALSE(gtk_widget_in_destruction(m_entry));
    gtk_container_add(GTK_CONTAINER(m_oldParent), m_entry);
    EXPECT_EQ(gtk_widget_get_parent(m_entry), m_oldParent);
}

TEST_F(ForeignWidget, refusesWhatIsNoChildWindowOfThisThread)
{
    EXPECT_FALSE(winapi::hostForeignWidget(m_parent, m_entry));
    EXPECT_FALSE(winapi::hostForeignWidget(reinterpret_cast<HWND>(0x1234), m_entry));
    EXPECT_EQ(gtk_widget_get_parent(m_entry), m_oldParent);
}

}
