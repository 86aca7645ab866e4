// The core window's message table: each message to its virtual handler.
#include "korvo/gui/native/CoreWindow.h"

namespace korvo::gui::win32 {

// True means the message is settled and result is what the window procedure returns. False passes
// it on to the replaced procedure, and result is then ignored.
bool CCoreWindow::handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        return onDestroy(result);
    case WM_MOVE:
        return onMove(result);
    case WM_SIZE:
        return onSize(result, static_cast<UINT>(wParam));
    case WM_SETFOCUS:
        return onSetFocus(result);
    case WM_KILLFOCUS:
        return onKillFocus(result);
    case WM_ERASEBKGND:
        return onEraseBackground(result, reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR:
        return onSetCursor(result, wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_GETMINMAXINFO:
        return onGetMinMaxInfo(result, reinterpret_cast<MINMAXINFO*>(lParam));
    case WM_DRAWITEM:
        return onDrawItem(result, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    // The handler may change the WINDOWPOS in place to alter the move or resize before it happens.
    case WM_WINDOWPOSCHANGING:
        return onWindowPosChanging(result, reinterpret_cast<WINDOWPOS*>(lParam));
    // DefWindowProc sends WM_MOVE and WM_SIZE while it handles this message. A handler that
    // returns true here keeps onMove and onSize from being called.
    case WM_WINDOWPOSCHANGED:
        return onWindowPosChanged(result, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_NOTIFY:
        return onNotify(result, wParam, reinterpret_cast<NMHDR*>(lParam));
    // The last message a window receives; its handle must not be used afterwards.
    case WM_NCDESTROY:
        return onNcDestroy(result, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The low word of lParam is the repeat count.
        return onKey(result, static_cast<int>(wParam), message == WM_KEYDOWN, LOWORD(lParam));
    case WM_COMMAND:
        // The high word is the notification code, the low word the id; the handle is null when the
        // command comes from a menu.
        return onCommand(result, HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Only the request code is passed on, not the thumb position in the high word.
        return onScroll(result, message, LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_INITMENU:
        return onInitMenu(result, reinterpret_cast<HMENU>(wParam));
    // Sent to the parent when a control is about to draw; a consumed message must return a
    // background brush in result.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return onCtlColor(result, message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MOUSEMOVE:
        return onMouseMove(result, static_cast<UINT>(wParam), widenPosition(lParam, false));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
        // wParam goes along whole, because for the X buttons its high word tells which one it was.
        return onMouseButton(result, message, wParam, widenPosition(lParam, false));
    case WM_MOUSEWHEEL:
        // The wheel position is in screen coordinates, unlike that of the other mouse messages,
        // hence true here. The delta is signed: one notch forward gives 120, one back -120.
        return onMouseWheel(result, LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), widenPosition(lParam, true));
    case WM_SIZING:
        return onSizing(result, static_cast<UINT>(wParam), reinterpret_cast<RECT*>(lParam));
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture, null if there is none.
        return onCaptureChanged(result, reinterpret_cast<HWND>(lParam));
    case WM_ENTERSIZEMOVE:
        return onEnterSizeMove(result);
    case WM_EXITSIZEMOVE:
        return onExitSizeMove(result);
    case WM_DROPFILES:
        return onDropFiles(result, reinterpret_cast<HDROP>(wParam));
    case WM_MOUSELEAVE:
        return onMouseLeave(result);
    case WM_THEMECHANGED:
        return onThemeChanged(result);
    // The program's own message, not one of Windows; it carries no parameters that are used here.
    case placementRestoreMessage:
        restorePlacement();
        return false;
    default:
        return false;
    }
}

}
