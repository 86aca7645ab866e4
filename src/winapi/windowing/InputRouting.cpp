// Routing the display's input to windows.
#include "winapi/windowing/InputRouting.h"

#include "winapi/linux.h"
#include "winapi/windowing/ScrollBars.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowHitTest.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/winmm.h"

#include <cstdlib>

namespace winapi {

namespace {

constexpr DWORD doubleClickTime = 500;

struct Route {
    // Where the message goes: the captor, else the window under the cursor.
    HWND target = nullptr;
    // The hit-test code for the target (HTCLIENT for a captor).
    int code = HTNOWHERE;
    // The window whose client area is under the cursor.
    HWND underCursor = nullptr;
    bool dropped = false;
};

struct LastKeyMessage {
    MSG message{};
    char32_t character = 0;
};

thread_local LastKeyMessage lastKeyMessage;
// The keys down as the display reports them (for the previous-state bit).
thread_local bool keysDown[256] = {};

// Finds the window a mouse event belongs to. The hit test runs even when a window has the capture,
// because leave tracking needs the window really under the cursor. The table's lock ends with this
// method, so callers send and post messages without holding it through this call. With a captor,
// `dropped` stays false.
Route routeMouse(POINT screen)
{
    Route route;
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    const HitTest hit = hitTest(table, screen);
    route.underCursor = hit.code == HTCLIENT ? hit.window : nullptr;
    if (const HWND captor = threadInput().capture) {
        route.target = captor;
        route.code = HTCLIENT;
        return route;
    }
    route.dropped = hit.disabledTopLevel;
    route.target = hit.window;
    route.code = hit.code;
    return route;
}

POINT toClient(HWND window, POINT screen)
{
    ScreenToClient(window, &screen);
    return screen;
}

void post(const InputMessage& message)
{
    // The queue is looked up at the moment of posting; if the window has none, the message is
    // silently discarded.
    if (const WindowRoute route = routeOfWindow(message.message.hwnd); route.queue)
        route.queue->postInput(message);
}

InputMessage inputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen)
{
    InputMessage input;
    // The message carries the time at which it is made, not the display's event time, and the
    // position in screen coordinates.
    input.message = MSG{window, message, wParam, lParam, timeGetTime(), screen};
    return input;
}

void noteUnderCursor(HWND underCursor)
{
    ThreadInput& input = threadInput();
    input.underCursor = underCursor;
    // Leaving is reported once per request, since the tracked window is cleared afterwards.
    // `underCursor` is null outside client areas, so moving onto a window's own scroll bar also
    // counts as leaving. While the mouse is captured the report waits for a later call.
    if (input.leaveTracked && underCursor != input.leaveTracked && !input.capture) {
        postInputMessage(input.leaveTracked, WM_MOUSELEAVE, 0, 0);
        input.leaveTracked = nullptr;
    }
}

void sendSetCursor(const Route& route, UINT mouseMessage)
{
    // This is sent, not posted, so the window can set its cursor before the mouse message is
    // queued. The low word holds the hit-test code and the high word the mouse message.
    if (!threadInput().capture)
        SendMessageW(route.target, WM_SETCURSOR, reinterpret_cast<WPARAM>(route.target),
                     MAKELPARAM(route.code, mouseMessage));
}

int virtualKeyOf(MouseButton button)
{
    switch (button) {
    case MouseButton::left:
        return VK_LBUTTON;
    case MouseButton::right:
        return VK_RBUTTON;
    case MouseButton::middle:
        return VK_MBUTTON;
    case MouseButton::extra1:
        return VK_XBUTTON1;
    case MouseButton::extra2:
        return VK_XBUTTON2;
    }
    return 0;
}

UINT downMessageOf(MouseButton button)
{
    switch (button) {
    case MouseButton::left:
        return WM_LBUTTONDOWN;
    case MouseButton::right:
        return WM_RBUTTONDOWN;
    case MouseButton::middle:
        return WM_MBUTTONDOWN;
    case MouseButton::extra1:
    case MouseButton::extra2:
        return WM_XBUTTONDOWN;
    }
    return 0;
}

bool wantsDoubleClicks(HWND handle)
{
    // The class style is read while the window is locked; a handle that no longer names a window
    // counts as not wanting double clicks.
    LockedWindow window(handle);
    return window && (window->windowClass->style & CS_DBLCLKS);
}

// The Win32 rule: a second press of the same button on the same window
// within 500 ms and 4 pixels of the first.
bool isDoubleClick(HWND window, MouseButton button, POINT screen, DWORD time)
{
    ThreadInput& input = threadInput();
    const UINT buttonId = static_cast<UINT>(button) + 1;
    // A press that completed a double click cannot begin another: presses at 1000, 1200 and 1400
    // ms give single, double, single. The unsigned difference also survives a wrap of the clock:
    // from 0xFFFFFFF0 to 0x10 is 32 ms.
    const bool doubleClick = wantsDoubleClicks(window) && !input.lastPressWasDoubleClick
        && input.lastPressWindow == window && input.lastPressButton == buttonId
        && time - input.lastPressTime <= doubleClickTime
        && std::abs(screen.x - input.lastPressPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK)
        && std::abs(screen.y - input.lastPressPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    // The press is stored after the comparison, and also when it was no double click, because it
    // may be the first half of the next one.
    input.lastPressWindow = window;
    input.lastPressButton = buttonId;
    input.lastPressTime = time;
    input.lastPressPoint = screen;
    input.lastPressWasDoubleClick = doubleClick;
    return doubleClick;
}

void activateOnPress(HWND window)
{
    const HWND root = GetAncestor(window, GA_ROOT);
    // A press inside the window that is already active must not activate it again.
    if (root && root != threadInput().active)
        SetForegroundWindow(root);
}

int genericKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return virtualKey;
    }
}

bool isSystemKey(int virtualKey, const InputModifiers& modifiers)
{
    const int generic = genericKey(virtualKey);
    // F10 and Alt count as system keys whatever else is held, so the release of Alt is still a
    // system message although Alt is no longer down then. Control together with Alt makes an
    // ordinary key: Alt+A gives WM_SYSKEYDOWN, Ctrl+Alt+A gives WM_KEYDOWN.
    return generic == VK_F10 || generic == VK_MENU || (modifiers.alt && !(modifiers.keyFlags & MK_CONTROL));
}

}

void postInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    post(inputMessage(window, message, wParam, lParam, cursor));
}

void pointerMoved(POINT screen, const InputModifiers& modifiers)
{
    // A scroll bar being dragged takes the movement first; neither leave tracking nor WM_MOUSEMOVE
    // sees it.
    if (scrollBarTrackingMoved(screen))
        return;
    const Route route = routeMouse(screen);
    // This comes before the early returns so that leave tracking keeps up even when the event
    // itself goes nowhere.
    noteUnderCursor(route.underCursor);
    if (route.dropped || !route.target)
        return;
    // The cursor is asked for outside the client area too, whereas WM_MOUSEMOVE is posted for
    // client positions alone.
    sendSetCursor(route, WM_MOUSEMOVE);
    if (route.code != HTCLIENT)
        return;
    const POINT client = toClient(route.target, screen);
    post(inputMessage(route.target, WM_MOUSEMOVE, modifiers.keyFlags, MAKELPARAM(client.x, client.y), screen));
}

void buttonChanged(MouseButton button, bool down, POINT screen, const InputModifiers& modifiers, DWORD time)
{
    const int virtualKey = virtualKeyOf(button);
    if (!down && scrollBarTrackingEnded(screen)) {
        // The release that ends a drag makes no button message here, so the key table has to be
        // updated directly.
        setKeyDown(virtualKey, false);
        return;
    }
    const Route route = routeMouse(screen);
    noteUnderCursor(route.underCursor);
    if (route.dropped || !route.target)
        return;
    const UINT downMessage = downMessageOf(button);
    // A press on a scroll bar starts a drag instead of making a button message. With a captor the
    // press belongs to that window, so no drag begins.
    if (down && !threadInput().capture && (route.code == HTVSCROLL || route.code == HTHSCROLL)) {
        activateOnPress(route.target);
        setKeyDown(virtualKey, true);
        beginScrollBarTracking(route.target, route.code == HTVSCROLL ? SB_VERT : SB_HORZ, screen);
        return;
    }
    if (route.code != HTCLIENT)
        return;
    // The messages of a button are numbered in a row: down, up, double click. For the left button
    // these are 0x201, 0x202 and 0x203, hence the + 1 here and the + 2 below.
    UINT message = down ? downMessage : downMessage + 1;
    if (down) {
        sendSetCursor(route, downMessage);
        activateOnPress(route.target);
        if (isDoubleClick(route.target, button, screen, time))
            message = downMessage + 2;
    }
    WPARAM wParam = modifiers.keyFlags;
    if (button == MouseButton::extra1 || button == MouseButton::extra2)
        wParam = MAKEWPARAM(modifiers.keyFlags, button == MouseButton::extra1 ? XBUTTON1 : XBUTTON2);
    const POINT client = toClient(route.target, screen);
    InputMessage input = inputMessage(route.target, message, wParam, MAKELPARAM(client.x, client.y), screen);
    // The key table is not touched yet. inputMessageRetrieved applies this change when the message
    // is taken from the queue, so GetKeyState agrees with the messages the thread has handled so
    // far.
    input.virtualKey = virtualKey;
    input.changesKey = true;
    input.keyDown = down;
    post(input);
}

void wheelTurned(int delta, bool horizontal, POINT screen, const InputModifiers& modifiers)
{
    // The window under the pointer (or the captor) scrolls, whatever has
    // the keyboard.
    const Route route = routeMouse(screen);
    if (route.dropped || !route.target)
        return;
    // Wheel messages carry screen coordinates, unlike the other mouse messages here. A delta of
    // -120 is stored as 0xFF88 in the high word.
    post(inputMessage(route.target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                      MAKEWPARAM(modifiers.keyFlags, static_cast<WORD>(static_cast<int16_t>(delta))),
                      MAKELPARAM(screen.x, screen.y), screen));
}

void pointerLeft()
{
    noteUnderCursor(nullptr);
}

void keyChanged(HWND topLevel, int virtualKey, bool down, UINT scanCode, bool extended, char32_t character,
                const InputModifiers& modifiers)
{
    if (!IsWindowEnabled(topLevel))
        return;
    HWND target = threadInput().focus;
    // The focus window gets the key if it lies within the window that the display names; otherwise
    // that top-level window gets it.
    if (!target || GetAncestor(target, GA_ROOT) != topLevel)
        target = topLevel;
    // The previous state comes from keysDown, not from the table behind GetKeyState, which lags
    // behind while messages wait in the queue.
    const bool wasDown = virtualKey >= 0 && virtualKey < 256 && keysDown[virtualKey];
    if (virtualKey >= 0 && virtualKey < 256)
        keysDown[virtualKey] = down;
    const bool system = isSystemKey(virtualKey, modifiers);
    UINT message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    if (!down)
        message += 1;
    // Packs the repeat count 1, scan code, extended bit, Alt bit, previous state and release bit.
    // For scan code 0x1E without Alt, the first press gives 0x001E0001, a repeat 0x401E0001 and
    // the release 0xC01E0001.
    auto lParam =
        static_cast<LPARAM>(1u | ((scanCode & 0xFFu) << 16) | (extended ? 1u << 24 : 0u)
                            | (modifiers.alt ? 1u << 29 : 0u) | (wasDown ? 1u << 30 : 0u) | (down ? 0u : 1u << 31));
    POINT cursor{};
    GetCursorPos(&cursor);
    InputMessage input = inputMessage(target, message, static_cast<WPARAM>(genericKey(virtualKey)), lParam, cursor);
    // The message names the generic key, such as VK_SHIFT, while this keeps the specific one, so
    // that both can be updated on retrieval.
    input.virtualKey = virtualKey;
    input.changesKey = true;
    input.keyDown = down;
    input.character = down ? character : 0;
    post(input);
}

void modifiersReported(HWND topLevel, const InputModifiers& modifiers)
{
    const bool shift = (modifiers.keyFlags & MK_SHIFT) != 0;
    const bool control = (modifiers.keyFlags & MK_CONTROL) != 0;
    // The right Alt is left alone: it may be AltGr, which the display does
    // not report as Alt.
    const struct {
        int key;
        bool held;
        bool extended;
    } modifierKeys[] = {
        {VK_LSHIFT, shift, false},    {VK_RSHIFT, shift, false},        {VK_LCONTROL, control, false},
        {VK_RCONTROL, control, true}, {VK_LMENU, modifiers.alt, false},
    };
    for (const auto& each : modifierKeys) {
        // Shift and Control are reported without a side, so a side is released once neither is
        // held. keyChanged clears the entry in keysDown for an enabled window, which keeps the
        // next report from releasing it twice.
        if (!each.held && keysDown[each.key])
            keyChanged(topLevel, each.key, false, 0, each.extended, 0, modifiers);
    }
}

void keyTakenByWidget(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey >= 256)
        return;
    // With no message to carry the change, both tables are updated at once, including the generic
    // key for a left or right one.
    keysDown[virtualKey] = down;
    setKeyDown(virtualKey, down);
    const int generic = genericKey(virtualKey);
    if (generic != virtualKey)
        setKeyDown(generic, down);
}

void inputMessageRetrieved(const InputMessage& input)
{
    ThreadInput& state = threadInput();
    state.cursorPosition = input.message.pt;
    state.cursorPositionKnown = true;
    if (input.changesKey) {
        setKeyDown(input.virtualKey, input.keyDown);
        const int generic = genericKey(input.virtualKey);
        if (generic != input.virtualKey)
            setKeyDown(generic, input.keyDown);
    }
    const UINT message = input.message.message;
    // Releases do not replace the stored message, so the character of the last key press stays
    // available after them.
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        lastKeyMessage = LastKeyMessage{input.message, input.character};
}

char32_t characterOfKeyMessage(const MSG& message)
{
    const MSG& last = lastKeyMessage.message;
    // Time and position are not compared. A message differing in one of these four fields gets 0
    // and not the character of another key.
    if (message.hwnd != last.hwnd || message.message != last.message || message.wParam != last.wParam
        || message.lParam != last.lParam)
        return 0;
    return lastKeyMessage.character;
}

}
