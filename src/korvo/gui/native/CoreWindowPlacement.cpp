// Geometry of the core window: the one placement routine, the stored
// rectangle that a minimized top-level window keeps, sizes past the 16-bit
// limit, size conversion and the rectangle listeners.
#include "korvo/gui/native/CoreWindow.h"

namespace korvo::gui::win32 {

namespace {

// A width or height above this goes through the forced values that onWindowPosChanging() writes
// back: 32766 is passed on as it is, 32767 is forced.
constexpr int largestMessageSize = 32766;

bool isMinimizedPlacement(HWND window)
{
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement() requires the length to be filled in beforehand. If the call fails, the
    // window counts as not minimized.
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return false;
    return placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE;
}

// Sets the flag around the core's own placement.
class COwnPlacement {
public:
    // The earlier value is read before the flag is raised and put back at the end, so an inner
    // scope does not clear the flag of an outer one.
    explicit COwnPlacement(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~COwnPlacement() { m_flag = m_before; }
    COwnPlacement(const COwnPlacement&) = delete;
    COwnPlacement& operator=(const COwnPlacement&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

}

bool CCoreWindow::isTopLevel() const
{
    return m_window && !(GetWindowLongPtrW(m_window, GWL_STYLE) & WS_CHILD);
}

// While minimized, a window reports a parking position off the screen, so the last real rectangle
// is left in place.
void CCoreWindow::refreshStoredRect()
{
    if (m_window && !IsIconic(m_window) && !isMinimizedPlacement(m_window))
        GetWindowRect(m_window, &m_storedRect);
}

// Refreshes m_storedRect as refreshStoredRect() does, though the method is const, and returns it.
// A minimized window thus answers with the rectangle it had, or was last given by placeWindow().
RECT CCoreWindow::storedRect() const
{
    if (m_window && !IsIconic(m_window) && !isMinimizedPlacement(m_window))
        GetWindowRect(m_window, &m_storedRect);
    return m_storedRect;
}

// Placements by the setters, raise() and restorePlacement() all go through here. A top-level
// window has its stored rectangle updated first; if it is minimized, moving and sizing are held
// back until restorePlacement() applies them.
BOOL CCoreWindow::placeWindow(UINT flags, int x, int y, int width, int height)
{
    if (!m_window)
        return FALSE;
    if (isTopLevel()) {
        // The size is stored before the position, because the move below reads width and height
        // back. From {10, 20, 110, 70}, placing 50 by 40 at (200, 300) first gives {10, 20, 60,
        // 60} and then {200, 300, 250, 340}.
        if (!(flags & SWP_NOSIZE)) {
            m_storedRect.right = m_storedRect.left + width;
            m_storedRect.bottom = m_storedRect.top + height;
        }
        if (!(flags & SWP_NOMOVE)) {
            const int storedWidth = m_storedRect.right - m_storedRect.left;
            const int storedHeight = m_storedRect.bottom - m_storedRect.top;
            m_storedRect = RECT{x, y, x + storedWidth, y + storedHeight};
        }
        if (isMinimizedPlacement(m_window)) {
            // The new rectangle waits in m_storedRect. The call below still goes out with the
            // remaining flags, such as a change of z-order.
            m_placementPending = true;
            flags |= SWP_NOSIZE | SWP_NOMOVE;
        }
    }
    // SetWindowPos() sends WM_WINDOWPOSCHANGING before it returns, and onWindowPosChanging() puts
    // these values into the proposal. The flags are tested after the minimized case has added to
    // them, so a held-back placement forces nothing.
    if (!(flags & SWP_NOSIZE)) {
        m_forcedWidth = width > largestMessageSize;
        m_forcedWidthValue = width;
        m_forcedHeight = height > largestMessageSize;
        m_forcedHeightValue = height;
    }
    if (!(flags & SWP_NOMOVE)) {
        m_forcedPosition = true;
        m_forcedX = x;
        m_forcedY = y;
    }
    const BOOL placed = SetWindowPos(m_window, HWND_TOP, x, y, width, height, flags);
    // Reset right after the call; otherwise the next move or resize by the user would be
    // overwritten with these values.
    m_forcedWidth = false;
    m_forcedHeight = false;
    m_forcedPosition = false;
    return placed;
}

void CCoreWindow::setPosition(CPoint position)
{
    // The size and move messages arrive inside placeWindow(), so while this object lives
    // notifyRectListeners() stays silent: listeners do not hear of placements made through the
    // setters.
    const COwnPlacement own(m_ownPlacement);
    placeWindow(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER, position.x, position.y, 0, 0);
}

CPoint CCoreWindow::getPosition() const
{
    const CRect rect = getRect();
    return CPoint{rect.x, rect.y};
}

void CCoreWindow::setSize(CSize size)
{
    const COwnPlacement own(m_ownPlacement);
    placeWindow(SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER, 0, 0, size.width, size.height);
}

CSize CCoreWindow::getSize() const
{
    const CRect rect = getRect();
    return CSize{rect.width, rect.height};
}

void CCoreWindow::setRect(const CRect& rect)
{
    const COwnPlacement own(m_ownPlacement);
    placeWindow(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER, rect.x, rect.y, rect.width, rect.height);
}

// A top-level window answers in screen coordinates from the stored rectangle, a child in the
// client coordinates of its parent. Without a window the result is an empty rectangle.
CRect CCoreWindow::getRect() const
{
    if (!m_window)
        return CRect{};
    RECT rect{};
    if (isTopLevel()) {
        rect = storedRect();
        return CRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    GetWindowRect(m_window, &rect);
    POINT corner{rect.left, rect.top};
    if (const HWND parent = GetParent(m_window))
        ScreenToClient(parent, &corner);
    return CRect{corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top};
}

CRect CCoreWindow::getClientRect() const
{
    RECT rect{};
    if (m_window)
        GetClientRect(m_window, &rect);
    return CRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

CSize CCoreWindow::clientToWindowSize(CSize size) const
{
    if (!m_window)
        return size;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_EXSTYLE));
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be compared; a plain
    // test would take a window with a thin border for one with a caption.
    if ((style & WS_CAPTION) == WS_CAPTION || (exStyle & WS_EX_TOOLWINDOW)
        || (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        RECT rect{0, 0, size.width, size.height};
        AdjustWindowRectEx(&rect, style, GetMenu(m_window) ? TRUE : FALSE, exStyle);
        return CSize{rect.right - rect.left, rect.bottom - rect.top};
    }
    // For a window without caption or sizing frame one kind of border is chosen, edges before
    // dialog frame before thin line, and counted on both sides. With an edge 2 wide, a client
    // width of 100 becomes 104.
    int borderX = 0;
    int borderY = 0;
    if (exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE)) {
        borderX = GetSystemMetrics(SM_CXEDGE);
        borderY = GetSystemMetrics(SM_CYEDGE);
    } else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) {
        borderX = GetSystemMetrics(SM_CXDLGFRAME);
        borderY = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        borderX = GetSystemMetrics(SM_CXBORDER);
        borderY = GetSystemMetrics(SM_CYBORDER);
    }
    return CSize{size.width + 2 * borderX, size.height + 2 * borderY};
}

CSize CCoreWindow::clientToWindowLimitSize(CSize size) const
{
    return clientToWindowSize(size);
}

// Measures the frame on a 100 by 100 client area and takes it off. If that probe yields 116 by
// 139, the frame is 16 by 39 and a window of 800 by 600 has a client area of 784 by 561. This
// relies on the frame not depending on the size.
CSize CCoreWindow::windowToClientSize(CSize size) const
{
    const CSize frame = clientToWindowSize(CSize{100, 100});
    return CSize{size.width + 100 - frame.width, size.height + 100 - frame.height};
}

CPoint CCoreWindow::getClientOffset(CPoint) const
{
    return CPoint{0, 0};
}

// The distance from the window's upper left corner to its client origin, both taken in screen
// coordinates.
CPoint CCoreWindow::getFrameInset() const
{
    if (!m_window)
        return CPoint{0, 0};
    POINT origin{0, 0};
    ClientToScreen(m_window, &origin);
    const RECT rect = isTopLevel() ? storedRect() : [this] {
        RECT windowRect{};
        GetWindowRect(m_window, &windowRect);
        return windowRect;
    }();
    return CPoint{origin.x - rect.left, origin.y - rect.top};
}

void CCoreWindow::raise()
{
    // The one caller that leaves out SWP_NOZORDER, so the HWND_TOP given by placeWindow() takes
    // effect; SWP_NOACTIVATE keeps the activation where it is.
    placeWindow(SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER, 0, 0, 0, 0);
}

// Writes back what placeWindow() asked for. Width, height and position are forced independently,
// and when none is, the proposal and the result stay untouched.
bool CCoreWindow::onWindowPosChanging(LRESULT& result, WINDOWPOS* position)
{
    if (!position)
        return false;
    bool written = false;
    if (m_forcedWidth) {
        position->cx = m_forcedWidthValue;
        written = true;
    }
    if (m_forcedHeight) {
        position->cy = m_forcedHeightValue;
        written = true;
    }
    if (m_forcedPosition) {
        position->x = m_forcedX;
        position->y = m_forcedY;
        written = true;
    }
    if (!written)
        return false;
    result = 0;
    return true;
}

bool CCoreWindow::onWindowPosChanged(LRESULT&, WINDOWPOS*)
{
    return false;
}

bool CCoreWindow::onGetMinMaxInfo(LRESULT&, MINMAXINFO*)
{
    return false;
}

bool CCoreWindow::onSizing(LRESULT&, UINT, RECT*)
{
    return false;
}

bool CCoreWindow::onSize(LRESULT&, UINT sizeType)
{
    // A placement made while minimized is still waiting. On a plain restore it is posted, to be
    // applied after this message is done, and the stored rectangle is not refreshed, since that
    // would overwrite the waiting one. On any other size type except minimizing, maximizing for
    // instance, it is dropped and the real rectangle stored.
    if (m_placementPending && sizeType != SIZE_MINIMIZED) {
        if (sizeType == SIZE_RESTORED) {
            PostMessageW(m_window, placementRestoreMessage, 0, 0);
        } else {
            m_placementPending = false;
            refreshStoredRect();
        }
    } else if (isTopLevel()) {
        refreshStoredRect();
    }
    notifyRectListeners();
    return false;
}

bool CCoreWindow::onMove(LRESULT&)
{
    notifyRectListeners();
    return false;
}

void CCoreWindow::restorePlacement()
{
    if (!m_placementPending || !m_window || IsIconic(m_window) || isMinimizedPlacement(m_window))
        return;
    // Must be cleared first: placeWindow() leads back into onSize(), which would post the restore
    // again. No COwnPlacement is held here, so the rectangle listeners do hear of this placement.
    m_placementPending = false;
    const RECT rect = m_storedRect;
    placeWindow(SWP_NOZORDER | SWP_NOACTIVATE, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CCoreWindow::notifyRectListeners()
{
    // During a size or move loop with m_notifyAfterSizeMove set, the steps are swallowed and
    // onExitSizeMove() sends a single notification in their place.
    if (m_ownPlacement || (m_inSizeMove && m_notifyAfterSizeMove))
        return;
    m_rectListeners.notifyNewestFirst([&](IWindowRectListener* listener) { listener->rectChanged(m_front); });
}

bool CCoreWindow::onEnterSizeMove(LRESULT&)
{
    m_inSizeMove = true;
    return false;
}

bool CCoreWindow::onExitSizeMove(LRESULT&)
{
    m_inSizeMove = false;
    // Sent at the end of the loop without checking whether the rectangle changed.
    if (m_notifyAfterSizeMove)
        m_rectListeners.notifyNewestFirst([&](IWindowRectListener* listener) { listener->rectChanged(m_front); });
    return false;
}

}
