/*
 * Keeps a window's native scroll bars in step with a front scroll panel. The position belongs to
 * the front: bar requests and wheel turns read it there, compute a new one, hold it within the
 * limits and hand it back, while setScrollPosition here just moves the thumbs. updateScrollBars
 * derives the steps, the largest positions and the bars' visibility from the view and content
 * sizes. The message handlers work with these stored results, so it has to run again after a size
 * changes.
 */
#include "korvo/gui/native/controls/CoreScrollPanel.h"

#include "korvo/gui/native/CoreWindowClass.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ScrollPanelGeometry.h"

#include <algorithm>

namespace korvo::gui::win32 {

namespace {

CSize limitSize(const SLayoutSize& limit)
{
    return {limit.width, limit.height};
}

// The thumb's position while it is dragged or where it was let go.
int32_t trackPosition(HWND window, int bar)
{
    // The bar is asked because the scroll message carries only 16 bits of the position, too few
    // for content beyond 65535 pixels.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window, bar, &info);
    return info.nTrackPos;
}

// The position a bar request moves to along one axis.
int32_t requestedPosition(UINT code, int32_t position, int32_t lineStep, int32_t pageStep, HWND window, int bar)
{
    // Windows gives the left and right requests the same values as up and down, so one switch
    // serves both axes. The result may lie outside the range; the caller clamps it. Other codes,
    // such as the end of a scroll, leave the position as it is.
    switch (code) {
    case SB_LINEUP:
        return position - lineStep;
    case SB_LINEDOWN:
        return position + lineStep;
    case SB_PAGEUP:
        return position - pageStep;
    case SB_PAGEDOWN:
        return position + pageStep;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return trackPosition(window, bar);
    default:
        return position;
    }
}

int32_t clampPosition(int32_t position, int32_t largest)
{
    // The lower bound is applied last, so the result is not negative whatever the limit. With a
    // largest position of 100, 130 becomes 100 and -20 becomes 0.
    return std::max(std::min(position, largest), 0);
}

}

P<CCoreScrollPanel> CCoreScrollPanel::create(IScrollPanel* front, IWin32WindowSystem* windowSystem)
{
    registerCoreWindowClass(className, CS_DBLCLKS, EClassBackground::threeDFace);
    return createControlCore<CCoreScrollPanel>(front, windowSystem, SControlClass{className, WS_CLIPCHILDREN});
}

CCoreScrollPanel::CCoreScrollPanel(IScrollPanel* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_scrollFront(front)
    , m_wheelScrolling(front->isWheelScrolling())
{
    CCoreScrollPanel::setScrollMode(front->getScrollMode());
    CCoreScrollPanel::updateScrollBars();
}

void CCoreScrollPanel::setScrollMode(int32_t mode)
{
    m_scrollMode = mode;
    auto style = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE));
    // Both bits are cleared first, so that a bar the new mode lacks loses its style. The view size
    // depends on the mode, which is why the bars are worked out again afterwards.
    style &= ~(WS_HSCROLL | WS_VSCROLL);
    if (mode & scrollModeHorizontal)
        style |= WS_HSCROLL;
    if (mode & scrollModeVertical)
        style |= WS_VSCROLL;
    SetWindowLongPtrW(m_window, GWL_STYLE, static_cast<LONG_PTR>(style));
    updateScrollBars();
}

void CCoreScrollPanel::setScrollPosition(CPoint position)
{
    // SetScrollPos sends no scroll message, so moving the thumbs does not lead back into onScroll.
    SetScrollPos(m_window, SB_HORZ, position.x, TRUE);
    SetScrollPos(m_window, SB_VERT, position.y, TRUE);
}

void CCoreScrollPanel::setHorzScrollFactor(double)
{
    // The argument is ignored and the factor read from the front, which has to hold the new value
    // before this is called.
    m_horzLineStep = scrollLineStep(m_scrollFront->getHorzScrollFactor(), getViewSize().width);
}

void CCoreScrollPanel::setVertScrollFactor(double)
{
    m_vertLineStep = scrollLineStep(m_scrollFront->getVertScrollFactor(), getViewSize().height);
}

void CCoreScrollPanel::setWheelScrolling(bool wheelScrolling)
{
    m_wheelScrolling = wheelScrolling;
}

CSize CCoreScrollPanel::getViewSize() const
{
    return scrollViewSize(m_scrollMode, getSize(), contentSize(), topSize());
}

// Unlike getViewSize, this asks the panels for their minimum sizes instead of their present ones,
// so it can answer for a size the window does not have.
CSize CCoreScrollPanel::getViewSizeFor(CSize size) const
{
    return scrollViewSize(m_scrollMode, size,
                          limitSize(m_scrollFront->getContentPanel()->getSizeLimit(sizeTypeMinimum)),
                          limitSize(m_scrollFront->getTopPanel()->getSizeLimit(sizeTypeMinimum)));
}

void CCoreScrollPanel::updateScrollBars()
{
    const CSize view = getViewSize();
    const CSize content = contentSize();
    m_horzLineStep = scrollLineStep(m_scrollFront->getHorzScrollFactor(), view.width);
    m_vertLineStep = scrollLineStep(m_scrollFront->getVertScrollFactor(), view.height);
    // A page is eight tenths of the view, which keeps some of the old content in sight: a view of
    // 250 gives 200. Multiplying first matters, since 8 / 10 alone would be 0 in integers.
    m_horzPageStep = view.width * 8 / 10;
    m_vertPageStep = view.height * 8 / 10;
    // Content of 500 in a view of 300 scrolls up to 200; content that fits gives 0.
    m_maxScrollX = std::max(content.width - view.width, 0);
    m_maxScrollY = std::max(content.height - view.height, 0);

    const bool horizontal = view.width < content.width;
    const bool vertical = view.height < content.height;
    if (horizontal == vertical) {
        ShowScrollBar(m_window, SB_BOTH, horizontal ? TRUE : FALSE);
    } else {
        ShowScrollBar(m_window, SB_HORZ, horizontal ? TRUE : FALSE);
        ShowScrollBar(m_window, SB_VERT, vertical ? TRUE : FALSE);
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (horizontal) {
        // With a page size set, Windows lets the thumb reach nMax - nPage + 1, here 500 - 300 + 1
        // = 201 for the sizes above. The clamp in onScroll brings that back to 200.
        info.nMax = content.width;
        info.nPage = static_cast<UINT>(view.width);
        SetScrollInfo(m_window, SB_HORZ, &info, TRUE);
    }
    if (vertical) {
        info.nMax = content.height;
        info.nPage = static_cast<UINT>(view.height);
        SetScrollInfo(m_window, SB_VERT, &info, TRUE);
    }

    const CPoint position = m_scrollFront->getScrollPosition();
    // Shrunken content or a grown view can leave the position past the end. Only then is the front
    // called, and an axis still within its limit keeps its value: (180, 20) with limits of 150 and
    // 90 becomes (150, 20).
    if (position.x > m_maxScrollX || position.y > m_maxScrollY)
        m_scrollFront->setScrollPosition({std::min(position.x, m_maxScrollX), std::min(position.y, m_maxScrollY)});
}

SLayoutSize CCoreScrollPanel::getSizeLimit(int32_t type)
{
    SLayoutSize limit =
        scrollPanelSizeLimit(m_scrollMode, type, m_scrollFront->getContentPanel()->getSizeLimit(type),
                             m_scrollFront->getTopPanel()->getSizeLimit(type));
    if (type == sizeTypeMaximum) {
        const CSize windowSize = clientToWindowSize({limit.width, limit.height});
        limit.width = windowSize.width;
        limit.height = windowSize.height;
    }
    return limit;
}

CSize CCoreScrollPanel::clientToWindowLimitSize(CSize size) const
{
    return clientToWindowSize(scrollPanelLimitRoom(m_scrollMode, size, topSize().height));
}

bool CCoreScrollPanel::onMouseWheel(LRESULT& result, UINT keys, int delta, CPoint position)
{
    const bool handled = CCoreWindow::onMouseWheel(result, keys, delta, position);
    if (!m_wheelScrolling)
        return handled;
    const CPoint current = m_scrollFront->getScrollPosition();
    // One wheel notch is a delta of 120, positive when turned away from the user. With a line step
    // of 20 a notch moves the position from 50 to 30, and a half notch of 60 from a finer wheel
    // still moves it by 10.
    const auto step = static_cast<int32_t>(delta / 120.0 * m_vertLineStep);
    m_scrollFront->setScrollPosition({current.x, clampPosition(current.y - step, m_maxScrollY)});
    result = 0;
    return true;
}

bool CCoreScrollPanel::onScroll(LRESULT& result, UINT message, UINT code, HWND control)
{
    // A scroll message from a child control carries that control's handle and goes to the base;
    // the window's own bars send none.
    if (control && control != m_window)
        return CCoreWindow::onScroll(result, message, code, control);
    CPoint position = m_scrollFront->getScrollPosition();
    if (message == WM_HSCROLL)
        position.x = requestedPosition(code, position.x, m_horzLineStep, m_horzPageStep, m_window, SB_HORZ);
    else
        position.y = requestedPosition(code, position.y, m_vertLineStep, m_vertPageStep, m_window, SB_VERT);
    m_scrollFront->setScrollPosition(
        {clampPosition(position.x, m_maxScrollX), clampPosition(position.y, m_maxScrollY)});
    return false;
}

CSize CCoreScrollPanel::contentSize() const
{
    return m_scrollFront->getContentPanel()->getSize();
}

CSize CCoreScrollPanel::topSize() const
{
    return m_scrollFront->getTopPanel()->getSize();
}

}
