/*
 * Mirrors the pages of a front tab view in a native tab control and reports the user's choice
 * back. The front holds the page list and the active index; this side counts the native tabs, so
 * that it can clear them without asking the front. Tab texts go out in Unicode or in the code
 * page, as decided once at construction. The control itself converts between its window size and
 * the area left for a page, which setRect uses to place the content.
 */
#include "korvo/gui/native/controls/CoreTabView.h"

#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/windows/WideText.h"

#include "winapi/comctl32.h"

#include <string>

namespace korvo::gui::win32 {

namespace {

// The common controls take no Unicode texts when no Unicode page can be
// made.
bool lacksUnicodeControls()
{
    PROPSHEETPAGEW probe{};
    probe.dwSize = PROPSHEETPAGEW_V1_SIZE;
    const HPROPSHEETPAGE page = CreatePropertySheetPageW(&probe);
    if (!page)
        return true;
    // No property sheet takes the page over, so it has to be destroyed here.
    DestroyPropertySheetPage(page);
    return false;
}

std::string codePageTextOf(const String& text)
{
    const String converted = text.toCodePage();
    if (converted.isNull())
        return {};
    // The length is passed explicitly, so the copy needs no terminator in the source; std::string
    // adds the one the control expects.
    return std::string(reinterpret_cast<const char*>(converted->getData()),
                       static_cast<size_t>(converted->byteLength()));
}

}

P<CCoreTabView> CCoreTabView::create(ITabView* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreTabView>(front, windowSystem, SControlClass{WC_TABCONTROLW});
}

CCoreTabView::CCoreTabView(ITabView* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_tabView(front)
    , m_narrowTexts(lacksUnicodeControls())
{
    // Pages the front already holds go through the same path as later ones, which also counts them
    // in m_tabCount.
    const int32_t count = m_tabView->getPageCount();
    for (int32_t index = 0; index < count; ++index)
        pageInserted(index, m_tabView->getPage(index).get());
}

void CCoreTabView::pageInserting(int32_t, ITabViewPage*)
{
}

void CCoreTabView::pageInserted(int32_t index, ITabViewPage* page)
{
    sendTabText(TCM_INSERTITEMW, TCM_INSERTITEMA, index, page);
    // The control can select the first inserted tab by itself, so the selection is cleared again
    // while the front has no active page.
    if (m_tabView->getActivePageIndex() == -1)
        SendMessageW(m_window, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ++m_tabCount;
}

void CCoreTabView::pageRemoving(ITabViewPage*, int32_t)
{
}

void CCoreTabView::pageRemoved(ITabViewPage*, int32_t index)
{
    SendMessageW(m_window, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    --m_tabCount;
}

void CCoreTabView::allPagesRemoving()
{
}

void CCoreTabView::allPagesRemoved()
{
    // The remaining tabs move down after each deletion, so index 0 is right each time: three tabs
    // take three messages, and the count ends at 0.
    for (; m_tabCount > 0; --m_tabCount)
        SendMessageW(m_window, TCM_DELETEITEM, 0, 0);
}

void CCoreTabView::setActivePageIndex(ITabViewPage*, int32_t index)
{
    // The control sends no TCN_SELCHANGE for a selection set by message, so this does not come
    // back as a user's choice.
    SendMessageW(m_window, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CCoreTabView::pageChanged(ITabViewPage* page)
{
    sendTabText(TCM_SETITEMW, TCM_SETITEMA, m_tabView->indexOfPage(page), page);
}

void CCoreTabView::pageStateChanged(ITabViewPage*)
{
}

// Sends the text with the message of the matching width. The item only points at the characters,
// so the local string has to live until SendMessageW returns.
void CCoreTabView::sendTabText(UINT wideMessage, UINT narrowMessage, int32_t index, ITabViewPage* page)
{
    const String text = page->getText();
    const auto at = static_cast<WPARAM>(index);
    if (m_narrowTexts) {
        std::string narrow = codePageTextOf(text);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = narrow.data();
        SendMessageW(m_window, narrowMessage, at, reinterpret_cast<LPARAM>(&item));
        return;
    }
    std::u16string wide = korvo::win32::wideTextOf(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = wide.data();
    SendMessageW(m_window, wideMessage, at, reinterpret_cast<LPARAM>(&item));
}

bool CCoreTabView::onNotifyReflected(LRESULT&, WPARAM, NMHDR* header)
{
    if (header->code != TCN_SELCHANGE)
        return false;
    const auto selected = static_cast<int32_t>(SendMessageW(m_window, TCM_GETCURSEL, 0, 0));
    // Keeps the front alive through its callbacks.
    const P<ITabView> tabView(m_tabView);
    // No selection is reported as a null page with index -1, without asking the front for a page.
    if (selected == -1)
        tabView->pageSelected(nullptr, -1);
    else
        tabView->pageSelected(tabView->getPage(selected).get(), selected);
    return false;
}

// The control changes the rectangle in place: TRUE turns a page area into the window around it,
// FALSE does the opposite. Starting at (0, 0), growing can make left and top negative, so sizes
// are taken as differences. If the control adds 4 on each side and 24 on top, 200 by 100 becomes
// (-4, -24, 204, 104), which is 208 by 128.
RECT CCoreTabView::adjusted(CSize size, bool toWindow) const
{
    RECT rect{0, 0, size.width, size.height};
    SendMessageW(m_window, TCM_ADJUSTRECT, toWindow ? TRUE : FALSE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

CSize CCoreTabView::clientToWindowSize(CSize size) const
{
    const RECT rect = adjusted(size, true);
    return CSize{rect.right - rect.left, rect.bottom - rect.top};
}

CSize CCoreTabView::windowToClientSize(CSize size) const
{
    const RECT rect = adjusted(size, false);
    return CSize{rect.right - rect.left, rect.bottom - rect.top};
}

void CCoreTabView::setRect(const CRect& rect)
{
    CCoreWindow::setRect(rect);
    // Measured from (0, 0), so the content is placed relative to the tab control and the x and y
    // of rect do not enter.
    const RECT area = adjusted(CSize{rect.width, rect.height}, false);
    if (const P<IWindow> content = m_tabView->getContentWindow())
        content->setRect(CRect{area.left, area.top, area.right - area.left, area.bottom - area.top});
}

}
