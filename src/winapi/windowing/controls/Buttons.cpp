/*
 * Runs the BUTTON window class as a small state machine. Check, push and focus bits share one
 * window property, and mouse, keyboard, focus and BM_* messages alter them through changeState.
 * setState then repaints an owner-drawn button or tells the hosted widget. A press takes the mouse
 * capture, moves follow the pointer, and release decides whether click runs. Painting only fills
 * the background, except that an owner-drawn button is drawn by its parent.
 */
#include "winapi/windowing/controls/Buttons.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/windowing/controls/ControlFonts.h"
#include "winapi/windowing/controls/ControlPainting.h"

#include <string>

namespace winapi {

namespace {

// BM_GETSTATE's bits, kept as a window property.
constexpr const char16_t* stateProperty = u"winapi.ButtonState";
constexpr UINT checkMask = 0x3u;

UINT buttonType(HWND window)
{
    return static_cast<UINT>(GetWindowLongPtrW(window, GWL_STYLE)) & BS_TYPEMASK;
}

bool isCheckType(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON;
}

UINT stateOf(HWND window)
{
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(GetPropW(window, stateProperty)));
}

void setState(HWND window, UINT state)
{
    const UINT previous = stateOf(window);
    if (state == previous)
        return;
    SetPropW(window, stateProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(state)));
    // An owner-drawn button repaints on every change, since drawItem reads the focus bit too. The
    // widget hears only of check and push changes: going from 0x8 to 0xC differs in BST_PUSHED
    // (0x4) and is reported, going from 0 to 0x8 is not.
    if (buttonType(window) == BS_OWNERDRAW)
        InvalidateRect(window, nullptr, FALSE);
    else if ((state ^ previous) & (checkMask | BST_PUSHED))
        display::hostedWidgetChanged(window, display::WidgetChange::state);
}

void changeState(HWND window, UINT clear, UINT set)
{
    setState(window, (stateOf(window) & ~clear) | set);
}

void notifyParent(HWND window, UINT code)
{
    const HWND parent = GetParent(window);
    if (!parent)
        return;
    // The id is cut to 16 bits because the notification code takes the high word: id 7 with
    // BN_DBLCLK (5) gives 0x50007, and higher id bits would alter the code.
    const auto id = static_cast<UINT>(GetWindowLongPtrW(window, GWLP_ID)) & 0xFFFFu;
    SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(id | (code << 16)), reinterpret_cast<LPARAM>(window));
}

// The release of a press inside the button.
void click(HWND window)
{
    changeState(window, BST_PUSHED, 0);
    // Toggled before the notification, so a parent that sends BM_GETCHECK while handling
    // BN_CLICKED gets the new value.
    if (buttonType(window) == BS_AUTOCHECKBOX)
        changeState(window, checkMask, (stateOf(window) & BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED);
    notifyParent(window, BN_CLICKED);
}

bool isInside(HWND window, LPARAM lParam)
{
    RECT client{};
    GetClientRect(window, &client);
    // Coordinates are signed, because a captured mouse can be left of or above the client area:
    // 0xFFFB must read as -5, not 65531.
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

bool notifiesDoubleClicks(HWND window)
{
    const UINT type = buttonType(window);
    return type == BS_OWNERDRAW || type == BS_RADIOBUTTON
        || (static_cast<UINT>(GetWindowLongPtrW(window, GWL_STYLE)) & BS_NOTIFY);
}

void press(HWND window)
{
    // The capture brings later moves and the button-up here even when the pointer has left the
    // button; release ignores a button-up without it.
    SetCapture(window);
    SetFocus(window);
    changeState(window, 0, BST_PUSHED);
}

void release(HWND window, LPARAM lParam)
{
    if (GetCapture() != window)
        return;
    // Read before the next line clears it. The capture is given up before click, so the parent's
    // handler does not run while this button still holds the mouse.
    const bool pushed = (stateOf(window) & BST_PUSHED) != 0;
    changeState(window, BST_PUSHED, 0);
    ReleaseCapture();
    if (pushed && isInside(window, lParam))
        click(window);
}

void drawItem(HWND window, HDC dc)
{
    const UINT state = stateOf(window);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetWindowLongPtrW(window, GWLP_ID));
    item.itemAction = ODA_DRAWENTIRE;
    if (state & BST_PUSHED)
        item.itemState |= ODS_SELECTED;
    if (state & BST_FOCUS)
        item.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(window))
        item.itemState |= ODS_DISABLED;
    item.hwndItem = window;
    item.hDC = dc;
    GetClientRect(window, &item.rcItem);
    if (const HWND parent = GetParent(window))
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// The widget shows push, check and radio buttons; under it the background
// of the parent's colour answer.
void paint(HWND window)
{
    PAINTSTRUCT paintInfo{};
    const HDC dc = BeginPaint(window, &paintInfo);
    if (!dc)
        return;
    const UINT type = buttonType(window);
    if (type == BS_OWNERDRAW) {
        drawItem(window, dc);
    } else {
        RECT client{};
        GetClientRect(window, &client);
        if (const HBRUSH brush = parentBrushFor(window, dc, isCheckType(type) ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN))
            FillRect(dc, &client, brush);
        else
            fillWithColour(dc, client, GetSysColor(COLOR_BTNFACE));
    }
    EndPaint(window, &paintInfo);
}

LRESULT buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleControlFont(window, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_LBUTTONDBLCLK:
        // With CS_DBLCLKS the second press arrives as this message. Types that notify take no
        // capture here, so the button-up after it does nothing; for the others it is an ordinary
        // press, and two quick clicks give two BN_CLICKED.
        if (notifiesDoubleClicks(window)) {
            notifyParent(window, BN_DBLCLK);
            return 0;
        }
        press(window);
        return 0;
    case WM_LBUTTONDOWN:
        press(window);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window)
            changeState(window, BST_PUSHED, isInside(window, lParam) ? BST_PUSHED : 0);
        return 0;
    case WM_LBUTTONUP:
        release(window, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window)
            changeState(window, BST_PUSHED, 0);
        return 0;
    case WM_KEYDOWN:
        // Bit 30 is set when the key was already down, so auto-repeat is ignored.
        if (wParam == VK_SPACE && !(lParam & (LPARAM{1} << 30)))
            changeState(window, 0, BST_PUSHED);
        return 0;
    case WM_KEYUP:
        // The capture test keeps Space from completing a press that the mouse began.
        if (wParam == VK_SPACE && (stateOf(window) & BST_PUSHED) && GetCapture() != window)
            click(window);
        return 0;
    case WM_SETFOCUS:
        changeState(window, 0, BST_FOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus cancels a press: with the pushed bit and the capture gone, a later
        // button-up or key-up no longer clicks.
        changeState(window, BST_FOCUS | BST_PUSHED, 0);
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case BM_GETCHECK:
        return isCheckType(buttonType(window)) ? static_cast<LRESULT>(stateOf(window) & checkMask) : 0;
    case BM_SETCHECK:
        if (isCheckType(buttonType(window)))
            changeState(window, checkMask, wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case BM_GETSTATE:
        return static_cast<LRESULT>(stateOf(window));
    case BM_SETSTATE:
        changeState(window, BST_PUSHED, wParam ? BST_PUSHED : 0);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT answer = DefWindowProcW(window, message, wParam, lParam);
        if (buttonType(window) == BS_OWNERDRAW)
            InvalidateRect(window, nullptr, FALSE);
        return answer;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}

void addButtonClass(WindowTable& table)
{
    table.addSystemClass(u"BUTTON", buttonProcedure, CS_DBLCLKS);
}

}
