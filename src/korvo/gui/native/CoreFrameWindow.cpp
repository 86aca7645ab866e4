// The frame core's state: styles, opacity, shape, maximizing, the close
// protocol and the close action.
#include "korvo/gui/native/CoreFrameWindow.h"

#include "korvo/Cast.h"
#include "korvo/System.h"
#include "korvo/gui/native/controls/MenuBarKeys.h"
#include "korvo/gui/native/draw/RegionCreator.h"
#include "korvo/windows/Win32System.h"

#include <algorithm>
#include <cmath>

namespace korvo::gui::win32 {

namespace {

// Windows caches the frame's measurements, so a style change shows only after SWP_FRAMECHANGED.
// The other flags make SetWindowPos ignore the zeros passed as position and size.
constexpr UINT frameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

}

CCoreFrameWindow::CCoreFrameWindow(HWND window, IFrameWindow* front, IWin32WindowSystem* windowSystem)
    : CCoreWindow(window, front, windowSystem)
    , m_frameFront(front)
{
    // These setters read the front window through m_frameFront, which the initializer list has
    // therefore set already.
    CCoreFrameWindow::setResizable(front->isResizable());
    CCoreFrameWindow::setShapeMask(front->getShapeMask().get());
    CCoreFrameWindow::setOpacity(front->getOpacity());
    CCoreFrameWindow::setMaximized(front->isMaximized());
    m_closeAction = front->getCloseAction();
    m_frameListeners.addAll(front->enumFrameWindowListeners());
}

bool CCoreFrameWindow::isBlank() const
{
    return m_frameFront->getStyle() == frameStyleBlank;
}

void CCoreFrameWindow::setResizable(bool resizable)
{
    if (!m_window)
        return;
    auto style = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE));
    if (!resizable) {
        style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
        if (!isBlank())
            style |= WS_BORDER;
    } else if (isBlank()) {
        // A blank frame gets the sizing border alone; WS_OVERLAPPEDWINDOW would also bring the
        // caption and its buttons.
        style = (style & ~WS_BORDER) | WS_THICKFRAME;
    } else {
        style |= WS_OVERLAPPEDWINDOW;
    }
    SetWindowLongPtrW(m_window, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0, frameChangedFlags);
}

void CCoreFrameWindow::setFrameFlag(bool)
{
}

void CCoreFrameWindow::setShapeMask(IWindowShapeMask* mask)
{
    m_shapeMask = mask;
    // Forced, because a new mask, or none, must replace the old region even when the window's size
    // is unchanged.
    applyShape(true);
}

void CCoreFrameWindow::applyShape(bool force)
{
    if (!m_window)
        return;
    const CSize size = m_frameFront->getSize();
    if (!force && !(m_shapeMask && m_shapeMask->setWindowSize(size.width, size.height)))
        return;
    // A null region makes the window rectangular again. That is the outcome without a mask, with
    // an empty one and when the conversion fails.
    HRGN region = nullptr;
    if (m_shapeMask) {
        const CSize maskSize = m_shapeMask->getMaskSize();
        if (maskSize.width > 0 && maskSize.height > 0 && !CRegionCreator::regionFromMask(*m_shapeMask, region))
            region = nullptr;
    }
    // The window owns the region from here on.
    SetWindowRgn(m_window, region, TRUE);
}

void CCoreFrameWindow::setOpacity(double opacity)
{
    // Values outside 0..1 would wrap when turned into a byte.
    if (std::isnan(opacity))
        return;
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    if (clamped == m_opacity || !m_window)
        return;
    if (!mustCast<korvo::win32::IWin32System>(requireSystem().get())->isWin2000OrLater())
        return;
    // The layered style changes only on the way to or from full opacity: 1.0 to 0.5 sets it, 0.5
    // to 0.3 leaves it alone. It must be set before the attributes below, which Windows accepts
    // only for a layered window.
    if ((clamped == 1.0) != (m_opacity == 1.0)) {
        auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_EXSTYLE));
        exStyle = clamped == 1.0 ? exStyle & ~WS_EX_LAYERED : exStyle | WS_EX_LAYERED;
        SetWindowLongPtrW(m_window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
        SetWindowPos(m_window, nullptr, 0, 0, 0, 0, frameChangedFlags);
    }
    if (clamped != 1.0)
        m_windowSystem->setLayeredWindowAttributes(m_window, 0, static_cast<BYTE>(clamped * 255.0), LWA_ALPHA);
    m_opacity = clamped;
}

void CCoreFrameWindow::setCloseAction(IAction* action)
{
    m_closeAction = action;
}

P<IAction> CCoreFrameWindow::getCloseAction() const
{
    return m_closeAction;
}

void CCoreFrameWindow::addFrameWindowListener(IFrameWindowListener* listener)
{
    m_frameListeners.add(listener);
}

void CCoreFrameWindow::addKeptFrameWindowListener(IFrameWindowListener* listener)
{
    m_frameListeners.addKept(listener);
}

bool CCoreFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener)
{
    return m_frameListeners.remove(listener);
}

CPoint CCoreFrameWindow::centeredPosition(CSize size, const RECT& area)
{
    // A width of 800 in an area from 0 to 1920 gives x = 560. A width of 2000 gives -40, so a
    // window too large hangs over both edges alike.
    return CPoint{area.left + (area.right - area.left - size.width) / 2,
                  area.top + (area.bottom - area.top - size.height) / 2};
}

void CCoreFrameWindow::centerOnScreen()
{
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    m_frameFront->setPosition(centeredPosition(m_frameFront->getSize(), workArea));
}

void CCoreFrameWindow::setMaximized(bool maximized)
{
    if (maximized == m_maximized)
        return;
    // For a visible window the flag is left to onWindowPosChanged, which reads the state Windows
    // reports. A hidden window only stores the wish, and setVisible carries it out.
    if (m_window && isVisible())
        ShowWindow(m_window, maximized ? SW_MAXIMIZE : SW_RESTORE);
    else
        m_maximized = maximized;
}

bool CCoreFrameWindow::isMaximized() const
{
    return m_maximized;
}

CRect CCoreFrameWindow::getNormalRect() const
{
    return m_normalRect;
}

void CCoreFrameWindow::setVisible(bool visible)
{
    if (!m_window)
        return;
    if (!visible)
        ShowWindow(m_window, SW_HIDE);
    else
        ShowWindow(m_window, m_maximized ? SW_MAXIMIZE : SW_SHOW);
}

void CCoreFrameWindow::setRect(const CRect& rect)
{
    // Leaves the maximized state first, so that the rectangle is given to a normal window.
    if (m_maximized)
        setMaximized(false);
    CCoreWindow::setRect(rect);
}

void CCoreFrameWindow::raise()
{
    if (m_window)
        SetForegroundWindow(m_window);
}

bool CCoreFrameWindow::handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam)
{
    // True from askClose means refused: the message ends here and the window stays. Otherwise the
    // base class goes on with the close.
    if (message == WM_CLOSE && askClose()) {
        result = 0;
        return true;
    }
    // Answers only for this window's own menu bar; for a drop-down or the system menu the high
    // word holds a flag.
    if (message == WM_MENUCHAR && HIWORD(wParam) == 0 && m_window
        && reinterpret_cast<HMENU>(lParam) == GetMenu(m_window)) {
        result = menuBarEntryForCharacter(reinterpret_cast<HMENU>(lParam), static_cast<char16_t>(LOWORD(wParam)));
        return true;
    }
    if (message == shapeUpdateMessage)
        applyShape(false);
    return CCoreWindow::handleMessage(result, message, wParam, lParam);
}

// Works in two rounds, so that no listener is told of a close that another one refuses. After the
// first refusal the remaining listeners are not asked. Without listeners the close goes ahead.
bool CCoreFrameWindow::askClose()
{
    bool refused = false;
    m_frameListeners.notifyNewestFirst([&](IFrameWindowListener* listener) {
        if (!refused && !listener->onFrameWindowCloseRequest(m_frameFront))
            refused = true;
    });
    if (refused)
        return true;
    m_frameListeners.notifyNewestFirst(
        [&](IFrameWindowListener* listener) { listener->onFrameWindowClose(m_frameFront); });
    return false;
}

bool CCoreFrameWindow::onDestroy(LRESULT& result)
{
    // Posted to the system instead of being run in the middle of the window's destruction; without
    // a system the action is dropped.
    if (m_closeAction && ISystem::global)
        ISystem::global->postAction(m_closeAction);
    return CCoreWindow::onDestroy(result);
}

bool CCoreFrameWindow::onSize(LRESULT& result, UINT sizeType)
{
    CCoreWindow::onSize(result, sizeType);
    // Posted, so that the region is replaced after this size message has been handled;
    // handleMessage then calls applyShape without force.
    if (m_window)
        PostMessageW(m_window, shapeUpdateMessage, 0, 0);
    return false;
}

bool CCoreFrameWindow::onWindowPosChanged(LRESULT&, WINDOWPOS*)
{
    if (!m_window)
        return false;
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length to be filled in beforehand.
    placement.length = sizeof placement;
    GetWindowPlacement(m_window, &placement);
    // The flag is cleared only while the window is visible. A hidden one may be waiting to be
    // shown maximized, and clearing it would lose the wish setMaximized stored.
    if (placement.showCmd == SW_SHOWMAXIMIZED)
        m_maximized = true;
    else if (isVisible())
        m_maximized = false;
    // While maximized, the last rectangle from before is kept, which is what getNormalRect
    // returns.
    if (!m_maximized)
        m_normalRect = getRect();
    return false;
}

}
