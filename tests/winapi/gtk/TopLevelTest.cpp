// Top-level windows on the display: placement, states, shapes and opacity.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/Rects.h"
#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"
#include "winapi/display/NativeWindows.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <chrono>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

using namespace displaytest;

namespace {

// The tests hold two views of a window against each other: what the Win32 calls report, and what
// the X server answers when asked through the display of m_x. GDK sends its requests through its
// own display, so a test either pumps until the server agrees or syncs GDK's display before it
// asks.
class TopLevel : public ::testing::Test {
protected:
    // Comes back once the window has been painted, so the tests start from a window that is really
    // on the screen. The style needs WS_VISIBLE, since a hidden window gets no paint to wait for.
    // A wait that runs out marks the test as failed but still returns the handle.
    HWND show(RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0)
    {
        const HWND window = m_class.topLevel(rect, style, nullptr, exStyle);
        EXPECT_TRUE(pumpUntil([&] { return testWindows().paints[window] > 0; }));
        return window;
    }

    // The display window's position and size on the X server.
    RECT serverRect(HWND window)
    {
        Display* display = m_x.display();
        const auto id = static_cast<::Window>(winapi::nativeWindowId(window));
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, id, &attributes);
        int x = 0;
        int y = 0;
        ::Window child = 0;
        // The x and y among the attributes are relative to the parent, which is a frame window
        // under a window manager that reparents. Translating the window's own (0, 0) to the root
        // gives screen coordinates in both cases.
        XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return RECT{x, y, x + attributes.width, y + attributes.height};
    }

    // Asks the server, as GetFocus tells only the Win32 side and would not show that another
    // client holds the keyboard. A focus of PointerRoot counts as not having it.
    bool hasKeyboard(HWND window)
    {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_x.display(), &focus, &revert);
        return focus == static_cast<::Window>(winapi::nativeWindowId(window));
    }

    TestWindowClass m_class{u"Test.TopLevel"};
    XTestInput m_x;
};

TEST_F(TopLevel, theDisplayWindowIsTheClientAreaWhereTheModelPutsIt)
{
    const HWND window = show(RECT{100, 120, 500, 420}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // The server follows the move in its own time, so the comparison is repeated while messages
    // are pumped. A client rectangle starts at (0, 0), so its right and bottom serve as width and
    // height.
    EXPECT_TRUE(pumpUntil([&] {
        return serverRect(window) == RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }));
    SetWindowPos(window, nullptr, 150, 170, 300, 200, SWP_NOZORDER);
    GetClientRect(window, &client);
    origin = POINT{0, 0};
    ClientToScreen(window, &origin);
    // SetWindowPos places the outer rectangle at x = 150, and the client area begins 4 pixels
    // further in, behind the frame: 150 + 4 = 154.
    EXPECT_EQ(origin.x, 154);
    EXPECT_TRUE(pumpUntil([&] {
        return serverRect(window) == RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }));
    DestroyWindow(window);
}

// A title naming a file that is no UTF-8 (its bytes' stand-ins in the wide
// text) left the title bar empty: its bytes read as Latin-1.
TEST_F(TopLevel, aTitleNamingAFileThatIsNoUtf8ShowsItReadably)
{
    const HWND window = show({10, 10, 110, 60});
    // A byte that is no UTF-8 stands in the wide text as a lone low surrogate, 0xDC00 plus the
    // byte: 0xDCE9 is byte 0xE9, shown as U+00E9. Byte 0x85 would be a control character, and
    // 0xDBFF stands for no byte, so both become U+FFFD. A proper surrogate pair passes unchanged.
    const struct {
        const char16_t* given;
        const char* shown;
    } cases[] = {
        {u"caf\xDCE9.jpg - Print Preview", "caf\u00E9.jpg - Print Preview"},
        {u"\xDCC4rger", "\u00C4rger"},
        {u"control \xDC85 byte", "control \uFFFD byte"},
        {u"lone \xDBFF surrogate", "lone \uFFFD surrogate"},
        {u"plain \U0001F600", "plain \U0001F600"},
    };
    for (const auto& each : cases) {
        ASSERT_TRUE(SetWindowTextW(window, each.given));
        // The title is read back from the GTK window, because the converted text is what matters
        // here and not the text the window was given.
        const winapi::NativeWindow* native = winapi::display::nativeOf(window);
        ASSERT_TRUE(native && native->toplevel);
        EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(native->toplevel))), each.shown);
    }
    DestroyWindow(window);
}

TEST_F(TopLevel, minimizeMaximizeAndRestoreKeepTheNormalRectangle)
{
    const HWND window = show(RECT{100, 120, 500, 420}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    struct Step {
        int command;
        UINT showCmd;
        WPARAM sizeType;
    };
    const Step steps[] = {
        {SW_MINIMIZE, SW_SHOWMINIMIZED, SIZE_MINIMIZED},
        {SW_RESTORE, SW_SHOWNORMAL, SIZE_RESTORED},
        {SW_MAXIMIZE, SW_SHOWMAXIMIZED, SIZE_MAXIMIZED},
        {SW_RESTORE, SW_SHOWNORMAL, SIZE_RESTORED},
    };
    for (const Step& step : steps) {
        // Emptied before each step, so that a WM_SIZE of the step before cannot pass for one of
        // this step.
        testWindows().records.clear();
        ShowWindow(window, step.command);
        WINDOWPLACEMENT placement{};
        // Win32 wants the structure's length filled in before the call.
        placement.length = sizeof placement;
        ASSERT_TRUE(GetWindowPlacement(window, &placement));
        EXPECT_EQ(placement.showCmd, step.showCmd) << step.command;
        // The normal rectangle has to stay the same while the window is minimized or maximized, as
        // it is what SW_RESTORE goes back to.
        EXPECT_EQ(placement.rcNormalPosition, (RECT{100, 120, 500, 420})) << step.command;
        const auto sizes = recordsOf(window, WM_SIZE);
        ASSERT_FALSE(sizes.empty()) << step.command;
        // Only the last WM_SIZE is compared, so a step may send several on its way to the final
        // state.
        EXPECT_EQ(sizes.back().wParam, step.sizeType) << step.command;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect, (RECT{100, 120, 500, 420}));
    ShowWindow(window, SW_MAXIMIZE);
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT client{};
    GetClientRect(window, &client);
    // In the normal state the frame takes room at the sides, but a maximized window's client area
    // spans the full width of the work area.
    EXPECT_EQ(client.right, workArea.right - workArea.left);
    DestroyWindow(window);
}

// Guards against the shape staying in GDK until GDK next processed its own
// invalidations, which our painting does not use.
TEST_F(TopLevel, aWindowRegionShapesTheDisplayWindow)
{
    const HWND window = show(RECT{100, 100, 300, 300});
    // The two rectangles make an L within the 200 x 200 window: the left half in full height, and
    // the lowest 50 rows of the right half.
    HRGN region = CreateRectRgn(0, 0, 100, 200);
    HRGN second = CreateRectRgn(100, 150, 200, 200);
    CombineRgn(region, region, second, RGN_OR);
    DeleteObject(second);
    ASSERT_EQ(SetWindowRgn(window, region, TRUE), 1);
    EXPECT_FALSE(DeleteObject(region)) << "the window owns the region";
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(window, copy), COMPLEXREGION);
    // In window coordinates (150, 175) lies in the foot of the L and (150, 50) in the part cut out
    // above it.
    EXPECT_TRUE(PtInRegion(copy, 150, 175));
    EXPECT_FALSE(PtInRegion(copy, 150, 50));
    DeleteObject(copy);

    Display* display = m_x.display();
    // Makes the server finish what GDK has sent before it is asked through the other display. No
    // messages are pumped in between, so SetWindowRgn itself must have passed the shape on.
    gdk_display_sync(gdk_display_get_default());
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, static_cast<::Window>(winapi::nativeWindowId(window)),
                                                 ShapeBounding, &count, &ordering);
    int area = 0;
    for (int i = 0; i < count; ++i)
        area += rectangles[i].width * rectangles[i].height;
    XFree(rectangles);
    // The area is compared because the server may cut the same shape into other rectangles: 100 x
    // 150 and 200 x 50 also make 25000.
    EXPECT_EQ(area, 100 * 200 + 100 * 50);
    // Over the cut-out part, the click goes to no window of the program.
    POINT outside{250, 150};
    // The window starts at (100, 100), so this screen point is (150, 50) in the window.
    EXPECT_EQ(WindowFromPoint(outside), nullptr);
    SetWindowRgn(window, nullptr, TRUE);
    EXPECT_EQ(GetWindowRgn(window, copy), RGN_ERROR);
    DestroyWindow(window);
}

TEST_F(TopLevel, layeredOpacityReachesTheDisplayWindow)
{
    const HWND window = show(RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
    ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, LWA_ALPHA);

    Display* display = m_x.display();
    const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
    // Reads the property as the server holds it now. A window without the property counts as fully
    // opaque, 0xFFFFFFFF.
    auto readOpacity = [&]() -> unsigned long {
        gdk_display_sync(gdk_display_get_default());
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, static_cast<::Window>(winapi::nativeWindowId(window)), opacity, 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data);
        // Xlib hands 32-bit items over in longs, sign-extended.
        const unsigned long value = items ? *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul : 0xFFFFFFFFul;
        if (data)
            XFree(data);
        return value;
    };
    // An alpha of 128 out of 255 becomes about 0x80808080 on the 32-bit scale. Its top bit is set,
    // so where longs have 64 bits the comparison holds only because readOpacity masks off the sign
    // extension.
    EXPECT_EQ(readOpacity(), static_cast<unsigned long>(0xFFFFFFFFu * (128 / 255.0)));
    // Without WS_EX_LAYERED the window is opaque again.
    SetWindowLongPtrW(window, GWL_EXSTYLE, 0);
    // Holds whether the property was removed or set to its full value, as readOpacity gives the
    // same for both.
    EXPECT_EQ(readOpacity(), 0xFFFFFFFFul);
    DestroyWindow(window);
}

TEST_F(TopLevel, theForegroundWindowIsActivatedAndTheOtherDeactivated)
{
    const HWND first = show(RECT{100, 100, 300, 300});
    const HWND second = show(RECT{400, 100, 600, 300});
    EXPECT_EQ(GetForegroundWindow(), second);
    // Showing the windows has already activated them, so those records must go before exactly one
    // message each is expected.
    testWindows().records.clear();
    ASSERT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(GetForegroundWindow(), first);
    // Nothing is pumped after SetForegroundWindow: both WM_ACTIVATE messages must have arrived by
    // the time it returns.
    const auto deactivated = recordsOf(second, WM_ACTIVATE);
    ASSERT_EQ(deactivated.size(), 1u);
    // The high word of wParam tells whether the window is minimized, so only the low word holds
    // the activation state.
    EXPECT_EQ(LOWORD(deactivated[0].wParam), WA_INACTIVE);
    const auto activated = recordsOf(first, WM_ACTIVATE);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(LOWORD(activated[0].wParam), WA_ACTIVE);
    EXPECT_EQ(GetFocus(), first);
    DestroyWindow(second);
    DestroyWindow(first);
}

// X ignores a focus request dated before the last focus change: the new
// window's request must not carry the time of the program's last input.
TEST_F(TopLevel, aNewWindowTakesTheKeyboardAfterAnotherClientTookIt)
{
    const HWND first = show(RECT{100, 100, 300, 300});
    ASSERT_TRUE(pumpUntil([&] { return hasKeyboard(first); }));
    // Gives the program a last input time, and waiting for WM_KEYUP makes sure that the program
    // has seen it.
    m_x.tap(XK_a);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(first, WM_KEYUP).empty(); }));
    // The server counts milliseconds: the other client's change comes later.
    const auto keyed = std::chrono::steady_clock::now();
    pumpUntil([&] { return std::chrono::steady_clock::now() - keyed > std::chrono::milliseconds(2); });
    // Takes the keyboard away from the first window as another client would. With CurrentTime the
    // server dates the change by its own clock, which after the pause above is later than the key.
    XSetInputFocus(m_x.display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    // Without this the request could still sit in Xlib's buffer when the second window asks for
    // the keyboard.
    XSync(m_x.display(), False);
    const HWND second = show(RECT{400, 100, 600, 300});
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_TRUE(pumpUntil([&] { return hasKeyboard(second); }));
    DestroyWindow(second);
    DestroyWindow(first);
}

// The same for a window of another toolkit that the layer presents: its own
// raise would carry the time of the program's last input.
TEST_F(TopLevel, aForeignWindowPresentedTakesTheKeyboardAfterAnotherClientTookIt)
{
    const HWND ours = show(RECT{100, 100, 300, 300});
    ASSERT_TRUE(pumpUntil([&] { return hasKeyboard(ours); }));
    m_x.tap(XK_a);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(ours, WM_KEYUP).empty(); }));
    const auto keyed = std::chrono::steady_clock::now();
    pumpUntil([&] { return std::chrono::steady_clock::now() - keyed > std::chrono::milliseconds(2); });
    XSetInputFocus(m_x.display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(m_x.display(), False);
    GtkWidget* foreign = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(foreign), 400, 100);
    gtk_widget_show(foreign);

    EXPECT_TRUE(winapi::presentForeignWindow(foreign));
    // The X window exists only once the widget is realized, which gtk_widget_show has done for a
    // top-level window.
    const auto id = static_cast<::Window>(GDK_WINDOW_XID(gtk_widget_get_window(foreign)));
    // The focus is compared with the X id directly, as hasKeyboard takes an HWND and the test has
    // only a widget here.
    EXPECT_TRUE(pumpUntil([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_x.display(), &focus, &revert);
        return focus == id;
    }));
    GtkWidget* label = gtk_label_new("not a window");
    // A widget that is no window is refused with false.
    EXPECT_FALSE(winapi::presentForeignWindow(label));
    gtk_widget_destroy(label);
    gtk_widget_destroy(foreign);
    DestroyWindow(ours);
}

}
