// The "BUTTON" class's messages, without a display.
#include "support/QueueTestSupport.h"

#include "winapi/user32.h"
#include "winapi/windowing/Painting.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace queuetest;

namespace {

// Passed in the menu parameter, which holds the identifier of a child window, and expected back in
// the low word of WM_COMMAND's wParam. It must therefore fit in 16 bits.
constexpr UINT_PTR buttonId = 1234;

// The button sits at the parent's origin. With the default size its client points run from 0 to 79
// across and 0 to 19 down, which the click positions in the tests rely on.
HWND makeButton(HWND parent, DWORD type, int width = 80, int height = 20)
{
    return CreateWindowExW(0, u"BUTTON", u"Press", WS_CHILD | WS_VISIBLE | type, 0, 0, width, height, parent,
                           reinterpret_cast<HMENU>(buttonId), nullptr, nullptr);
}

// Paints the window's client area as the display's draw would, into memory.
void paintInMemory(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are also the width and height of
    // the surface.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.right, client.bottom);
    cairo_t* cairo = cairo_create(surface);
    winapi::paintInDraw(window, cairo, winapi::Region(client));
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

// Packs a client point as mouse messages carry it, x in the low word and y in the high word.
// Masking to 16 bits keeps a negative coordinate from spilling into the other half: at(10, -3)
// gives 0xFFFD000A, from which the receiver regains -3 by sign extension.
LPARAM at(int x, int y)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// The notification codes the parent got through WM_COMMAND from the button.
std::vector<UINT> notifications(HWND parent, HWND button)
{
    // Reads the whole record without clearing it, so repeated calls return the earlier codes again
    // and a test compares running totals.
    std::vector<UINT> codes;
    for (const Received& each : received) {
        if (each.window != parent || each.message != WM_COMMAND)
            continue;
        // Checked here so that every test using this helper also verifies the sender and the
        // identifier of each notification.
        EXPECT_EQ(each.lParam, reinterpret_cast<LPARAM>(button));
        EXPECT_EQ(LOWORD(each.wParam), buttonId);
        codes.push_back(HIWORD(each.wParam));
    }
    return codes;
}

UINT checkOf(HWND button)
{
    return static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0));
}

TEST(ButtonControl, aPressReleasedInsideClicks)
{
    struct Case {
        const char* name;
        LPARAM release;
        std::vector<UINT> expected;
    };
    // Against the 80 by 20 button, x 90 lies past the right edge and y -3 above the top edge. The
    // latter also fails if the coordinate is read as unsigned.
    const Case cases[] = {
        {"inside", at(40, 10), {BN_CLICKED}},
        {"outside", at(90, 10), {}},
        {"above", at(10, -3), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onFreshThread([&] {
            RegisteredClass parentClass(u"Test.ButtonControl.Press");
            const HWND parent = parentClass.create(nullptr);
            const HWND button = makeButton(parent, BS_PUSHBUTTON);
            received.clear();
            // The press takes the capture, so a release outside still reaches the button and can
            // end the pushed state.
            SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
            EXPECT_EQ(GetCapture(), button);
            EXPECT_EQ(GetFocus(), button);
            EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
            // Wherever the release happens, it gives up the capture and pops the button up; the
            // position decides only about the click.
            SendMessageW(button, WM_LBUTTONUP, 0, c.release);
            EXPECT_EQ(GetCapture(), nullptr);
            EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
            EXPECT_EQ(notifications(parent, button), c.expected);
            DestroyWindow(parent);
        });
    }
}

TEST(ButtonControl, onlyTheCaptorsReleaseClicks)
{
    onFreshThread([] {
        RegisteredClass parentClass(u"Test.ButtonControl.NoCapture");
        const HWND parent = parentClass.create(nullptr);
        const HWND button = makeButton(parent, BS_PUSHBUTTON);
        received.clear();
        // First a release that had no press, then a press whose capture is dropped before the
        // release. The last release lies inside the button, so it is the lost capture that must
        // suppress the click.
        SendMessageW(button, WM_LBUTTONUP, 0, at(5, 5));
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
        ReleaseCapture();
        SendMessageW(button, WM_LBUTTONUP, 0, at(5, 5));
        EXPECT_TRUE(notifications(parent, button).empty());
        DestroyWindow(parent);
    });
}

TEST(ButtonControl, checkTypesKeepTheirCheckAndOnlyTheAutomaticOneToggles)
{
    // One row for each button type. Only the automatic check box changes its own check; the plain
    // check box and radio button leave that to the program.
    struct Case {
        DWORD type;
        // The check after each of three clicks.
        std::vector<UINT> afterClicks;
    };
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_RADIOBUTTON, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_PUSHBUTTON, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        onFreshThread([&] {
            RegisteredClass parentClass(u"Test.ButtonControl.Check");
            const HWND parent = parentClass.create(nullptr);
            const HWND button = makeButton(parent, c.type);
            for (UINT expected : c.afterClicks) {
                SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
                SendMessageW(button, WM_LBUTTONUP, 0, at(5, 5));
                EXPECT_EQ(checkOf(button), expected);
            }
            // All three clicks are notified for each type, whether or not they changed the check.
            EXPECT_EQ(notifications(parent, button), std::vector<UINT>(3, BN_CLICKED));
            DestroyWindow(parent);
        });
    }
}

// The message is sent to each type, but types without a check mark must ignore it and go on
// reporting unchecked.
TEST(ButtonControl, setCheckShowsOnCheckTypesOnly)
{
    struct Case {
        DWORD type;
        UINT shown;
    };
    const Case cases[] = {
        {BS_AUTOCHECKBOX, BST_CHECKED}, {BS_CHECKBOX, BST_CHECKED},    {BS_RADIOBUTTON, BST_CHECKED},
        {BS_PUSHBUTTON, BST_UNCHECKED}, {BS_OWNERDRAW, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        onFreshThread([&] {
            RegisteredClass parentClass(u"Test.ButtonControl.SetCheck");
            const HWND parent = parentClass.create(nullptr);
            const HWND button = makeButton(parent, c.type);
            received.clear();
            SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
            EXPECT_EQ(checkOf(button), c.shown);
            // Clearing is tested from the state just set, so for the check types this is a real
            // change back.
            SendMessageW(button, BM_SETCHECK, BST_UNCHECKED, 0);
            EXPECT_EQ(checkOf(button), BST_UNCHECKED);
            // The program's changes are not notified.
            EXPECT_TRUE(notifications(parent, button).empty());
            DestroyWindow(parent);
        });
    }
}

TEST(ButtonControl, spaceClicksOnRelease)
{
    onFreshThread([] {
        RegisteredClass parentClass(u"Test.ButtonControl.Space");
        const HWND parent = parentClass.create(nullptr);
        const HWND button = makeButton(parent, BS_AUTOCHECKBOX);
        received.clear();
        // The key down only pushes the button; the click and the new check wait for the key up.
        SendMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
        EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
        EXPECT_TRUE(notifications(parent, button).empty());
        SendMessageW(button, WM_KEYUP, VK_SPACE, 1);
        EXPECT_EQ(notifications(parent, button), std::vector<UINT>{BN_CLICKED});
        EXPECT_EQ(checkOf(button), BST_CHECKED);
        // A release without a press does nothing.
        SendMessageW(button, WM_KEYUP, VK_SPACE, 1);
        // The count still includes the click from before, so 1 means that nothing was added.
        EXPECT_EQ(notifications(parent, button).size(), 1u);
        DestroyWindow(parent);
    });
}

// Each case gets the sequence of a real double click: down, up, double click, up. A plain push
// button takes the third message as another press, so the last release clicks again. The others
// report BN_DBLCLK for it, and the last release adds nothing, which leaves two codes in each case.
TEST(ButtonControl, doubleClicksNotifyOnOwnerDrawnRadioAndNotifyingButtons)
{
    struct Case {
        DWORD style;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
        {BS_OWNERDRAW, {BN_CLICKED, BN_DBLCLK}},
        {BS_RADIOBUTTON, {BN_CLICKED, BN_DBLCLK}},
        {BS_PUSHBUTTON | BS_NOTIFY, {BN_CLICKED, BN_DBLCLK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        onFreshThread([&] {
            RegisteredClass parentClass(u"Test.ButtonControl.Double");
            const HWND parent = parentClass.create(nullptr);
            const HWND button = makeButton(parent, c.style);
            received.clear();
            SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
            SendMessageW(button, WM_LBUTTONUP, 0, at(5, 5));
            SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, at(5, 5));
            SendMessageW(button, WM_LBUTTONUP, 0, at(5, 5));
            EXPECT_EQ(notifications(parent, button), c.expected);
            DestroyWindow(parent);
        });
    }
}

// The parent's WM_DRAWITEM, copied while it is valid.
thread_local std::vector<DRAWITEMSTRUCT> drawItems;

// Stores a copy because the structure belongs to the sender and need not outlive the message, then
// hands the message on so that it is also recorded like any other.
LRESULT drawItemRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM)
        drawItems.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return recordingProcedure(window, message, wParam, lParam);
}

TEST(ButtonControl, ownerDrawnButtonAsksItsParentToPaintItInItsState)
{
    struct Case {
        const char* name;
        // Brings the new button into the state under test; a plain function pointer is enough
        // because the lambdas capture nothing.
        void (*prepare)(HWND button);
        UINT state;
    };
    const Case cases[] = {
        {"plain", [](HWND) {}, 0},
        {"pressed", [](HWND button) { SendMessageW(button, BM_SETSTATE, TRUE, 0); }, ODS_SELECTED},
        {"focused", [](HWND button) { SetFocus(button); }, ODS_FOCUS},
        {"disabled", [](HWND button) { EnableWindow(button, FALSE); }, ODS_DISABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onFreshThread([&] {
            RegisteredClass parentClass(u"Test.ButtonControl.DrawItem", drawItemRecorder);
            const HWND parent = parentClass.create(nullptr);
            const HWND button = makeButton(parent, BS_OWNERDRAW, 70, 24);
            c.prepare(button);
            // Changing the state may already have caused a request; clearing here leaves just the
            // one from the paint below.
            drawItems.clear();
            paintInMemory(button);
            ASSERT_EQ(drawItems.size(), 1u);
            const DRAWITEMSTRUCT& item = drawItems.front();
            EXPECT_EQ(item.CtlType, ODT_BUTTON);
            EXPECT_EQ(item.CtlID, buttonId);
            EXPECT_EQ(item.itemAction, ODA_DRAWENTIRE);
            // Compared for equality, not by a bit test, so a stray flag fails too: a button
            // pressed through BM_SETSTATE must not report focus as well.
            EXPECT_EQ(item.itemState, c.state);
            EXPECT_EQ(item.hwndItem, button);
            EXPECT_NE(item.hDC, nullptr);
            // The item rectangle covers the whole button, so it matches the size given at
            // creation.
            EXPECT_EQ(item.rcItem.right, 70);
            EXPECT_EQ(item.rcItem.bottom, 24);
            DestroyWindow(parent);
        });
    }
}

TEST(ButtonControl, keepsTheFontAndTheText)
{
    onFreshThread([] {
        RegisteredClass parentClass(u"Test.ButtonControl.Font");
        const HWND parent = parentClass.create(nullptr);
        const HWND button = makeButton(parent, BS_PUSHBUTTON);
        const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        EXPECT_EQ(SendMessageW(button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
        // The doubled ampersand matters to drawing alone; the stored text must come back with both
        // characters.
        SetWindowTextW(button, u"Fish && Chips");
        char16_t text[32] = {};
        // The limit of 32 counts the terminating null; the 13 characters of the text fit without
        // being cut.
        GetWindowTextW(button, text, 32);
        EXPECT_EQ(std::u16string(text), u"Fish && Chips");
        DestroyWindow(parent);
    });
}

}
