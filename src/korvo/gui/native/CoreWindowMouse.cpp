// Mouse messages: positions widened past 16 bits, button events with drag
// tracking, moves, the wheel, hover and capture loss.
#include "korvo/gui/native/CoreWindow.h"

#include "korvo/Geometry.h"
#include "korvo/gui/window/MouseEvents.h"

namespace korvo::gui::win32 {

namespace {

// The message's 16-bit coordinate with the high bits of `cursor`. They are
// borrowed only when the cursor position is the message's own (its low 16
// bits are the message's): a position of another message would move this
// one by multiples of 65536. Otherwise the coordinate is the signed 16-bit
// value the message carries.
int widenCoordinate(WORD low, int cursor)
{
    // The cast to unsigned keeps the low bits of a negative cursor. With the cursor at 70000 the
    // low word is 4464, so a message carrying 4464 yields 70000; with the cursor elsewhere it
    // yields 4464. A cursor at -5 has the low word 0xFFFB.
    const auto cursorLow = static_cast<WORD>(static_cast<unsigned>(cursor) & 0xFFFFu);
    if (cursorLow != low)
        return static_cast<int16_t>(low);
    return cursor;
}

// The button of a button message, or -1 for an extra button other than the
// first two.
int32_t buttonOf(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return 2;
    // The extra buttons share one set of messages, so which of them it was has to be read from
    // wParam below.
    default:
        break;
    }
    switch (GET_XBUTTON_WPARAM(wParam)) {
    case XBUTTON1:
        return 3;
    case XBUTTON2:
        return 4;
    default:
        return -1;
    }
}

enum class EButtonMessage { down, up, doubleClick };

// A message not listed here counts as a press, so the caller must pass button messages and nothing
// else.
EButtonMessage kindOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
        return EButtonMessage::up;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
        return EButtonMessage::doubleClick;
    default:
        return EButtonMessage::down;
    }
}

}

// With `screen` set, lParam holds screen coordinates, as wheel messages do, and the cursor is left
// unconverted. Otherwise it is brought to client coordinates first, because widenCoordinate()
// compares low words and both sides must use the same origin. The two axes are decided separately.
CPoint CCoreWindow::widenPosition(LPARAM lParam, bool screen) const
{
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!screen && m_window)
        ScreenToClient(m_window, &cursor);
    return CPoint{widenCoordinate(LOWORD(lParam), cursor.x), widenCoordinate(HIWORD(lParam), cursor.y)};
}

// Turns one message into one or two events. A release is reported as up and then click; a double
// click as down and then double click, since Windows sends the double-click message in place of
// the second press.
bool CCoreWindow::onMouseButton(LRESULT&, UINT message, WPARAM wParam, CPoint position)
{
    const int32_t button = buttonOf(message, wParam);
    if (button < 0)
        return false;
    P<CMouseButtonEvent> first;
    P<CMouseButtonEvent> second;
    switch (kindOf(message)) {
    case EButtonMessage::down:
        first = adopt(new CMouseButtonEvent(m_front, button, mouseButtonDown, position));
        break;
    case EButtonMessage::up:
        first = adopt(new CMouseButtonEvent(m_front, button, mouseButtonUp, position));
        second = adopt(new CMouseButtonEvent(m_front, button, mouseButtonClick, position));
        break;
    case EButtonMessage::doubleClick:
        first = adopt(new CMouseButtonEvent(m_front, button, mouseButtonDown, position));
        second = adopt(new CMouseButtonEvent(m_front, button, mouseButtonDoubleClick, position));
        break;
    }
    m_mouseButtonListeners.notifyNewestFirst(
        [&](IMouseButtonListener* listener) { listener->mouseButton(first.get()); });
    if (second) {
        m_mouseButtonListeners.notifyNewestFirst(
            [&](IMouseButtonListener* listener) { listener->mouseButton(second.get()); });
    }
    const int32_t action = first->getAction();
    // The first button pressed owns the drag. If left (0) goes down and then right (1),
    // m_dragButton stays 0, the release of right does not match it, and the release of left ends
    // the drag. Without drag listeners no drag is begun and the mouse is not captured.
    if (m_dragButton < 0 && action == mouseButtonDown && m_mouseDragListeners.getCount() > 0) {
        m_dragButton = button;
        m_dragStart = position;
        m_dragLast = position;
        m_dragNotMoved = true;
        // Capture keeps moves and the release coming to this window while the cursor is outside
        // it.
        if (m_window)
            SetCapture(m_window);
    } else if (m_dragButton == button && action == mouseButtonUp) {
        // The drag must end before the capture is released: ReleaseCapture() sends
        // WM_CAPTURECHANGED at once, and onCaptureChanged() would report a drag still open as
        // cancelled.
        endDrag(position, false);
        ReleaseCapture();
    }
    return false;
}

void CCoreWindow::endDrag(CPoint position, bool cancelled)
{
    const int32_t button = m_dragButton;
    const bool moved = !m_dragNotMoved;
    // Cleared before the listeners run, so a capture change caused by one of them finds no drag to
    // end a second time.
    m_dragButton = -1;
    // A press released without a move has sent no dragStarted, so it gets no dragEnded either.
    if (!moved)
        return;
    const P<CMouseDragEvent> event = adopt(new CMouseDragEvent(m_front, m_dragStart, position, button, cancelled));
    m_mouseDragListeners.notifyNewestFirst([&](IMouseDragListener* listener) { listener->dragEnded(event.get()); });
}

bool CCoreWindow::onMouseMove(LRESULT&, UINT, CPoint position)
{
    if (m_dragButton >= 0) {
        const P<CMouseDragEvent> event = adopt(new CMouseDragEvent(m_front, m_dragStart, position, m_dragButton));
        // Kept because a capture change carries no position; onCaptureChanged() ends the drag at
        // this point.
        m_dragLast = position;
        const bool starting = m_dragNotMoved;
        // Cleared before the listeners are called. If one of them ends the drag from dragStarted,
        // endDrag() already sees it as moved and sends the matching dragEnded.
        m_dragNotMoved = false;
        m_mouseDragListeners.notifyNewestFirst([&](IMouseDragListener* listener) {
            if (starting)
                listener->dragStarted(event.get());
            else
                listener->dragMoved(event.get());
        });
        // Captured moves also arrive from outside the client area. Those concern the drag alone
        // and must not mark the mouse as inside or reach the move listeners.
        if (!rectContainsPoint(position, getClientRect()))
            return false;
    }
    setMouseInside(true);
    const P<CMouseMoveEvent> event = adopt(new CMouseMoveEvent(m_front, position));
    m_mouseMoveListeners.notifyNewestFirst([&](IMouseMoveListener* listener) { listener->mouseMoved(event.get()); });
    return false;
}

bool CCoreWindow::onCaptureChanged(LRESULT&, HWND captor)
{
    // Capture passing to this same window is no loss, so the drag goes on.
    if (m_dragButton >= 0 && captor != m_window)
        endDrag(m_dragLast, true);
    return false;
}

bool CCoreWindow::onMouseWheel(LRESULT&, UINT, int delta, CPoint position)
{
    // One wheel notch is 120 units. Dividing as floating point keeps the finer steps of smooth
    // wheels: -120 gives -1.0 and 60 gives 0.5.
    const P<CMouseWheelEvent> event = adopt(new CMouseWheelEvent(delta / 120.0, position, m_front));
    callCallbacks(m_front->getMouseWheelCallbacks(), event.get());
    return false;
}

bool CCoreWindow::onMouseLeave(LRESULT&)
{
    setMouseInside(false);
    return false;
}

}
